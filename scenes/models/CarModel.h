#pragma once

#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace citybus {

enum class CarKind { Hatchback, Saloon, Van };

/// A traffic car in two layers: the painted shell, white so the material's colour paints it, and
/// the unpainted rest (glass, lights, bumpers) in its own colours. Wheels come apart so they turn.
struct CarModels {
    std::shared_ptr<const Model> shell, details, wheel;
    std::vector<glm::vec3> wheels; ///< hub centres: front left, front right, rear left, rear right
    glm::vec3 size{0.0f};          ///< m, the bounding box, for the collider
};

CarModels BuildCarModels(CarKind kind);

} // namespace citybus
