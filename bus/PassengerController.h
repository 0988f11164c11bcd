#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class Animator;
class BoxCollider;
class Rigidbody;

/// One passenger's walk: along the bus's boarding waypoints into the bus, seated, back out along
/// them in reverse, then toward a drop target. The walk advances one waypoint per "wayPoint"
/// trigger contact; the animation's root motion does the walking, each frame only turns the
/// passenger to its target and pulls it a little closer. The bus stop decides when to walk.
class PassengerController : public ComponentOf<PassengerController> {
    CITYBUS_COMPONENT(PassengerController)
public:
    static constexpr std::int32_t kSeated = 7;       ///< the index the stop writes once seated
    static constexpr std::int32_t kHeadForDrop = -1; ///< past waypoint 0 on the way out
    static constexpr std::int32_t kDone = -2;        ///< sent toward a drop target
    static constexpr float kCountFrom = 0.5f;        ///< s; `deley` at or below this counts a waypoint
    static constexpr float kOutwardPull = 1.5f;      ///< 1/s, pull rate on the way out
    static constexpr float kIdleDelay = 3.0f;        ///< s from the drop-target step to standing

    // Scene contract: the passenger also carries a Rigidbody and a BoxCollider.
    Ref<Animator> anim; ///< the walk; float "aniSpeed"
    float speed = 0.1f; ///< 1/s, pull rate while boarding and toward the drop target

    // Run-time state; the stop writes `currentWaypoint` (4, 5, 7 and 0).
    bool inSideBus = false;                 ///< the boarding walk is active
    bool outsideBus = false;                ///< the alighting walk is active
    std::int32_t currentWaypoint = 0;       ///< the waypoint walked to, or one of the constants above
    std::vector<Ref<Transform>> wayPoints;  ///< the bus's boarding waypoints, copied at boarding
    std::vector<Ref<Transform>> dropPoints; ///< appended at every alighting, never cleared
    float deley = 1.0f;                     ///< s; back to 1 whenever a boarding waypoint counts
    glm::vec3 initRotation{0.0f};           ///< Euler degrees at start; y follows the heading

    const InvokeTable& Invokables() const override;
    void RemapReferences(const ReferenceMap& map) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void MovementTowardbus(const std::vector<Ref<Transform>>& points);
    void MovementOutwardFromBus(const std::vector<Ref<Transform>>& sideObject);
    void IdleAnimation();

private:
    void WalkIn(float frameTime);
    void WalkOut(float frameTime);
    void SetAniSpeed(float value);
    /// Turns about the vertical only, keeping the pitch and roll it started with.
    void Face(const Transform& target);
    /// A fraction of the remaining distance, frame time × `rate`, clamped to 1.
    void PullToward(const Transform& target, float rate, float frameTime);
    Rigidbody* Body() const;
    BoxCollider* Box() const;
};

} // namespace citybus
