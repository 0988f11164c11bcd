#pragma once

#include "platform/RaycastWheel.h"
#include "platform/Ref.h"
#include "platform/SceneSystem.h"
#include "platform/physics/OverlapTracker.h"
#include "platform/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

namespace citybus {

class BulletWorld;
class Collider;
class Component;
class PhysicsRegistry;
class Rigidbody;
class Scene;

/// A set of raycast wheels in a world: a slot and its generation, so a stale handle finds nothing.
struct WheelSetHandle {
    std::uint32_t index = 0xFFFFFFFFu;
    std::uint32_t generation = 0;
};

/// The scene's physics: one Bullet world, created with the scene on first use and gone with it.
///
/// Each fixed step, in order: step listeners run (the vehicles); bodies and colliders take up
/// changes to their fields and transforms; Bullet steps exactly once; dynamic bodies write their
/// transforms; then the events of the step go out, in a fixed order: exits owed to colliders
/// whose partner left the world since the last step, then trigger exits, trigger enters, trigger
/// stays and collision enters, each kind ordered by the pair's older collider, then the younger.
/// Within a pair the older collider's side hears first.
///
/// Event rules: a pair needs a rigid body on at least one side; two static colliders never meet,
/// and solid contacts count only where one side is a dynamic body. Enter is the first step of an
/// overlap, stay each later step, exit the first step without it. Each event goes to every
/// component on both colliders' objects and, where a body carries the collider from another
/// object, on that body's object too (disabled components included, so one can enable itself in
/// response). A collider that is disabled or deactivated ends its overlaps: the other side hears
/// the exit at the next step, the side that left hears nothing. A destroyed collider ends its
/// overlaps too, but its exit is dropped, since there is nothing left to name.
class PhysicsWorld : public SceneSystem {
public:
    static constexpr float kGravity = -9.81f; ///< m/s² along Y

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void FixedStep(float seconds) override;

    /// The nearest collider along the ray within `maxDistance` m; trigger volumes only when asked.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float maxDistance = 0.0f; ///< m
    };
    /// `Raycast` for each ray, against the world as it stands once: a caller casting several rays at
    /// once (a camera's probe) pays for one sync, not one a ray. `found[i]` says whether `hits[i]`
    /// was met; both spans as long as `rays`.
    void RaycastEach(std::span<const Ray> rays, std::span<RaycastHit> hits, std::span<bool> found,
                     bool hitTriggers = false);

    /// Raycast wheels under a registered body, connection points in its object's space and taken
    /// around its current `centerOfMass`. The set goes away with the body; `HasWheels` tells.
    WheelSetHandle AddWheels(Rigidbody& chassis, std::span<const WheelSetup> wheels);
    void RemoveWheels(const WheelSetHandle& wheels);
    bool HasWheels(const WheelSetHandle& wheels) const;
    /// Held until changed; applied at every step.
    void SetWheelControl(const WheelSetHandle& wheels, std::size_t wheel, const WheelControl& control);
    WheelState GetWheelState(const WheelSetHandle& wheels, std::size_t wheel) const;

    /// `onStep(seconds)` runs before every step while `owner` is active in the hierarchy, whether
    /// or not the component is enabled; it is dropped when the component is destroyed.
    void AddStepListener(Component& owner, std::function<void(float)> onStep);
    void RemoveStepListeners(const Component& owner);

    /// Still solid scenery is merged into one Bullet object per square cell of the ground plane, with
    /// corners at `origin` + multiples of `size` m (X, Z); cells along streets keep cars from
    /// touching a block's object until they leave the road. Cells of 200 m from (0, 0) by default.
    void SetSceneryCells(const glm::vec2& origin, float size);

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    /// Colliders read again and placed by the last step's sync: those that joined, changed or moved
    /// (relative to their body, for colliders riding one). Still scenery never counts.
    std::size_t SyncedColliderCount() const;
    /// Dynamic bodies that their transforms place every step, stood in for by kinematic ones in
    /// Bullet while no dynamic body that moves itself is near.
    std::size_t DrivenBodyCount() const;

private:
    bool RaycastSynced(const Ray& ray, RaycastHit& hit, bool hitTriggers);

    friend class Collider;
    friend class Rigidbody;

    struct StepListener {
        Ref<Component> owner;
        std::function<void(float)> onStep;
    };
    struct PendingExit {
        Ref<Collider> stayer;
        Ref<Collider> departed;
    };
    struct StepScratch;

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    Rigidbody* AttachedBody(const Collider& collider) const;
    glm::vec3 GetVelocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const glm::vec3& velocity);
    void AddForce(Rigidbody& body, const glm::vec3& force);

    void DeriveEvents();
    void Dispatch();
    void DeliverPendingExits();

    std::unique_ptr<BulletWorld> m_bullet;
    std::unique_ptr<PhysicsRegistry> m_registry;
    std::vector<StepListener> m_listeners;
    OverlapTracker m_tracker;
    std::vector<PendingExit> m_pendingExits;
    std::unique_ptr<StepScratch> m_scratch; ///< per-step lists, kept to avoid reallocating
};

} // namespace citybus
