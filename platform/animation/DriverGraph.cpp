/*
 * Walks an object forward and plays a timed arm gesture, both started by triggers. Update picks
 * the state first, then moves the root, swings the limbs and finally poses the gesture arm, so
 * each step sees the state chosen in the same frame.
 */
#include "platform/animation/DriverGraph.h"

#include "platform/animation/Animator.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

std::unique_ptr<AnimationGraph> DriverGraph::Clone() const {
    auto copy = std::make_unique<DriverGraph>();
    copy->walkSpeed = walkSpeed;
    copy->gestureDuration = gestureDuration;
    copy->armPath = armPath;
    copy->armAxis = armAxis;
    copy->gestureAngle = gestureAngle;
    copy->m_arm = m_arm.ForClone();
    copy->limbs = limbs;
    for (int i = 0; i < 4; ++i)
        copy->m_limbs[i] = m_limbs[i].ForClone();
    // m_phase is not copied, so the clone's limb swing starts from zero.
    return copy;
}

void DriverGraph::DeclareParameters(Animator& animator) const {
    animator.AddParameter(std::string(kWalking), AnimatorParameterType::Trigger);
    animator.AddParameter(std::string(kDoorOpen), AnimatorParameterType::Trigger);
}

void DriverGraph::Update(Animator& animator, Transform& root, float seconds) {
    // "DoorOpen" wins when both arrive in one frame: the driver is at the door.
    const bool walking = animator.ConsumeTrigger(kWalking);
    if (animator.ConsumeTrigger(kDoorOpen))
        animator.Play("DoorOpen");
    else if (walking)
        animator.EnterState("Walk");

    const bool walk = animator.IsInState("Walk");
    if (walk) root.SetPosition(root.GetPosition() + root.Forward() * (walkSpeed * seconds));
    // Called in every state; outside "Walk" the speed passed is 0.
    PoseLimbs(animator, root, limbs, m_limbs, m_phase, walk ? walkSpeed : 0.0f, seconds, false);

    float lift = 0.0f; // 0..1 of the gesture's angle
    if (animator.IsInState("DoorOpen")) {
        const float t = gestureDuration > 0.0f ? animator.GetStateTime() / gestureDuration : 1.0f;
        // On the ending frame lift stays 0, so the arm is back at rest as "Idle" begins.
        if (t >= 1.0f)
            animator.EnterState("Idle");
        else
            lift = std::sin(t * 3.14159265f);
    }

    if (armPath.empty()) return;
    Transform* arm = BindPart(animator, root, armPath, m_arm);
    if (!arm) return;
    const glm::vec3 axis = glm::length(armAxis) > 0.0f ? glm::normalize(armAxis) : glm::vec3(1, 0, 0);
    // Written in every state, so a walk that interrupts the gesture puts the arm back at rest, and
    // any other rotation given to this arm is overwritten.
    arm->SetLocalRotation(m_arm.restRotation * glm::angleAxis(glm::radians(gestureAngle * lift), axis));
}

} // namespace citybus
