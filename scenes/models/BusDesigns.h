#pragma once

#include "scenes/models/BusDesign.h"

#include <cstddef>

namespace citybus {

/// The five catalogue models; `livery` is the catalogue colour, `wheelBase` the tuning's (m).
BusDesign CityBusDesign(const glm::vec3& livery, float wheelBase);
BusDesign LongBusDesign(const glm::vec3& livery, float wheelBase);
BusDesign MidibusDesign(const glm::vec3& livery, float wheelBase);
BusDesign CoachDesign(const glm::vec3& livery, float wheelBase);
BusDesign DoubleDeckerDesign(const glm::vec3& livery, float wheelBase);

/// The design of the store's bus number `index` (0 first): city bus, long three-axle bus,
/// midibus, coach, double-decker, then city buses again.
BusDesign CatalogueBusDesign(std::size_t index, const glm::vec3& livery, float wheelBase);

} // namespace citybus
