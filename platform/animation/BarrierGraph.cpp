/*
 * Moves one arm between down and up from triggers, and runs a timed up-hold-down pass as a state
 * of its own. Update turns triggers into states, lets the state drive m_lift between 0 and 1, then
 * poses the arm from m_lift alone. Because every state shares m_lift, a change of state midway
 * carries on from the arm's present height.
 */
#include "platform/animation/BarrierGraph.h"

#include "platform/animation/Animator.h"

#include <glm/geometric.hpp>

namespace citybus {

// The copy takes the settings and the part's ForClone, but its lift and hold timer start at zero.
std::unique_ptr<AnimationGraph> BarrierGraph::Clone() const {
    auto copy = std::make_unique<BarrierGraph>();
    copy->armPath = armPath;
    copy->axis = axis;
    copy->raisedAngle = raisedAngle;
    copy->moveTime = moveTime;
    copy->holdTime = holdTime;
    copy->m_arm = m_arm.ForClone();
    return copy;
}

void BarrierGraph::DeclareParameters(Animator& animator) const {
    animator.AddParameter(std::string(kUp), AnimatorParameterType::Trigger);
    animator.AddParameter(std::string(kDown), AnimatorParameterType::Trigger);
}

void BarrierGraph::OnPlay(std::string_view state) {
    if (state == "Raised") m_lift = 1.0f;
    if (state == "Closed") m_lift = 0.0f;
    // Reset for whichever state is played, so a pass played again gets its full hold.
    m_heldFor = 0.0f;
}

void BarrierGraph::Update(Animator& animator, Transform& root, float seconds) {
    // Both in one frame: down wins, the safe side for traffic.
    const bool up = animator.ConsumeTrigger(kUp);
    // Both triggers are read before the branch, so the losing one is not left to act in a later
    // frame.
    const bool down = animator.ConsumeTrigger(kDown);
    if (down) {
        if (!animator.IsInState("Closed")) animator.EnterState("Lowering");
    } else if (up) {
        if (!animator.IsInState("Raised")) animator.EnterState("Raising");
    }

    // A zero or negative moveTime finishes the travel in one frame instead of dividing by it.
    const float step = moveTime > 0.0f ? seconds / moveTime : 1.0f;
    if (animator.IsInState("Raising") || animator.IsInState("Raised")) {
        m_lift = MoveTowards(m_lift, 1.0f, step);
        if (m_lift >= 1.0f) animator.EnterState("Raised");
    } else if (animator.IsInState("Lowering") || animator.IsInState("Closed")) {
        m_lift = MoveTowards(m_lift, 0.0f, step);
        if (m_lift <= 0.0f) animator.EnterState("Closed");
    } else if (animator.IsInState(kPassState)) {
        // With the defaults and 0.5 s frames: two frames rise, six fill the 3 s hold, two lower, 5
        // s in all. m_heldFor stays at holdTime or above while lowering, which keeps this branch
        // from raising the arm again.
        if (m_heldFor < holdTime) {
            // Up first; the hold counts only once the arm is fully up.
            if (m_lift >= 1.0f) m_heldFor += seconds;
            m_lift = MoveTowards(m_lift, 1.0f, step);
        } else {
            m_lift = MoveTowards(m_lift, 0.0f, step);
            if (m_lift <= 0.0f) animator.EnterState("Closed");
        }
    }

    Transform* arm = BindPart(animator, root, armPath, m_arm);
    if (!arm) return;
    // Normalizing a zero vector would give NaNs, so a zero axis falls back to +Z.
    const glm::vec3 turn = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 0, 1);
    // Built from the rest rotation each frame, so turns never add up.
    arm->SetLocalRotation(m_arm.restRotation *
                          glm::angleAxis(glm::radians(raisedAngle * Ease(m_lift)), turn));
}

} // namespace citybus
