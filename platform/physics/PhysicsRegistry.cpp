#include "platform/physics/PhysicsRegistry.h"

#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <string>

namespace citybus {

namespace {

// A Bullet object's user value: a collider slot, or a body slot with this bit.
constexpr std::uint32_t kBodyUser = 0x80000000u;

// m between the solids of a driven body and a dynamic body that moves itself: far more than either
// moves in a step, so the driven one is dynamic again well before they can meet.
constexpr float kDriveClearance = 4.0f;
// m between the colliders of a body with dormant sensors and any other body's: room for rounding
// between where they are reckoned and where Bullet has them.
constexpr float kSensorClearance = 0.5f;
// Entries the dirty list keeps room for between syncs.
constexpr std::size_t kDirtyKept = 256;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 FreezeFactor(const glm::bvec3& frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// A point and rotation in an ancestor's space, from the local transforms in between, so the result
// does not wobble with the ancestor's own pose.
Pose RelativeTo(const Transform& transform, const Transform& ancestor, const glm::vec3& point) {
    Pose pose{point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    for (const Transform* t = &transform; t && t != &ancestor; t = t->GetParent()) {
        pose.position = t->GetLocalPosition() + t->GetLocalRotation() * (t->GetLocalScale() * pose.position);
        pose.rotation = t->GetLocalRotation() * pose.rotation;
    }
    return pose;
}

/// A free slot, or a new one that `grow` adds at the end of the `count` there are.
template <class Grow>
std::uint32_t TakeSlot(std::size_t count, std::vector<std::uint32_t>& free, Grow&& grow) {
    if (!free.empty()) {
        const std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    grow();
    return static_cast<std::uint32_t>(count);
}

} // namespace

PhysicsRegistry::BodyFields PhysicsRegistry::BodyFields::Of(const Rigidbody& rigidbody) {
    return {rigidbody.mass,           rigidbody.useGravity,    rigidbody.isKinematic,
            rigidbody.centerOfMass,   rigidbody.linearDamping, rigidbody.angularDamping,
            rigidbody.freezePosition, rigidbody.freezeRotation};
}

PhysicsRegistry::PhysicsRegistry(PhysicsWorld& world, Scene& scene, BulletWorld& bullet, Logger& log)
    : m_world(&world), m_scene(&scene), m_bullet(&bullet), m_log(&log) {}

PhysicsRegistry::~PhysicsRegistry() {
    // Components outliving the world (never the case in a scene) must not call into it.
    for (auto& body : m_bodies)
        if (body->component) body->component->m_registration.Clear();
    for (std::size_t i = 0; i < m_colliders.size(); ++i)
        if (Collider* collider = m_colliders[i].component) collider->m_registration.Clear();
}

void PhysicsRegistry::Add(Rigidbody& rigidbody) {
    if (rigidbody.m_registration.world) return;
    const std::uint32_t slot = TakeSlot(m_bodies.size(), m_freeBodies,
                                        [this] { m_bodies.push_back(std::make_unique<BodyRecord>()); });
    BodyRecord& body = *m_bodies[slot];
    body.component = &rigidbody;
    body.slot = slot;
    body.solids.clear();
    body.triggers.clear();
    body.massReported = false;
    body.settings = {};
    SyncBodySettings(body, rigidbody.GetTransform().LossyScale());
    const Transform& transform = rigidbody.GetTransform();
    body.objectPose = {transform.GetPosition(), transform.GetRotation()};
    body.poseStamp = 0;
    body.frameHeld = false;
    body.placed = false;
    body.driven = false;
    body.listed = false;
    body.quiet = false;
    body.dormancyStale = true;
    body.reach = 0.0f;
    body.reachAll = 0.0f;
    body.triggersStale = true;
    body.fields = BodyFields::Of(rigidbody);
    body.object = m_bullet->CreateObject(body.settings, {}, BodyFrame(body));
    body.rebuild = true;
    m_bullet->SetLinearVelocity(body.object, rigidbody.m_pendingVelocity);
    m_bullet->SetAngularVelocity(body.object, rigidbody.m_pendingAngularVelocity);
    rigidbody.m_pendingVelocity = glm::vec3(0.0f);
    rigidbody.m_pendingAngularVelocity = glm::vec3(0.0f);
    rigidbody.m_registration.Set(m_world, slot, body.generation);
    ++m_bodyCount;
    m_pending = true;
    m_chainsListed = false;
    body.scale = transform.LossyScale();
    // Colliders below, static until now or riding a body further up, ride this one from now on.
    MarkSubtreeDirty(transform);
}

void PhysicsRegistry::Remove(Rigidbody& rigidbody) {
    BodyRecord* body = Find(rigidbody);
    if (!body) return;
    // Its colliders become scenery or ride another body, from the next step on.
    for (const std::vector<std::uint32_t>* attached : {&body->solids, &body->triggers})
        for (std::uint32_t slot : *attached) {
            ColliderRecord& collider = m_colliders[slot];
            if (collider.object.IsValid()) m_bullet->DestroyObject(collider.object);
            collider.object = {};
            collider.placed = false;
            collider.body = -1;
            Unride(collider);
            MarkDirty(collider);
        }
    m_bullet->DestroyObject(body->object);
    body->component = nullptr;
    body->object = {};
    ++body->generation;
    m_freeBodies.push_back(body->slot);
    rigidbody.m_registration.Clear();
    --m_bodyCount;
    m_pending = true;
    m_chainsListed = false;
}

void PhysicsRegistry::Add(Collider& collider) {
    if (collider.m_registration.world) return;
    const std::uint32_t slot =
        TakeSlot(m_colliders.size(), m_freeColliders, [this] { m_colliders.emplace_back(); });
    ColliderRecord& record = m_colliders[slot];
    record.component = &collider;
    record.slot = slot;
    record.serial = m_nextSerial++;
    record.placed = false;
    record.body = -1;
    record.object = {};
    record.shapeReported = false;
    record.dirty = false;
    collider.m_registration.Set(m_world, slot, record.generation);
    ++m_colliderCount;
    MarkDirty(record);
}

void PhysicsRegistry::Remove(Collider& collider) {
    ColliderRecord* record = Find(collider);
    if (!record) return;
    if (record->placed) Detach(*record);
    record->component = nullptr;
    record->dirty = false; // a stale entry in the dirty list is skipped
    ++record->generation;
    m_freeColliders.push_back(record->slot);
    collider.m_registration.Clear();
    --m_colliderCount;
}

PhysicsRegistry::BodyRecord* PhysicsRegistry::Find(const Rigidbody& rigidbody) const {
    const PhysicsRegistration& r = rigidbody.m_registration;
    if (r.world != m_world || r.slot >= m_bodies.size()) return nullptr;
    BodyRecord* body = m_bodies[r.slot].get();
    return body->component == &rigidbody && body->generation == r.generation ? body : nullptr;
}

PhysicsRegistry::ColliderRecord* PhysicsRegistry::Find(const Collider& collider) const {
    const PhysicsRegistration& r = collider.m_registration;
    if (r.world != m_world || r.slot >= m_colliders.size()) return nullptr;
    ColliderRecord* record = &m_colliders[r.slot];
    return record->component == &collider && record->generation == r.generation ? record : nullptr;
}

PhysicsRegistry::ColliderRecord* PhysicsRegistry::Find(const OverlapTracker::ColliderKey& key) const {
    if (key.slot >= m_colliders.size()) return nullptr;
    ColliderRecord* record = &m_colliders[key.slot];
    return record->component && record->generation == key.generation ? record : nullptr;
}

Rigidbody* PhysicsRegistry::NearestBody(const Collider& collider) const {
    const std::int32_t slot = NearestBodySlot(collider);
    return slot >= 0 ? m_bodies[static_cast<std::size_t>(slot)]->component : nullptr;
}

std::int32_t PhysicsRegistry::NearestBodySlot(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->GetParent())
        for (const auto& component : t->GetGameObject().Components())
            if (const auto* rigidbody = dynamic_cast<const Rigidbody*>(component.get()))
                if (const BodyRecord* body = Find(*rigidbody)) return static_cast<std::int32_t>(body->slot);
    return -1;
}

PhysicsRegistry::ColliderRecord* PhysicsRegistry::Resolve(std::uint32_t user, int child) const {
    std::uint32_t slot = user;
    if (user & kBodyUser) {
        const std::uint32_t bodySlot = user & ~kBodyUser;
        if (bodySlot >= m_bodies.size() || !m_bodies[bodySlot]->component) return nullptr;
        const BodyRecord& body = *m_bodies[bodySlot];
        if (child < 0 || static_cast<std::size_t>(child) >= body.solids.size()) return nullptr;
        slot = body.solids[static_cast<std::size_t>(child)];
    }
    ColliderRecord* record = slot < m_colliders.size() ? &m_colliders[slot] : nullptr;
    return record && record->component ? record : nullptr;
}

PhysicsSide PhysicsRegistry::SideOf(const ColliderRecord& record) const {
    PhysicsSide side;
    side.collider = record.component;
    if (record.body >= 0) {
        const BodyRecord& body = *m_bodies[static_cast<std::size_t>(record.body)];
        side.rigidbody = body.component;
        side.velocityBefore = body.velocityBefore;
    }
    return side;
}

bool PhysicsRegistry::IsDynamic(const ColliderRecord& record) const {
    return record.body >= 0 &&
           m_bodies[static_cast<std::size_t>(record.body)]->settings.motion == BulletWorld::Motion::Dynamic;
}

// Into Bullet, before a step.

void PhysicsRegistry::MarkDirty(ColliderRecord& record) {
    m_pending = true;
    if (record.dirty) return;
    record.dirty = true;
    m_dirty.push_back(record.slot);
}

void PhysicsRegistry::MarkSubtreeDirty(const Transform& transform) {
    for (const auto& component : transform.GetGameObject().Components())
        if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
            if (ColliderRecord* record = Find(*collider)) MarkDirty(*record);
    for (const Transform* child : transform.Children())
        MarkSubtreeDirty(*child);
}

bool PhysicsRegistry::MarkMovedStatics(Transform& transform) {
    bool watched = false;
    for (const auto& component : transform.GetGameObject().Components())
        if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
            if (ColliderRecord* record = Find(*collider); record && record->body < 0) {
                MarkDirty(*record);
                watched = true;
            }
    for (Transform* child : transform.Children())
        if (child->IsWatched() && MarkMovedStatics(*child)) watched = true;
    if (!watched) transform.Unwatch();
    return watched;
}

bool PhysicsRegistry::RidingChanged(const ColliderRecord& record, const Transform* bodyTransform,
                                    bool fields) const {
    const Collider& collider = *record.component;
    std::uint64_t stamp = 0;
    const Transform* t = &collider.GetTransform();
    for (; t && t != bodyTransform; t = t->GetParent())
        stamp = std::max(stamp, t->Stamp());
    const Riding& riding = RidingOf(record);
    if (!t || stamp != riding.syncedStamp) return true;
    return fields &&
           (collider.isTrigger != record.trigger || collider.meetsScenery != riding.syncedMeetsScenery ||
            collider.GetShape() != riding.syncedShape);
}

void PhysicsRegistry::SyncIn(bool beforeStep) {
    // A query between steps takes up transforms and registrations only (fields wait for the step):
    // with neither changed since the last sync there is nothing to take up.
    const bool nothingJoined = !beforeStep && !m_pending && m_dirty.empty() && m_unplaceable.empty();
    if (nothingJoined && m_scene->TransformStamp() == m_syncedStamp) return;
    // Between steps, with nothing joined or re-parented, only bodies whose chain changed are looked at.
    const bool quick = nothingJoined && m_chainsListed && m_scene->HierarchyVersion() == m_chainsVersion;
    m_synced = 0;
    m_scene->TakeWatchedChanges(m_moved);
    for (const Ref<Transform>& moved : m_moved)
        if (Transform* transform = moved.Get()) MarkMovedStatics(*transform);
    for (std::uint32_t slot : m_unplaceable)
        if (ColliderRecord& record = m_colliders[slot]; record.component && !record.placed) MarkDirty(record);
    m_unplaceable.clear();
    for (auto& body : m_bodies) {
        if (!body->component) continue;
        body->touched = !quick || ChainTouched(*body);
        if (!body->touched) continue;
        const Rigidbody& rigidbody = *body->component;
        const Transform* bodyTransform = &rigidbody.GetTransform();
        // Scale only changes with the chain's stamp; fields are taken up before a step.
        bool rescaled = false;
        if (bodyTransform->ChainStamp() != body->poseStamp) {
            const glm::vec3 scale = bodyTransform->LossyScale();
            rescaled = scale != body->scale;
            body->scale = scale;
        }
        if (rescaled || (beforeStep && !(BodyFields::Of(rigidbody) == body->fields))) {
            body->fields = BodyFields::Of(rigidbody);
            SyncBodySettings(*body, body->scale);
        }
        for (const std::vector<std::uint32_t>* riding : {&body->solids, &body->triggers})
            for (std::uint32_t slot : *riding)
                if (ColliderRecord& record = m_colliders[slot];
                    rescaled || RidingChanged(record, bodyTransform, beforeStep))
                    MarkDirty(record);
    }
    // In slot order, as registration made them: bodies' shapes list their children the same way.
    std::sort(m_dirty.begin(), m_dirty.end());
    for (std::uint32_t slot : m_dirty) {
        ColliderRecord& record = m_colliders[slot];
        if (!record.dirty || !record.component) continue;
        record.dirty = false;
        SyncCollider(record);
        if (record.body >= 0) m_bodies[static_cast<std::size_t>(record.body)]->triggersStale = true;
        ++m_synced;
    }
    // A scene's worth joining at once leaves room for thousands that a step seldom needs again.
    m_dirty.clear();
    if (m_dirty.capacity() > kDirtyKept) m_dirty.shrink_to_fit();
    for (auto& body : m_bodies) {
        if (!body->component || !(body->touched || body->rebuild || body->triggersStale)) continue;
        const bool rebuilt = body->rebuild;
        if (rebuilt) RebuildBody(*body);
        // Triggers ride where Bullet has the body: placed again only when that may have changed.
        std::optional<Pose> placed;
        if (!SyncBodyPose(*body, placed) && !rebuilt && !body->triggersStale) continue;
        if (rebuilt || body->triggersStale) {
            body->reachAll = body->reach;
            for (std::uint32_t slot : body->triggers) {
                const ColliderRecord& trigger = m_colliders[slot];
                body->reachAll = std::max(body->reachAll,
                                          glm::length(RidingOf(trigger).local.position + body->centerOfMass) +
                                              glm::length(trigger.halfExtents));
            }
            body->dormancyStale = true;
        }
        body->triggersStale = false;
        if (body->triggers.empty()) continue;
        // A held kinematic frame is where Bullet still has the body: nothing but a placing moves it.
        // A body placed just now stands where it was put, up to rounding.
        const bool held = body->settings.motion == BulletWorld::Motion::Kinematic && body->frameHeld;
        const Pose frame = held ? body->heldPose : placed ? *placed : m_bullet->GetPose(body->object);
        for (std::uint32_t slot : body->triggers) {
            const ColliderRecord& trigger = m_colliders[slot];
            Riding& riding = RidingOf(trigger);
            const Pose pose{frame.position + frame.rotation * riding.local.position,
                            frame.rotation * riding.local.rotation};
            // Kinematic, moved by nothing else: where it already is it stays.
            if (pose == riding.placedPose) continue;
            riding.placedPose = pose;
            m_bullet->SetPose(trigger.object, pose);
        }
    }
    if (beforeStep) ChooseDriven();
    if (!m_chainsListed || m_scene->HierarchyVersion() != m_chainsVersion) ListChains();
    // Cleared last: colliders marked while this sync ran were taken up by it.
    m_pending = false;
    m_syncedStamp = m_scene->TransformStamp();
}

void PhysicsRegistry::ListChains() {
    for (auto& body : m_bodies) {
        body->chain.clear();
        if (!body->component) continue;
        const Transform& bodyTransform = body->component->GetTransform();
        for (const Transform* t = &bodyTransform; t; t = t->GetParent())
            body->chain.push_back(t);
        for (const std::vector<std::uint32_t>* riding : {&body->solids, &body->triggers})
            for (std::uint32_t slot : *riding)
                for (const Transform* t = &m_colliders[slot].component->GetTransform();
                     t && t != &bodyTransform; t = t->GetParent())
                    body->chain.push_back(t);
    }
    m_chainsListed = true;
    m_chainsVersion = m_scene->HierarchyVersion();
}

bool PhysicsRegistry::ChainTouched(const BodyRecord& body) const {
    return std::any_of(body.chain.begin(), body.chain.end(),
                       [this](const Transform* t) { return t->Stamp() > m_syncedStamp; });
}

void PhysicsRegistry::ChooseDriven() {
    // Every body with colliders, in order along X (kept from the step before, so sorting it again
    // is cheap): a follower is driven only while no other body's solids are near it, and a body's
    // sensors are dormant while no other body's colliders are. The bodies are walked once, for
    // those that joined the list (and the velocity each goes into the step with, which nothing
    // changes from here to the step); the rest reads the list.
    m_undriven.clear();
    for (const auto& body : m_bodies) {
        if (!body->component) continue;
        body->velocityBefore = m_bullet->GetLinearVelocity(body->object);
        if (body->solids.empty()) {
            body->placed = false;
            // A body that lost its solids moves as it is set up.
            if (body->driven) m_undriven.push_back(body->slot);
        }
        if (!body->listed && !(body->solids.empty() && body->triggers.empty())) {
            body->listed = true;
            m_near.push_back({glm::vec3(0.0f), 0.0f, body->slot, body->generation});
        }
    }
    // Entries of bodies that left or lost their colliders go, keeping the others' order.
    float widest = 0.0f;
    float widestAll = 0.0f;
    std::size_t kept = 0;
    for (Neighbour& entry : m_near) {
        BodyRecord& body = *m_bodies[entry.slot];
        if (!body.component || body.generation != entry.generation) continue;
        if (body.solids.empty() && body.triggers.empty()) {
            body.listed = false;
            continue;
        }
        entry.at = body.objectPose.position;
        entry.solid = !body.solids.empty();
        entry.reach = body.reach;
        entry.reachAll = body.reachAll;
        entry.follows = entry.solid && body.placed && !body.settings.gravity &&
                        body.settings.motion == BulletWorld::Motion::Dynamic;
        entry.close = false;
        entry.quiet = true;
        entry.wasQuiet = body.quiet;
        entry.recheck = body.dormancyStale && !body.triggers.empty();
        entry.driven = body.driven;
        if (entry.solid) {
            body.placed = false;
            widest = std::max(widest, body.reach);
        }
        widestAll = std::max(widestAll, body.reachAll);
        m_near[kept++] = entry;
    }
    m_near.resize(kept);
    for (std::size_t i = 1; i < m_near.size(); ++i)
        for (std::size_t j = i; j > 0 && m_near[j].at.x < m_near[j - 1].at.x; --j)
            std::swap(m_near[j], m_near[j - 1]);
    for (std::size_t i = 0; i < m_near.size(); ++i) {
        Neighbour& a = m_near[i];
        const float window =
            std::max(a.reach + widest + kDriveClearance, a.reachAll + widestAll + kSensorClearance);
        for (std::size_t j = i + 1; j < m_near.size() && m_near[j].at.x - a.at.x < window; ++j) {
            Neighbour& b = m_near[j];
            const glm::vec3 d = b.at - a.at;
            const float distance2 = glm::dot(d, d);
            const float reachable = a.reachAll + b.reachAll + kSensorClearance;
            if (distance2 < reachable * reachable) a.quiet = b.quiet = false;
            if (!a.solid || !b.solid || (!a.follows && !b.follows)) continue;
            const float apart = a.reach + b.reach + kDriveClearance;
            if (distance2 < apart * apart) a.close = b.close = true;
        }
    }
    for (const Neighbour& entry : m_near) {
        const bool drive = entry.follows && !entry.close;
        // Asked again while driven: motion given to the body since ends the drive.
        if (!entry.solid || (!drive && !entry.driven)) continue;
        BodyRecord& body = *m_bodies[entry.slot];
        body.driven = m_bullet->SetDriven(body.object, drive);
    }
    for (std::uint32_t slot : m_undriven)
        m_bodies[slot]->driven = m_bullet->SetDriven(m_bodies[slot]->object, false);
    // A sensor only meets colliders riding other bodies: with none near it cannot touch any.
    for (const Neighbour& entry : m_near) {
        if (entry.quiet == entry.wasQuiet && !entry.recheck) continue;
        BodyRecord& body = *m_bodies[entry.slot];
        body.quiet = entry.quiet;
        body.dormancyStale = false;
        for (std::uint32_t slot : body.triggers) {
            ColliderRecord& trigger = m_colliders[slot];
            const bool dormant = entry.quiet && !trigger.meetsScenery;
            Riding& riding = RidingOf(trigger);
            if (dormant == riding.dormant) continue;
            riding.dormant = dormant;
            m_bullet->SetDormant(trigger.object, dormant);
        }
    }
}

std::size_t PhysicsRegistry::DrivenBodyCount() const {
    return static_cast<std::size_t>(std::count_if(m_bodies.begin(), m_bodies.end(), [this](const auto& body) {
        return body->component && m_bullet->IsDriven(body->object);
    }));
}

void PhysicsRegistry::SyncBodySettings(BodyRecord& body, const glm::vec3& scale) {
    const Rigidbody& rigidbody = *body.component;
    BulletWorld::ObjectSettings settings;
    settings.motion = rigidbody.isKinematic ? BulletWorld::Motion::Kinematic : BulletWorld::Motion::Dynamic;
    settings.mass = rigidbody.mass;
    if (!(settings.mass > 0.0f) || !std::isfinite(settings.mass)) {
        if (!body.massReported)
            m_log->Error("Rigidbody on " + rigidbody.GetGameObject().Path() +
                         ": mass must be a positive number of kg, got " + std::to_string(rigidbody.mass) +
                         "; using 1");
        body.massReported = true;
        settings.mass = 1.0f;
    } else {
        body.massReported = false;
    }
    settings.gravity = rigidbody.useGravity;
    settings.linearDamping = std::clamp(rigidbody.linearDamping, 0.0f, 1.0f);
    settings.angularDamping = std::clamp(rigidbody.angularDamping, 0.0f, 1.0f);
    settings.linearFactor = FreezeFactor(rigidbody.freezePosition);
    settings.angularFactor = FreezeFactor(rigidbody.freezeRotation);
    settings.owner = body.slot + 1;
    settings.user = kBodyUser | body.slot;
    const glm::vec3 centerOfMass = rigidbody.centerOfMass * glm::abs(scale);
    if (settings == body.settings && centerOfMass == body.centerOfMass) return;
    // A rebuild places the shapes again around the (maybe new) centre of mass.
    body.settings = settings;
    body.centerOfMass = centerOfMass;
    body.rebuild = true;
}

void PhysicsRegistry::SyncCollider(ColliderRecord& record) {
    const Collider& collider = *record.component;
    const ColliderShape shape = collider.GetShape();
    const bool valid = IsFinite(shape.center) && IsFinite(shape.size) && shape.size.x > 0.0f &&
                       shape.size.y > 0.0f && shape.size.z > 0.0f;
    if (!valid) {
        if (record.placed) Detach(record);
        if (!record.shapeReported)
            m_log->Error(std::string(collider.TypeName()) + " on " + collider.GetGameObject().Path() +
                         ": size must be positive and finite; the collider is left out");
        record.shapeReported = true;
        m_unplaceable.push_back(record.slot);
        return;
    }
    record.shapeReported = false;
    const std::int32_t body = NearestBodySlot(collider);
    const glm::vec3 halfExtents = 0.5f * shape.size * glm::abs(collider.GetTransform().LossyScale());
    // Static: its transform tells when to look again.
    if (body < 0) collider.GetTransform().Watch();
    const bool meetsScenery = collider.meetsScenery || !collider.isTrigger || body < 0;
    if (!record.placed || body != record.body || collider.isTrigger != record.trigger ||
        meetsScenery != record.meetsScenery || halfExtents != record.halfExtents) {
        if (record.placed) Detach(record);
        record.trigger = collider.isTrigger;
        record.meetsScenery = meetsScenery;
        record.halfExtents = halfExtents;
        Attach(record, body);
        if (body >= 0) NoteRiding(record, shape);
        return;
    }
    if (body >= 0) {
        BodyRecord& owner = *m_bodies[static_cast<std::size_t>(body)];
        const Pose local = LocalPose(record, owner);
        if (Riding& riding = RidingOf(record); local != riding.local) {
            riding.local = local;
            if (!record.trigger) owner.rebuild = true;
        }
        NoteRiding(record, shape);
        return;
    }
    // Bullet keeps a still object's pose exactly as given, so the record need not.
    const Pose world = WorldPose(collider);
    if (world != m_bullet->GetPose(record.object)) m_bullet->SetPose(record.object, world);
}

Pose PhysicsRegistry::WorldPose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    return {transform.TransformPoint(collider.GetShape().center), transform.GetRotation()};
}

Pose PhysicsRegistry::LocalPose(const ColliderRecord& record, const BodyRecord& body) const {
    const Transform& bodyTransform = body.component->GetTransform();
    Pose local =
        RelativeTo(record.component->GetTransform(), bodyTransform, record.component->GetShape().center);
    local.position = local.position * glm::abs(bodyTransform.LossyScale()) - body.centerOfMass;
    return local;
}

void PhysicsRegistry::Attach(ColliderRecord& record, std::int32_t body) {
    if (body >= 0) m_chainsListed = false;
    record.body = body;
    record.placed = true;
    const BulletWorld::Box box{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), record.halfExtents};
    BulletWorld::ObjectSettings settings;
    settings.trigger = record.trigger;
    settings.meetsStill = record.meetsScenery;
    settings.user = record.slot;
    if (body < 0) {
        record.object = m_bullet->CreateObject(settings, std::span(&box, 1), WorldPose(*record.component));
        return;
    }
    BodyRecord& owner = *m_bodies[static_cast<std::size_t>(body)];
    record.riding = TakeRiding();
    Riding& riding = RidingOf(record);
    riding.local = LocalPose(record, owner);
    if (record.trigger) {
        // Bullet cannot make one child of a body a sensor, so a trigger rides along as its own object.
        settings.motion = BulletWorld::Motion::Kinematic;
        settings.owner = owner.settings.owner;
        const Pose frame = BodyFrame(owner);
        riding.placedPose = {frame.position + frame.rotation * riding.local.position,
                             frame.rotation * riding.local.rotation};
        record.object = m_bullet->CreateObject(settings, std::span(&box, 1), riding.placedPose);
        owner.triggers.push_back(record.slot);
    } else {
        owner.solids.push_back(record.slot);
        owner.rebuild = true;
    }
}

void PhysicsRegistry::Detach(ColliderRecord& record) {
    if (record.body >= 0) {
        m_chainsListed = false;
        BodyRecord& owner = *m_bodies[static_cast<std::size_t>(record.body)];
        if (record.trigger) {
            std::erase(owner.triggers, record.slot);
        } else {
            std::erase(owner.solids, record.slot);
            owner.rebuild = true;
        }
    }
    if (record.object.IsValid()) m_bullet->DestroyObject(record.object);
    record.object = {};
    record.placed = false;
    record.body = -1;
    Unride(record);
}

std::uint32_t PhysicsRegistry::TakeRiding() {
    const std::uint32_t index = TakeSlot(m_riding.size(), m_freeRiding, [this] { m_riding.emplace_back(); });
    m_riding[index] = {};
    return index;
}

void PhysicsRegistry::Unride(ColliderRecord& record) {
    if (record.riding == kNoRiding) return;
    m_freeRiding.push_back(record.riding);
    record.riding = kNoRiding;
}

void PhysicsRegistry::NoteRiding(ColliderRecord& record, const ColliderShape& shape) {
    const Collider& collider = *record.component;
    Riding& riding = RidingOf(record);
    riding.syncedShape = shape;
    riding.syncedMeetsScenery = collider.meetsScenery;
    const Transform* bodyTransform =
        &m_bodies[static_cast<std::size_t>(record.body)]->component->GetTransform();
    riding.syncedStamp = 0;
    for (const Transform* t = &collider.GetTransform(); t != bodyTransform; t = t->GetParent())
        riding.syncedStamp = std::max(riding.syncedStamp, t->Stamp());
}

void PhysicsRegistry::RebuildBody(BodyRecord& body) {
    std::vector<BulletWorld::Box> boxes;
    boxes.reserve(body.solids.size());
    for (std::uint32_t slot : body.solids) {
        const ColliderRecord& collider = m_colliders[slot];
        Pose& local = RidingOf(collider).local;
        local = LocalPose(collider, body);
        boxes.push_back({local.position, local.rotation, collider.halfExtents});
    }
    // Around the object's origin, which the neighbour search uses.
    body.reach = 0.0f;
    for (const BulletWorld::Box& box : boxes)
        body.reach =
            std::max(body.reach, glm::length(box.center + body.centerOfMass) + glm::length(box.halfExtents));
    m_bullet->RebuildObject(body.object, body.settings, boxes);
    // Bullet stops driving a body that is no longer dynamic.
    if (body.settings.motion != BulletWorld::Motion::Dynamic) body.driven = false;
    body.rebuild = false;
    body.frameHeld = false;
}

Pose PhysicsRegistry::BodyFrame(const BodyRecord& body) {
    return {body.objectPose.position + body.objectPose.rotation * body.centerOfMass,
            body.objectPose.rotation};
}

bool PhysicsRegistry::SyncBodyPose(BodyRecord& body, std::optional<Pose>& placed) {
    const Transform& transform = body.component->GetTransform();
    // An unchanged chain stamp means the same world pose: no need to work it out again.
    const std::uint64_t stamp = transform.ChainStamp();
    if (stamp == body.poseStamp && (body.settings.motion != BulletWorld::Motion::Kinematic || body.frameHeld))
        return false;
    const Pose pose =
        stamp == body.poseStamp ? body.objectPose : Pose{transform.GetPosition(), transform.GetRotation()};
    const bool moved = pose != body.objectPose;
    body.objectPose = pose;
    body.poseStamp = stamp;
    // Kinematic bodies follow their transform; a dynamic one only when something else moved it.
    if (body.settings.motion == BulletWorld::Motion::Kinematic) {
        const Pose frame = BodyFrame(body);
        if (body.frameHeld && frame == body.heldFrame) return false;
        body.frameHeld = true;
        body.heldFrame = frame;
        m_bullet->SetPose(body.object, frame);
        body.heldPose = m_bullet->GetPose(body.object);
    } else if (moved) {
        placed = BodyFrame(body);
        m_bullet->SetPose(body.object, *placed);
        body.placed = true;
    }
    // A dynamic body the step moved was read back: its triggers follow.
    return true;
}

// Out of Bullet, after a step.

void PhysicsRegistry::WriteBack() {
    for (auto& body : m_bodies) {
        if (!body->component || body->settings.motion != BulletWorld::Motion::Dynamic) continue;
        // A body the step left where it was placed (scenery traffic on its path) keeps the
        // transform it was placed from; a driven one (as the sync before the step left it) the step
        // never moves.
        if (body->driven || !m_bullet->MovedSincePlaced(body->object)) continue;
        const Pose frame = m_bullet->GetPose(body->object);
        Transform& transform = body->component->GetTransform();
        transform.SetPositionAndRotation(frame.position - frame.rotation * body->centerOfMass,
                                         frame.rotation);
        // What the transform now reads, so only a change made by someone else counts as a teleport.
        body->objectPose = {transform.GetPosition(), transform.GetRotation()};
        body->poseStamp = 0;
    }
}

} // namespace citybus
