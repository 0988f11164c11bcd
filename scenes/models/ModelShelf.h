#pragma once

#include "scenes/models/BusDesign.h"
#include "scenes/models/CarModel.h"
#include "scenes/models/PersonModel.h"
#include "scenes/models/StreetFurniture.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace citybus {

class Application;

/// The process's built models (`ModelShelf::Of(app)`): each is built the first time a scene asks
/// and shared by every later scene and every copy, so rebuilding a scene costs no mesh work.
class ModelShelf {
public:
    static ModelShelf& Of(Application& app);

    /// The store's bus number `index` in its catalogue colour, on the tuning's wheelbase (m).
    const BusModels& Bus(std::size_t index, const glm::vec3& livery, float wheelBase);
    const PersonModels& Passenger(int index);
    const PersonModels& Driver();
    const CarModels& Car(CarKind kind);
    const StreetFurniture& Furniture(bool snow);
    /// A display's lit lettering for `text`, fitted into `size` (m).
    std::shared_ptr<const Model> Lettering(const std::string& text, const glm::vec2& size);

private:
    std::map<std::tuple<std::size_t, float, float, float, float>, BusModels> m_buses;
    std::map<int, PersonModels> m_people;
    std::map<int, CarModels> m_cars;
    std::map<bool, StreetFurniture> m_furniture;
    std::map<std::tuple<std::string, float, float>, std::shared_ptr<const Model>> m_lettering;
};

} // namespace citybus
