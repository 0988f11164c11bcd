/*
 * Runs a scene's fixed physics step and answers ray, velocity and wheel calls between steps. A
 * step calls the listeners, syncs components into Bullet, advances it, writes dynamic bodies back,
 * then turns Bullet's touches into events and sends them. The registry maps components to Bullet
 * objects, the tracker turns the touching pairs into events, and the scratch buffers carry
 * contacts and points from `DeriveEvents` to `Dispatch`, which must follow it directly. Callbacks
 * may unregister colliders while events go out, so colliders are held by key or `Ref` and looked
 * up again.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace citybus {

// Buffers kept from step to step so their capacity is reused. `events`, `contacts` and `points`
// stay readable until the next `DeriveEvents` clears them.
struct PhysicsWorld::StepScratch {
    struct Raw {
        std::uint64_t key = 0;
        // Position in arrival order; breaks ties between equal keys, because `std::sort` does not
        // keep equal elements in order.
        std::uint32_t order = 0;
        OverlapTracker::ColliderKey first;
        OverlapTracker::ColliderKey second;
        bool trigger = false;
        ContactPoint point; ///< seen from `first`
    };
    std::vector<BulletWorld::Touch> touches;
    std::vector<Raw> raw;
    std::vector<OverlapTracker::Contact> contacts;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> flipped;
    std::vector<OverlapTracker::Event> events;
    std::vector<PendingExit> exits;
    std::vector<OverlapTracker::ColliderKey> owed;
};

// The registry takes a reference to `*m_bullet`, and members initialise in declaration order, so
// `m_bullet` has to be declared before `m_registry`.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : m_bullet(std::make_unique<BulletWorld>(glm::vec3(0.0f, kGravity, 0.0f))),
      m_registry(std::make_unique<PhysicsRegistry>(*this, scene, *m_bullet, scene.GetApp().GetLog())),
      m_scratch(std::make_unique<StepScratch>()) {}

// Defaulted here because the `unique_ptr` members need their complete types to delete them, and
// `StepScratch` is only defined above.
PhysicsWorld::~PhysicsWorld() = default;

// Listeners go first so that forces and transforms they set count in this step. Transforms are
// written back before the events, so callbacks see bodies where the step left them.
void PhysicsWorld::FixedStep(float seconds) {
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        Component* owner = m_listeners[i].owner.Get();
        // A listener with an inactive owner is skipped but stays in the list, and is called again
        // once the owner is active.
        if (owner && owner->GetGameObject().IsActiveInHierarchy()) m_listeners[i].onStep(seconds);
    }
    // Swept only after the loop: erasing during it would shift the entries still to be visited.
    std::erase_if(m_listeners, [](const StepListener& listener) { return !listener.owner; });
    m_registry->SyncIn();
    m_bullet->Step(seconds);
    m_registry->WriteBack();
    DeriveEvents();
    Dispatch();
}

// Registration, on behalf of the components.

void PhysicsWorld::Register(Rigidbody& body) { m_registry->Add(body); }
void PhysicsWorld::Unregister(Rigidbody& body) { m_registry->Remove(body); }
void PhysicsWorld::Register(Collider& collider) { m_registry->Add(collider); }

// Notes who is still owed an exit from this collider; the exits go out in the next
// `DeliverPendingExits`, not from here. A collider that is not registered changes nothing.
void PhysicsWorld::Unregister(Collider& collider) {
    const PhysicsRegistry::ColliderRecord* record = m_registry->Find(collider);
    if (!record) return;
    std::vector<OverlapTracker::ColliderKey>& owed = m_scratch->owed;
    owed.clear();
    // Must come before `Remove`, which takes away the record whose serial is used here.
    m_tracker.Forget(record->serial, owed);
    for (const OverlapTracker::ColliderKey& key : owed)
        if (const PhysicsRegistry::ColliderRecord* stayer = m_registry->Find(key))
            m_pendingExits.push_back({stayer->component, &collider});
    m_registry->Remove(collider);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    return m_registry->NearestBody(collider);
}

// A body that is not registered has no Bullet object: the getters then return zero, and the
// setters and `AddForce` drop the call.
glm::vec3 PhysicsWorld::GetVelocity(const Rigidbody& rigidbody) const {
    const PhysicsRegistry::BodyRecord* body = m_registry->Find(rigidbody);
    return body ? m_bullet->GetLinearVelocity(body->object) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Rigidbody& rigidbody, const glm::vec3& velocity) {
    if (const PhysicsRegistry::BodyRecord* body = m_registry->Find(rigidbody))
        m_bullet->SetLinearVelocity(body->object, velocity);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(const Rigidbody& rigidbody) const {
    const PhysicsRegistry::BodyRecord* body = m_registry->Find(rigidbody);
    return body ? m_bullet->GetAngularVelocity(body->object) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rigidbody, const glm::vec3& velocity) {
    if (const PhysicsRegistry::BodyRecord* body = m_registry->Find(rigidbody))
        m_bullet->SetAngularVelocity(body->object, velocity);
}

void PhysicsWorld::AddForce(Rigidbody& rigidbody, const glm::vec3& force) {
    if (const PhysicsRegistry::BodyRecord* body = m_registry->Find(rigidbody))
        m_bullet->ApplyCentralForce(body->object, force);
}

void PhysicsWorld::SetSceneryCells(const glm::vec2& origin, float size) { m_bullet->SetCells(origin, size); }

std::size_t PhysicsWorld::BodyCount() const { return m_registry->BodyCount(); }
std::size_t PhysicsWorld::ColliderCount() const { return m_registry->ColliderCount(); }
std::size_t PhysicsWorld::SyncedColliderCount() const { return m_registry->SyncedColliderCount(); }
std::size_t PhysicsWorld::DrivenBodyCount() const { return m_registry->DrivenBodyCount(); }

// Queries, wheels and listeners.

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
    m_registry->SyncIn(false); // colliders enabled or moved since the last step count
    return RaycastSynced({origin, direction, maxDistance}, hit, hitTriggers);
}

// Syncs once for the whole batch instead of once a ray. Ray i answers in `hits[i]` and `found[i]`;
// after a miss `hits[i]` keeps what it held.
void PhysicsWorld::RaycastEach(std::span<const Ray> rays, std::span<RaycastHit> hits, std::span<bool> found,
                               bool hitTriggers) {
    CITYBUS_ASSERT(hits.size() == rays.size() && found.size() == rays.size(),
                   "one hit and one flag for every ray");
    m_registry->SyncIn(false);
    for (std::size_t i = 0; i < rays.size(); ++i)
        found[i] = RaycastSynced(rays[i], hits[i], hitTriggers);
}

// Expects the registry to be synced already by the caller. `hit` is written only when true is
// returned.
bool PhysicsWorld::RaycastSynced(const Ray& ray, RaycastHit& hit, bool hitTriggers) {
    BulletWorld::RayHit found;
    if (!m_bullet->Raycast(ray.origin, ray.direction, ray.maxDistance, hitTriggers, found)) return false;
    // One Bullet object can carry several colliders, so the user value alone is not enough: the
    // child index picks the collider within its shape.
    const PhysicsRegistry::ColliderRecord* record = m_registry->Resolve(found.user, found.child);
    if (!record) return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    hit.collider = record->component;
    hit.rigidbody = m_registry->SideOf(*record).rigidbody;
    return true;
}

// Returns an empty handle when the chassis is not registered or Bullet makes no wheel set.
WheelSetHandle PhysicsWorld::AddWheels(Rigidbody& chassis, std::span<const WheelSetup> wheels) {
    const PhysicsRegistry::BodyRecord* body = m_registry->Find(chassis);
    if (!body) return {};
    // Bullet's chassis frame sits at the centre of mass: the one the body is about to use.
    const glm::vec3 scale = glm::abs(chassis.GetTransform().LossyScale());
    // Read from the component, not from the record's `centerOfMass`, which is the one Bullet has
    // now and may be older than the field.
    const glm::vec3 centerOfMass = chassis.centerOfMass * scale;
    std::vector<WheelSetup> inFrame(wheels.begin(), wheels.end());
    // Moves each connection from the chassis object's space to the centre of mass. With scale 2,
    // connection y 0.2 and centre of mass y 0.25 it becomes 0.4 - 0.5 = -0.1, just below the
    // centre.
    for (WheelSetup& wheel : inFrame)
        wheel.connection = wheel.connection * scale - centerOfMass;
    const BulletWorld::Id id = m_bullet->CreateWheelSet(body->object, inFrame);
    return id.IsValid() ? WheelSetHandle{id.index, id.generation} : WheelSetHandle{};
}

void PhysicsWorld::RemoveWheels(const WheelSetHandle& wheels) {
    m_bullet->DestroyWheelSet({wheels.index, wheels.generation});
}

bool PhysicsWorld::HasWheels(const WheelSetHandle& wheels) const {
    return m_bullet->IsWheelSetAlive({wheels.index, wheels.generation});
}

void PhysicsWorld::SetWheelControl(const WheelSetHandle& wheels, std::size_t wheel,
                                   const WheelControl& control) {
    m_bullet->SetWheelControl({wheels.index, wheels.generation}, wheel, control);
}

WheelState PhysicsWorld::GetWheelState(const WheelSetHandle& wheels, std::size_t wheel) const {
    return m_bullet->GetWheelState({wheels.index, wheels.generation}, wheel);
}

void PhysicsWorld::AddStepListener(Component& owner, std::function<void(float)> onStep) {
    m_listeners.push_back({Ref<Component>(&owner), std::move(onStep)});
}

// Clears every entry of this owner. `FixedStep` tests the owner right before each call, so one
// cleared by an earlier listener is not called later in the same step.
void PhysicsWorld::RemoveStepListeners(const Component& owner) {
    // Only marked: this may run from inside a listener; the step sweeps them out.
    for (StepListener& listener : m_listeners)
        if (listener.owner.Get() == &owner) listener.owner = nullptr;
}

// Events, after a step.

void PhysicsWorld::DeriveEvents() {
    // Flattens touches into one record a point, sorts them by pair, then merges each run into one
    // contact with a range of points.
    StepScratch& s = *m_scratch;
    s.touches.clear();
    s.raw.clear();
    s.contacts.clear();
    s.points.clear();
    s.events.clear();
    m_bullet->CollectTouches(s.touches);
    for (const BulletWorld::Touch& touch : s.touches) {
        const PhysicsRegistry::ColliderRecord* a = m_registry->Resolve(touch.userA, touch.childA);
        const PhysicsRegistry::ColliderRecord* b = m_registry->Resolve(touch.userB, touch.childB);
        // Drops touches whose collider no longer resolves and those of a collider with itself.
        if (!a || !b || a == b) continue;
        const bool trigger = a->trigger || b->trigger;
        // Two solids make an event only if one of them is dynamic; a trigger counts with anything.
        if (!trigger && !m_registry->IsDynamic(*a) && !m_registry->IsDynamic(*b)) continue;
        // The older collider is always `first`, so a pair gets the same key whichever way round
        // Bullet reports it: serials 7 and 3 give first 3, second 7.
        const bool aFirst = a->serial < b->serial;
        const PhysicsRegistry::ColliderRecord& first = aFirst ? *a : *b;
        const PhysicsRegistry::ColliderRecord& second = aFirst ? *b : *a;
        // Bullet's normal points from B toward A; ours from the second collider toward the first.
        ContactPoint point;
        point.separation = touch.distance;
        point.normal = aFirst ? touch.normalOnB : -touch.normalOnB;
        // The point lies on the second collider's surface. If that is A, it is reached from B's
        // point along the normal: y 0, normal +y and distance -0.02 give y -0.02.
        point.point = aFirst ? touch.pointOnB : touch.pointOnB + touch.normalOnB * touch.distance;
        s.raw.push_back({OverlapTracker::KeyOf(first.serial, second.serial),
                         static_cast<std::uint32_t>(s.raw.size()), first.Key(), second.Key(), trigger,
                         point});
    }
    std::sort(s.raw.begin(), s.raw.end(), [](const StepScratch::Raw& x, const StepScratch::Raw& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    // Equal keys are now adjacent, so comparing with the last contact is enough. Keys 5, 5, 9 give
    // two contacts with point ranges [0, 2) and [2, 3).
    for (const StepScratch::Raw& raw : s.raw) {
        if (s.contacts.empty() || s.contacts.back().key != raw.key) {
            const auto at = static_cast<std::uint32_t>(s.points.size());
            s.contacts.push_back({raw.key, raw.first, raw.second, raw.trigger, at, at});
        }
        s.points.push_back(raw.point);
        s.contacts.back().pointsEnd = static_cast<std::uint32_t>(s.points.size());
    }
    m_tracker.Update(s.contacts, s.events);
}

// Exits owed by unregistered colliders go out before this step's events.
void PhysicsWorld::Dispatch() {
    DeliverPendingExits();
    StepScratch& s = *m_scratch;
    using Kind = OverlapTracker::EventKind;
    PhysicsRegistry& registry = *m_registry;
    // Callbacks may switch colliders off: each side is looked up again right before it hears.
    for (const OverlapTracker::Event& event : s.events) {
        const PhysicsRegistry::ColliderRecord* first = registry.Find(event.first);
        const PhysicsRegistry::ColliderRecord* second = registry.Find(event.second);
        if (!first || !second) continue;
        // Announced before either side hears, so a callback that unregisters one of the two
        // reaches `Forget` with the pair already announced.
        if (event.kind == Kind::TriggerEnter || event.kind == Kind::CollisionEnter)
            m_tracker.Announce(event.key);
        if (event.kind != Kind::CollisionEnter) {
            Collider& firstCollider = *first->component;
            PhysicsCallbacks::SendTrigger(event.kind, registry.SideOf(*first), *second->component);
            // The first callback may have unregistered either collider; the second side hears only
            // if both are still there.
            if ((second = registry.Find(event.second)) && registry.Find(event.first))
                PhysicsCallbacks::SendTrigger(event.kind, registry.SideOf(*second), firstCollider);
            continue;
        }
        // `event.contact` indexes this step's contacts, and only the collision branch reads it.
        const OverlapTracker::Contact& contact = s.contacts[event.contact];
        const std::span<const ContactPoint> points(s.points.data() + contact.pointsBegin,
                                                   contact.pointsEnd - contact.pointsBegin);
        PhysicsCallbacks::SendCollision(registry.SideOf(*first), registry.SideOf(*second), points);
        first = registry.Find(event.first);
        second = registry.Find(event.second);
        if (!first || !second) continue;
        s.flipped.clear();
        // The same points seen from the second side: each moves onto the first collider's surface
        // and its normal turns round. Point y 0, normal +y, separation -0.02 becomes y -0.02,
        // normal -y, separation unchanged.
        for (const ContactPoint& point : points)
            s.flipped.push_back(
                {point.point + point.normal * point.separation, -point.normal, point.separation});
        PhysicsCallbacks::SendCollision(registry.SideOf(*second), registry.SideOf(*first), s.flipped);
    }
}

void PhysicsWorld::DeliverPendingExits() {
    StepScratch& s = *m_scratch;
    // Swapped out before any callback runs: one that unregisters a collider appends to
    // `m_pendingExits`, not to the list being walked, and that exit waits for the next step's
    // dispatch.
    s.exits.swap(m_pendingExits);
    m_pendingExits.clear();
    for (const PendingExit& exit : s.exits) {
        Collider* stayer = exit.stayer.Get();
        Collider* departed = exit.departed.Get();
        // The departed collider is no longer registered, but its component must still exist to be
        // passed on; if either reference is empty, no exit is sent.
        if (!stayer || !departed) continue;
        // An earlier exit callback may have unregistered the stayer, so its record is looked up
        // now.
        if (const PhysicsRegistry::ColliderRecord* record = m_registry->Find(*stayer))
            PhysicsCallbacks::SendTrigger(OverlapTracker::EventKind::TriggerExit, m_registry->SideOf(*record),
                                          *departed);
    }
    s.exits.clear();
}

} // namespace citybus
