#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace citybus {

class GameObject;
class Scene;
class Transform;

/// The drawn parts of a bus, built under a parent whose origin is the ground below the bus's middle.
struct BusModelParts {
    GameObject* body = nullptr;
    GameObject* door = nullptr;          ///< the front door leaf, hinged at its front edge
    std::array<GameObject*, 4> wheels{}; ///< front left, front right, rear left, rear right
};

/// Bus dimensions, m.
inline constexpr float kBusLength = 12.0f;
inline constexpr float kBusWidth = 2.55f;
inline constexpr float kBusHeight = 3.1f;
inline constexpr float kWheelRadius = 0.5f;

/// A low-poly city bus in `color`: body, window band, roof, bumpers, a front door on the right
/// and four wheels.
BusModelParts BuildBusModel(Scene& scene, Transform& parent, const glm::vec3& color, int index);

} // namespace citybus
