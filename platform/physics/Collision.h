#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   ///< m, world space, on the other collider's surface
    glm::vec3 normal{0.0f};  ///< unit, from the other collider toward this one
    float separation = 0.0f; ///< m, negative while the shapes overlap
};

/// A solid contact that began during the last physics step, seen from one side. The pointers
/// are valid for the duration of the callback.
struct Collision {
    GameObject* gameObject = nullptr; ///< the object of the other side's collider
    Collider* collider = nullptr;     ///< the other side's collider
    Rigidbody* rigidbody = nullptr;   ///< the other side's body; null for static scenery
    glm::vec3 relativeVelocity{0.0f}; ///< m/s, this side's velocity minus the other's, just before the impact
    glm::vec3 ownVelocity{0.0f};      ///< m/s, this side's body just before the impact; zero when static
    glm::vec3 otherVelocity{0.0f};    ///< m/s, the other side's body just before the impact
    std::vector<ContactPoint> contacts;
};

} // namespace citybus
