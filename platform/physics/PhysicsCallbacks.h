#pragma once

#include "platform/physics/Collision.h"
#include "platform/physics/OverlapTracker.h"

#include <glm/vec3.hpp>
#include <span>

namespace citybus {

/// One side of a touching pair, as its receivers are told about it.
struct PhysicsSide {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the body the collider rides on; null for static scenery
    glm::vec3 velocityBefore{0.0f}; ///< m/s, the body's just before the step
};

/// Hands physics events to the components: every component on the collider's object and, when a
/// body carries the collider from another object, on the body's object. A receiver deactivated by
/// an earlier callback hears nothing more.
class PhysicsCallbacks {
public:
    static void SendTrigger(OverlapTracker::EventKind kind, const PhysicsSide& self, Collider& other);
    /// `contacts` are seen from `self`.
    static void SendCollision(const PhysicsSide& self, const PhysicsSide& other,
                              std::span<const ContactPoint> contacts);
};

} // namespace citybus
