#pragma once

#include "platform/Component.h"
#include "platform/physics/PhysicsRegistration.h"

#include <glm/vec3.hpp>

namespace citybus {

class Rigidbody;

/// A box in its object's space, before the object's scale.
struct ColliderShape {
    glm::vec3 center{0.0f}; ///< m
    glm::vec3 size{1.0f};   ///< m, full edge lengths

    bool operator==(const ColliderShape&) const = default;
};

/// A solid shape or a trigger volume. It moves with the nearest enabled `Rigidbody` on its object
/// or above it; with none it is static scenery. It takes part while enabled and active. Changes to
/// the fields of a collider riding a body are taken up at the next physics step; static scenery is
/// read again only when its transform (or one above it) changes, so a still one costs nothing per
/// step: change a static collider's fields together with its transform, or switch it off and on.
class Collider : public Component {
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    /// Reports overlaps (enter, stay, exit) and stops nothing.
    bool isTrigger = false;
    /// A trigger volume riding a body that listens only for moving things (a car's sensor) clears
    /// this: it then never meets still scenery, and no step spends anything on those overlaps.
    /// Solids always meet scenery.
    bool meetsScenery = true;

    ~Collider() override;

    /// The body this collider moves with as of the last step; null for static scenery.
    Rigidbody* GetAttachedRigidbody() const;
    virtual ColliderShape GetShape() const = 0;

    /// Join and leave the world; a shape class that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsRegistry;
    friend class PhysicsWorld;
    PhysicsRegistration m_registration;
};

} // namespace citybus
