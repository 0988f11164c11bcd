/*
 * Drives a door from one bool: Update moves m_openness towards the wanted end, names the state
 * from the result, then swings and slides the door by the same eased amount. The state is an
 * output here; only OnPlay lets a state set the openness.
 */
#include "platform/animation/DoorGraph.h"

#include "platform/animation/Animator.h"

#include <glm/geometric.hpp>

namespace citybus {

std::unique_ptr<AnimationGraph> DoorGraph::Clone() const {
    auto copy = std::make_unique<DoorGraph>();
    copy->doorPath = doorPath;
    copy->hingeAxis = hingeAxis;
    copy->openAngle = openAngle;
    copy->slide = slide;
    copy->duration = duration;
    copy->m_door = m_door.ForClone();
    return copy;
}

void DoorGraph::DeclareParameters(Animator& animator) const {
    animator.AddParameter(std::string(kIsDoor), AnimatorParameterType::Bool);
}

// Other state names leave the openness alone, so playing "Opening" does not move the door.
void DoorGraph::OnPlay(std::string_view state) {
    if (state == "Open") m_openness = 1.0f;
    if (state == "Closed") m_openness = 0.0f;
}

void DoorGraph::Update(Animator& animator, Transform& root, float seconds) {
    // The pose the scene built is the closed pose.
    Transform* door = BindPart(animator, root, doorPath, m_door);
    const bool open = animator.GetBool(kIsDoor);
    const float rate = duration > 0.0f ? seconds / duration : 1.0f;
    m_openness = MoveTowards(m_openness, open ? 1.0f : 0.0f, rate);
    // Tested after the move: a closed door told to open, with duration 1 and a 0.25 s frame,
    // reaches 0.25 and is "Opening" at once.
    if (m_openness >= 1.0f)
        animator.EnterState("Open");
    else if (m_openness <= 0.0f)
        animator.EnterState("Closed");
    else
        animator.EnterState(open ? "Opening" : "Closing");

    // Checked only now, so the states still run when the door child is not found.
    if (!door) return;
    const float t = Ease(m_openness);
    const glm::vec3 axis = glm::length(hingeAxis) > 0.0f ? glm::normalize(hingeAxis) : glm::vec3(0, 1, 0);
    door->SetLocalRotation(m_door.restRotation * glm::angleAxis(glm::radians(openAngle * t), axis));
    door->SetLocalPosition(m_door.restPosition + slide * t);
}

} // namespace citybus
