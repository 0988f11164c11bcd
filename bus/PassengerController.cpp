/*
 * Moves a passenger through a list of waypoints by an index that trigger contacts change and
 * Update acts on. While inSideBus is set, contacts raise currentWaypoint and WalkIn turns, pulls
 * and animates toward that entry; while outsideBus is set, contacts lower it and WalkOut does the
 * same in reverse. Index 7 ends boarding in a seat, and -1 ends alighting with one step toward a
 * random drop point. WalkIn makes the body kinematic and seating turns the box off, which the way
 * out has to undo.
 */
#include "bus/PassengerController.h"

#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/MathUtil.h"
#include "platform/Random.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <cstddef>
#include <string_view>

namespace citybus {

namespace {

constexpr std::string_view kAniSpeed = "aniSpeed";
constexpr std::string_view kWayPointTag = "wayPoint";
constexpr float kStand = 0.0f;
constexpr float kStroll = 0.3f;
constexpr float kBrisk = 0.6f;
constexpr float kSit = 1.0f;
constexpr int kDropTargets = 3; // only the first three drop targets are ever chosen

} // namespace

const InvokeTable& PassengerController::Invokables() const {
    static const InvokeTable table{
        InvokableOf<PassengerController>::Of("IdleAnimation", &PassengerController::IdleAnimation)};
    return table;
}

void PassengerController::RemapReferences(const ReferenceMap& map) { anim.Remap(map); }

void PassengerController::OnEnable() { SetAniSpeed(kStand); }

void PassengerController::Start() {
    dropPoints.clear();
    // Face writes this pitch and roll back each time, so they must be read before the first walk.
    initRotation = GetTransform().GetEulerAngles();
    SetAniSpeed(kStand);
}

void PassengerController::Update() {
    const float frameTime = GetApp().GetTime().GetDeltaTime();
    if (inSideBus) WalkIn(frameTime);
    if (outsideBus) WalkOut(frameTime);
    // Stops once below 0. A count sets it back to 1, so boarding contacts need 0.5 s between them:
    // four frames of 0.125 s bring 1.0 down to 0.5, and the next contact counts.
    if (deley >= 0.0f) deley -= frameTime;
}

void PassengerController::WalkIn(float frameTime) {
    const std::int32_t i = currentWaypoint;
    const auto n = static_cast<std::int32_t>(wayPoints.size());
    if (i >= 0 && i < n) {
        const Transform& target = *wayPoints[static_cast<std::size_t>(i)];
        Face(target);
        switch (i) {
        case 0: return; // the walk itself carries the passenger into waypoint 0
        case 1: {
            SetAniSpeed(kBrisk);
            // Inside the bus the passenger passes through the body and is placed by hand.
            Rigidbody* body = Body();
            // These three settings last until the drop step in WalkOut reverses them.
            body->useGravity = false;
            body->isKinematic = true;
            Box()->isTrigger = true;
            break;
        }
        case 2: SetAniSpeed(kStroll); break;
        case 3: SetAniSpeed(kBrisk); break;
        default: SetAniSpeed(kStroll); break;
        }
        PullToward(target, speed, frameTime);
    } else if (i == kSeated) {
        // Reached when the list holds at most seven entries, since index 7 of a longer one is
        // walked to as a waypoint.
        inSideBus = false;
        Box()->SetEnabled(false);
        SetAniSpeed(kSit);
    } else if (i >= n) {
        SetAniSpeed(kStand);
    }
    // Below 0 the walk out owns the index.
}

void PassengerController::WalkOut(float frameTime) {
    const std::int32_t i = currentWaypoint;
    if (i >= 0) {
        // An index past the list, such as the seated 7, waits here without moving until it is
        // lowered into range.
        if (static_cast<std::size_t>(i) >= wayPoints.size()) return;
        const Transform& target = *wayPoints[static_cast<std::size_t>(i)];
        // Seating disabled the box, and without it no waypoint contact could lower the index.
        Box()->SetEnabled(true);
        Face(target);
        SetAniSpeed(kStroll);
        PullToward(target, kOutwardPull, frameTime);
    } else if (i == kHeadForDrop) {
        const int r = GetApp().GetRandom().Range(0, kDropTargets);
        if (static_cast<std::size_t>(r) < dropPoints.size() && dropPoints[static_cast<std::size_t>(r)]) {
            const Transform& target = *dropPoints[static_cast<std::size_t>(r)];
            Face(target);
            SetAniSpeed(kStroll);
            Rigidbody* body = Body();
            body->useGravity = true;
            body->isKinematic = false;
            Box()->isTrigger = false;
            PullToward(target, speed, frameTime);
        }
        // Moving to -2 and clearing outsideBus makes this branch run once, so a single target is
        // drawn and a single idle call queued.
        currentWaypoint = kDone;
        Invoke(&PassengerController::IdleAnimation, kIdleDelay);
        outsideBus = false;
    }
}

void PassengerController::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(kWayPointTag)) return;
    if (deley <= kCountFrom && inSideBus) {
        deley = 1.0f;
        ++currentWaypoint;
    }
    // No timer on the way out: every contact counts, several in one step included.
    if (outsideBus) --currentWaypoint;
}

void PassengerController::MovementTowardbus(const std::vector<Ref<Transform>>& points) {
    // currentWaypoint is left alone, so the walk starts at whatever index it holds.
    wayPoints = points;
    inSideBus = true;
    SetAniSpeed(kStroll);
}

void PassengerController::MovementOutwardFromBus(const std::vector<Ref<Transform>>& sideObject) {
    Box()->SetEnabled(true);
    dropPoints.insert(dropPoints.end(), sideObject.begin(), sideObject.end());
    outsideBus = true;
    SetAniSpeed(kStroll);
}

void PassengerController::IdleAnimation() { SetAniSpeed(kStand); }

void PassengerController::SetAniSpeed(float value) {
    if (Animator* animator = anim.Get()) animator->SetFloat(kAniSpeed, value);
}

void PassengerController::Face(const Transform& target) {
    Transform& transform = GetTransform();
    transform.LookAt(target.GetPosition());
    initRotation.y = transform.GetEulerAngles().y;
    transform.SetEulerAngles(initRotation);
}

void PassengerController::PullToward(const Transform& target, float rate, float frameTime) {
    Transform& transform = GetTransform();
    // At rate 0.1 and a 0.02 s frame the step is 0.002 of the gap, 2 cm of 10 m; at 1.5 it is 30
    // cm.
    transform.SetPosition(LerpClamped(transform.GetPosition(), target.GetPosition(), frameTime * rate));
}

Rigidbody* PassengerController::Body() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    CITYBUS_ASSERT(body, "PassengerController: the passenger carries no Rigidbody");
    return body;
}

BoxCollider* PassengerController::Box() const {
    BoxCollider* box = GetComponent<BoxCollider>();
    CITYBUS_ASSERT(box, "PassengerController: the passenger carries no BoxCollider");
    return box;
}

} // namespace citybus
