#pragma once

#include "platform/Pose.h"
#include "platform/RaycastWheel.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

namespace citybus {

/// The Bullet dynamics world behind a scene's `PhysicsWorld`: collision objects in slots, one
/// exact step at a time, the touching pairs after it, rays, and raycast wheel sets. The header
/// names no Bullet type, so the engine layer above it stays free of the library.
class BulletWorld {
public:
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    /// A slot and its generation; a stale id is refused, never aliased.
    struct Id {
        std::uint32_t index = kNoIndex;
        std::uint32_t generation = 0;
        bool IsValid() const { return index != kNoIndex; }
        bool operator==(const Id&) const = default;
    };

    enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

    struct ObjectSettings {
        Motion motion = Motion::Static;
        bool trigger = false;   ///< reports touches, stops nothing
        bool meetsStill = true; ///< false: never meets a static object (a sensor for moving ones)
        float mass = 0.0f;      ///< kg, dynamic objects only
        bool gravity = true;
        float linearDamping = 0.0f;    ///< 0..1 per second
        float angularDamping = 0.0f;   ///< 0..1 per second
        glm::vec3 linearFactor{1.0f};  ///< 0 on a world axis freezes motion along it
        glm::vec3 angularFactor{1.0f}; ///< 0 on a world axis freezes turning about it
        std::uint32_t owner = 0;       ///< 0 is static scenery; objects with the same owner never meet
        std::uint32_t user = 0;        ///< handed back with touches and ray hits
        bool operator==(const ObjectSettings&) const = default;
    };

    /// A box in the object's frame.
    struct Box {
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 halfExtents{0.5f}; ///< m
        bool operator==(const Box&) const = default;
    };

    /// A contact point with the shapes overlapping or just touching.
    struct Touch {
        std::uint32_t userA = 0;
        std::uint32_t userB = 0;
        int childA = 0; ///< index into A's boxes
        int childB = 0;
        glm::vec3 pointOnB{0.0f};  ///< m, world space
        glm::vec3 normalOnB{0.0f}; ///< unit, from B toward A
        float distance = 0.0f;     ///< m, negative while overlapping
    };

    struct RayHit {
        std::uint32_t user = 0;
        int child = 0;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };

    explicit BulletWorld(const glm::vec3& gravity);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld();

    Id CreateObject(const ObjectSettings& settings, std::span<const Box> boxes, const Pose& pose);
    /// Also removes the wheel sets carried by the object.
    void DestroyObject(Id id);
    /// New settings and shapes; the object leaves and rejoins the world so pairing follows them.
    /// Changing between kinematic and dynamic clears the velocity.
    void RebuildObject(Id id, const ObjectSettings& settings, std::span<const Box> boxes);
    bool IsAlive(Id id) const;
    /// A dynamic body placed by its transform every step, with no velocity, force or gravity of its
    /// own, moves the same as a kinematic one, which costs Bullet far less: no integration, no solver
    /// island, one box update a step, no pairs with still scenery. Driven, it meets dynamic bodies
    /// as an immovable one, so the caller drives it only while none is near. Returns whether the
    /// body is driven now: never one with motion of its own, gravity, wheels, or that is not dynamic.
    bool SetDriven(Id id, bool driven);
    bool IsDriven(Id id) const;
    /// A kinematic trigger the caller knows to be out of reach of everything it could meet (a
    /// sensor riding a body with no other body near) is dormant: it pairs with nothing and its
    /// broadphase box is not moved with it, so placing it costs no box update, and its pose is
    /// handed to Bullet only when read back. A ray that may hit triggers boxes it first. Waking
    /// boxes it where it stands and pairs it again. Other objects are never dormant.
    void SetDormant(Id id, bool dormant);
    bool IsDormant(Id id) const;

    /// Places an object: static scenery and teleports keep no motion from it; a kinematic object's
    /// velocity for the next step is derived from where it was.
    void SetPose(Id id, const Pose& pose);
    /// A static object's is the pose it was given, exactly: nothing moves it.
    Pose GetPose(Id id) const;
    /// False while a body still stands exactly where it was created or last placed: the step left
    /// it be, and reading its pose back would only round it.
    bool MovedSincePlaced(Id id) const;
    glm::vec3 GetLinearVelocity(Id id) const;
    void SetLinearVelocity(Id id, const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity(Id id) const;
    void SetAngularVelocity(Id id, const glm::vec3& velocity);
    void ApplyCentralForce(Id id, const glm::vec3& force);

    /// One step of exactly `seconds`: wheel sets first, then the solver.
    void Step(float seconds);
    /// Appends every contact point at a distance of zero or less, in the dispatcher's order.
    void CollectTouches(std::vector<Touch>& out) const;
    /// The nearest solid hit (and trigger, when asked) along the ray.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, bool hitTriggers,
                 RayHit& hit) const;

    Id CreateWheelSet(Id chassis, std::span<const WheelSetup> wheels);
    void DestroyWheelSet(Id id);
    bool IsWheelSetAlive(Id id) const;
    void SetWheelControl(Id id, std::size_t wheel, const WheelControl& control);
    WheelState GetWheelState(Id id, std::size_t wheel) const;

    /// Still solid boxes share one object per cell of the ground plane (X, Z); the cells' corners sit
    /// at `origin` + multiples of `size`. Boxes already placed move to the new cells.
    void SetCells(const glm::vec2& origin, float size);

    std::size_t ObjectCount() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace citybus
