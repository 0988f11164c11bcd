#include "platform/physics/Collider.h"

#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace citybus {

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers a component torn down without it.
    if (m_registration.world) m_registration.world->Unregister(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    return m_registration.world ? m_registration.world->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() { GetScene().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (m_registration.world) m_registration.world->Unregister(*this);
}

} // namespace citybus
