#pragma once

#include <glm/vec3.hpp>

namespace citybus {

class Collider;
class Rigidbody;

/// The nearest collider a ray met.
struct RaycastHit {
    glm::vec3 point{0.0f};          ///< m, world space
    glm::vec3 normal{0.0f};         ///< unit, the surface normal at the point
    float distance = 0.0f;          ///< m from the ray's origin
    Collider* collider = nullptr;   ///< valid until the collider is disabled or destroyed
    Rigidbody* rigidbody = nullptr; ///< the body the collider moves with; null for static scenery
};

} // namespace citybus
