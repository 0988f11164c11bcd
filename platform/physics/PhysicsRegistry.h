#pragma once

#include "platform/Pose.h"
#include "platform/Ref.h"
#include "platform/bullet/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/OverlapTracker.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/RecordBlocks.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace citybus {

class Collider;
class Logger;
class PhysicsWorld;
class Rigidbody;
class Scene;
class Transform;

/// The bodies and colliders of one world and their Bullet objects: who is registered, which
/// body each collider rides on, and the sync of fields and transforms into Bullet before a step
/// and of dynamic bodies back out after it. Records live in slots that are reused; a slot's
/// generation tells a stale key from a live one.
///
/// A step costs what moves: bodies are visited every step, and so are the colliders riding them
/// (cheaply, for changes below the body). A static collider is read again only when it is new, its
/// transform or one above it changed (the registry watches them, `Transform::Watch`), or a body
/// joined or left above it; a still one costs nothing. A static collider's fields written while
/// its transform stays put are taken up when it is re-enabled.
class PhysicsRegistry {
public:
    /// A body's fields as last taken up, so an unchanged body is told apart cheaply.
    struct BodyFields {
        float mass = 0.0f;
        bool useGravity = false;
        bool isKinematic = false;
        glm::vec3 centerOfMass{0.0f};
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        glm::bvec3 freezePosition{false};
        glm::bvec3 freezeRotation{false};
        bool operator==(const BodyFields&) const = default;
        static BodyFields Of(const Rigidbody& rigidbody);
    };

    /// What every step reads of each body comes first, on as few cache lines as it can: the walks
    /// over all bodies are paid in misses.
    struct alignas(64) BodyRecord {
        // First line.
        Rigidbody* component = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        BulletWorld::Id object;
        // A dynamic body its transform places every step (scenery traffic on its path) is driven in
        // Bullet as a kinematic one while no other dynamic body is near enough to meet it.
        bool placed = false; ///< its transform moved it since the last step
        bool driven = false;
        bool listed = false;  ///< has its entry in the neighbour list
        bool touched = false; ///< scratch: one of `chain` changed since the last sync
        bool rebuild = true;
        bool triggersStale = true; ///< a trigger riding it joined or changed since they were placed
        // Its sensors (triggers for moving things) are dormant while no other body's colliders are
        // near; `dormancyStale`: a trigger joined or changed since that was last applied.
        bool quiet = false;
        bool dormancyStale = true;
        std::vector<std::uint32_t> solids; ///< collider slots, in the order of the shape's children
        float reach = 0.0f;    ///< m from the object's origin to the farthest corner of its solids
        float reachAll = 0.0f; ///< the same over its solids and triggers
        // Second line.
        glm::vec3 velocityBefore{0.0f};       ///< m/s, just before the last step
        BulletWorld::ObjectSettings settings; ///< as Bullet has them
        std::vector<std::uint32_t> triggers;  ///< collider slots of trigger volumes riding along
        std::uint64_t poseStamp =
            0;           ///< the transform's chain stamp when `objectPose` was read; 0: read again
        Pose objectPose; ///< the transform as written after a step or read before it
        // The transforms a change of which a query between steps must take up: the body's own and
        // those above it, then those of its colliders up to it.
        std::vector<const Transform*> chain;
        glm::vec3 centerOfMass{0.0f}; ///< m, scaled, in the object's space, as Bullet has it
        glm::vec3 scale{1.0f};        ///< lossy scale as last seen; a change resizes its colliders
        // A kinematic body's frame as last placed in Bullet, which nothing else moves: placing it
        // there again (a query's sync between steps) is skipped.
        bool frameHeld = false;
        bool massReported = false;
        Pose heldFrame;
        Pose heldPose; ///< what Bullet reads back for `heldFrame`, for the triggers riding along
        BodyFields fields;
    };

    /// What only a collider riding a body needs; the city's thousands of still boxes have none.
    struct Riding {
        Pose local;           ///< in the body's frame (centre of mass)
        Pose placedPose;      ///< where a trigger riding a body was last put in Bullet
        bool dormant = false; ///< a trigger riding a body, made dormant in Bullet
        // What the last sync saw: the newest stamp of the transforms between the collider and the
        // body, and its fields.
        bool syncedMeetsScenery = true;
        std::uint64_t syncedStamp = 0;
        ColliderShape syncedShape;
    };

    static constexpr std::uint32_t kNoRiding = 0xFFFFFFFFu;

    /// One a collider, scenery included: kept small.
    struct ColliderRecord {
        Collider* component = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        std::uint32_t serial = 0; ///< grows with each registration: older colliders sort first
        std::int32_t body = -1;   ///< the body slot it rides on; -1 for static scenery
        glm::vec3 halfExtents{0.0f};
        BulletWorld::Id object; ///< its own Bullet object: static scenery or a trigger riding a body
        std::uint32_t riding = kNoRiding; ///< its `Riding` while it rides a body
        bool placed = false;              ///< has its shape in Bullet
        bool trigger = false;
        bool meetsScenery = true; ///< as placed in Bullet; only a trigger riding a body can clear it
        bool shapeReported = false;
        bool dirty = false; ///< in the list to sync at the next step

        OverlapTracker::ColliderKey Key() const { return {slot, generation, serial}; }
    };

    PhysicsRegistry(PhysicsWorld& world, Scene& scene, BulletWorld& bullet, Logger& log);
    PhysicsRegistry(const PhysicsRegistry&) = delete;
    PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;
    ~PhysicsRegistry();

    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    void Add(Collider& collider);
    void Remove(Collider& collider);

