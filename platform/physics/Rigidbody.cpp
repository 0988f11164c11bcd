/*
 * Routes velocity and force calls to the physics world the body is registered with, and falls back
 * to its pending velocity fields when there is none. `m_registration.world` decides between the
 * two on each call; `OnEnable` registers with the scene's world, while `OnDisable` and the
 * destructor leave through the registration.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace citybus {

Rigidbody::~Rigidbody() {
    if (m_registration.world) m_registration.world->Unregister(*this);
}

glm::vec3 Rigidbody::GetVelocity() const {
    return m_registration.world ? m_registration.world->GetVelocity(*this) : m_pendingVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (m_registration.world)
        m_registration.world->SetVelocity(*this, velocity);
    else
        m_pendingVelocity = velocity;
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return m_registration.world ? m_registration.world->GetAngularVelocity(*this) : m_pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (m_registration.world)
        m_registration.world->SetAngularVelocity(*this, angularVelocity);
    else
        m_pendingAngularVelocity = angularVelocity;
}

void Rigidbody::AddForce(const glm::vec3& force) {
    // With no world the force is dropped: unlike a velocity, it has no pending field.
    if (m_registration.world) m_registration.world->AddForce(*this, force);
}

void Rigidbody::OnEnable() { GetScene().GetSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (m_registration.world) m_registration.world->Unregister(*this);
}

} // namespace citybus
