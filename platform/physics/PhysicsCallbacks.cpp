/*
 * Delivers one side's view of a physics event to the components that should hear it. Both senders
 * go through CallReceivers, which picks the collider's object and then the body's object, and
 * CallObject, which calls the components of one object in turn. Inactive objects are skipped.
 */
#include "platform/physics/PhysicsCallbacks.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <vector>

namespace citybus {

namespace {

template <class Call> void CallObject(GameObject& object, Call&& call) {
    if (!object.IsActiveInHierarchy()) return;
    // A snapshot: a callback may add components; destroying them waits for the frame's end.
    std::vector<Component*> receivers;
    receivers.reserve(object.Components().size());
    for (const auto& component : object.Components())
        receivers.push_back(component.get());
    for (Component* component : receivers) {
        // Asked again before each call, because the previous component's callback may have
        // deactivated the object or one of its ancestors. Only this object's remaining calls are
        // dropped; the body's object is checked separately.
        if (!object.IsActiveInHierarchy()) return;
        call(*component);
    }
}

template <class Call> void CallReceivers(const PhysicsSide& self, Call&& call) {
    GameObject& colliderObject = self.collider->GetGameObject();
    GameObject* bodyObject = self.rigidbody ? &self.rigidbody->GetGameObject() : nullptr;
    CallObject(colliderObject, call);
    // When collider and body share an object, a second pass would call its components twice for
    // one event.
    if (bodyObject && bodyObject != &colliderObject) CallObject(*bodyObject, call);
}

} // namespace

void PhysicsCallbacks::SendTrigger(OverlapTracker::EventKind kind, const PhysicsSide& self, Collider& other) {
    CallReceivers(self, [&](Component& component) {
        switch (kind) {
        case OverlapTracker::EventKind::TriggerEnter: component.OnTriggerEnter(other); break;
        case OverlapTracker::EventKind::TriggerStay: component.OnTriggerStay(other); break;
        case OverlapTracker::EventKind::TriggerExit: component.OnTriggerExit(other); break;
        // A collision needs velocities and contact points, which this method does not receive;
        // SendCollision delivers it.
        case OverlapTracker::EventKind::CollisionEnter: break;
        }
    });
}

void PhysicsCallbacks::SendCollision(const PhysicsSide& self, const PhysicsSide& other,
                                     std::span<const ContactPoint> contacts) {
    Collision collision;
    collision.gameObject = &other.collider->GetGameObject();
    collision.collider = other.collider;
    collision.rigidbody = other.rigidbody;
    collision.ownVelocity = self.velocityBefore;
    collision.otherVelocity = other.velocityBefore;
    // The sign depends on the side: at 10 m/s against 4 m/s along the same axis, self gets 6 and
    // the reverse call gives -6.
    collision.relativeVelocity = self.velocityBefore - other.velocityBefore;
    collision.contacts.assign(contacts.begin(), contacts.end());
    CallReceivers(self, [&](Component& component) { component.OnCollisionEnter(collision); });
}

} // namespace citybus