    BodyRecord* Find(const Rigidbody& rigidbody) const;
    ColliderRecord* Find(const Collider& collider) const;
    ColliderRecord* Find(const OverlapTracker::ColliderKey& key) const;
    /// The nearest registered body on the collider's object or above it.
    Rigidbody* NearestBody(const Collider& collider) const;
    /// The collider behind a Bullet object's user value and shape child.
    ColliderRecord* Resolve(std::uint32_t user, int child) const;
    PhysicsSide SideOf(const ColliderRecord& record) const;
    bool IsDynamic(const ColliderRecord& record) const;

    /// Takes up changes to fields, hierarchy and transforms; `beforeStep` also chooses which bodies
    /// Bullet drives (a query between steps leaves that as the step chose it) and records each
    /// body's velocity going into the step.
    void SyncIn(bool beforeStep = true);
    /// Dynamic bodies write their transforms.
    void WriteBack();

    std::size_t BodyCount() const { return m_bodyCount; }
    std::size_t ColliderCount() const { return m_colliderCount; }
    /// Colliders read again and placed in Bullet by the last sync: new, changed or moved ones.
    std::size_t SyncedColliderCount() const { return m_synced; }
    /// Dynamic bodies Bullet moves as kinematic ones in the coming step.
    std::size_t DrivenBodyCount() const;

private:
    void MarkDirty(ColliderRecord& record);
    void MarkSubtreeDirty(const Transform& transform);
    /// Marks the static colliders at or below a watched transform that changed; false when there
    /// are none left there, and the transform stops being watched.
    bool MarkMovedStatics(Transform& transform);
    /// `fields`: its fields count too, as they do before a step (a query between steps sees them at
    /// the next one).
    bool RidingChanged(const ColliderRecord& record, const Transform* bodyTransform, bool fields) const;
    std::int32_t NearestBodySlot(const Collider& collider) const;
    /// `scale`: the body's lossy scale, as its transform reads now.
    void SyncBodySettings(BodyRecord& body, const glm::vec3& scale);
    void SyncCollider(ColliderRecord& record);
    void Attach(ColliderRecord& record, std::int32_t body);
    void Detach(ColliderRecord& record);
    Riding& RidingOf(const ColliderRecord& record) { return m_riding[record.riding]; }
    const Riding& RidingOf(const ColliderRecord& record) const { return m_riding[record.riding]; }
    std::uint32_t TakeRiding();
    /// The collider stops riding its body, or never did.
    void Unride(ColliderRecord& record);
    /// What `RidingChanged` compares against from the next step on.
    void NoteRiding(ColliderRecord& record, const ColliderShape& shape);
    Pose LocalPose(const ColliderRecord& record, const BodyRecord& body) const;
    /// Where a still collider's box stands.
    static Pose WorldPose(const Collider& collider);
    void RebuildBody(BodyRecord& body);
    /// False when the body's pose in Bullet stayed as it was; `placed` is the frame a dynamic body
    /// was just put at.
    bool SyncBodyPose(BodyRecord& body, std::optional<Pose>& placed);
    void ChooseDriven();
    /// Lists every body's `chain` again, for the scene's hierarchy as it stands.
    void ListChains();
    bool ChainTouched(const BodyRecord& body) const;
    static Pose BodyFrame(const BodyRecord& body);

    PhysicsWorld* m_world;
    Scene* m_scene;
    BulletWorld* m_bullet;
    Logger* m_log;
    std::vector<std::unique_ptr<BodyRecord>> m_bodies;
    // The lookups hand records out from a const registry, as they did when each was a heap block of
    // its own.
    mutable RecordBlocks<ColliderRecord> m_colliders;
    RecordBlocks<Riding, 16> m_riding; ///< few: the bodies' colliders
    std::vector<std::uint32_t> m_freeRiding;
    std::vector<std::uint32_t> m_freeBodies;
    std::vector<std::uint32_t> m_freeColliders;
    std::vector<std::uint32_t> m_dirty;       ///< collider slots to sync at the next step
    std::vector<std::uint32_t> m_unplaceable; ///< left out for a bad shape: read every step until fixed
    std::vector<Ref<Transform>> m_moved;      ///< scratch: watched transforms that changed
    struct Neighbour {
        glm::vec3 at{0.0f};
        float reach = 0.0f;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        bool follows = false; ///< dynamic, placed by its transform this step, no gravity
        bool close = false;   ///< another body's solids are near
        bool driven = false;  ///< the body's `driven` as the list was read
        float reachAll = 0.0f;
        bool solid = false;    ///< has solids; without, it only has triggers
        bool quiet = true;     ///< no other body's colliders are near
        bool wasQuiet = false; ///< as last applied to its triggers
        bool recheck = false;  ///< its triggers joined or changed since
    };
    std::vector<Neighbour> m_near;         ///< bodies with solids, for choosing the driven ones
    std::vector<std::uint32_t> m_undriven; ///< scratch: driven bodies that lost their solids
    bool m_pending = true;           ///< bodies or colliders joined, left or changed since the last sync
    std::uint64_t m_syncedStamp = 0; ///< the scene's transform stamp when the last sync ended
    // The bodies' chains hold while no body or collider joined, left or moved between bodies and no
    // transform changed parent since they were listed.
    bool m_chainsListed = false;
    std::uint64_t m_chainsVersion = 0;
    std::uint32_t m_nextSerial = 1;
    std::size_t m_bodyCount = 0;
    std::size_t m_colliderCount = 0;
    std::size_t m_synced = 0;
};

} // namespace citybus
