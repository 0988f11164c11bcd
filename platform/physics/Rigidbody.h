#pragma once

#include "platform/Component.h"
#include "platform/physics/PhysicsRegistration.h"

#include <glm/vec3.hpp>

namespace citybus {

/// Puts its object under physics. A dynamic body is moved by the simulation and writes its
/// transform after every step; a kinematic one follows its transform every step and pushes
/// dynamic bodies without being pushed. Colliders on this object and its children (down to the
/// next body) make up its shape; the centre of mass is `centerOfMass`, not the shapes' middle.
class Rigidbody : public ComponentOf<Rigidbody> {
    CITYBUS_COMPONENT(Rigidbody)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    // Scene contract. Changes made at run time take effect at the next physics step.
    float mass = 1.0f; ///< kg
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 centerOfMass{0.0f};     ///< m, in the object's space
    float linearDamping = 0.0f;       ///< 0..1, fraction of the linear velocity lost per second
    float angularDamping = 0.05f;     ///< 0..1, fraction of the angular velocity lost per second
    glm::bvec3 freezePosition{false}; ///< world axes along which the body does not move
    glm::bvec3 freezeRotation{false}; ///< world axes about which the body does not turn

    ~Rigidbody() override;

    /// m/s. For a kinematic body, the velocity its transform moved at during the last step.
    glm::vec3 GetVelocity() const;
    /// Ignored by kinematic bodies; kept for the next activation while the object is inactive.
    void SetVelocity(const glm::vec3& velocity);
    /// rad/s
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    /// N at the centre of mass, during the next step only.
    void AddForce(const glm::vec3& force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsRegistry;
    friend class PhysicsWorld;
    PhysicsRegistration m_registration;
    // Held while the body is out of the world; handed over when it joins.
    glm::vec3 m_pendingVelocity{0.0f};
    glm::vec3 m_pendingAngularVelocity{0.0f};
};

} // namespace citybus
