/*
 * Gives animation graphs their common tools: looking up children by path, binding parts with their
 * rest pose, swinging limbs and easing values. Limb rotations are built from the stored rest pose
 * on each call, not from the previous frame, so errors do not add up.
 */
#include "platform/animation/AnimationGraph.h"

#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace citybus {

bool AnimationGraph::HasState(std::string_view state) const {
    const std::vector<std::string_view> states = States();
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Takes one name per round: "Hip/Knee" looks for Hip among the root's children, then Knee among
// Hip's. The first child with a matching name is followed, without trying later siblings of the
// same name.
Transform* AnimationGraph::FindChild(Transform& root, std::string_view path) {
    Transform* current = &root;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Transform* next = nullptr;
        for (Transform* child : current->Children()) {
            if (child->GetGameObject().GetName() == name) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return current;
}

AnimatedPart AnimatedPart::ForClone() const {
    AnimatedPart copy = *this;
    // hasRest stays set, so BindPart finds the clone's own child without taking its current pose
    // as the rest pose.
    copy.transform = nullptr;
    return copy;
}

Transform* AnimationGraph::BindPart(Animator& animator, Transform& root, const std::string& path,
                                    AnimatedPart& part) {
    if (Transform* bound = part.transform.Get()) return bound;
    Transform* found = FindChild(root, path);
    part.transform = found;
    if (!found) {
        if (!m_reportedMissing)
            animator.GetLog().Error("Animator on " + root.GetGameObject().Path() + ": " +
                                    std::string(GetName()) + " graph has no child \"" + path + "\"");
        // One flag serves the whole graph, so only the first missing part is logged.
        m_reportedMissing = true;
        return nullptr;
    }
    if (!part.hasRest) {
        part.restPosition = found->GetLocalPosition();
        part.restRotation = found->GetLocalRotation();
        part.hasRest = true;
    }
    return found;
}

void AnimationGraph::PoseLimbs(Animator& animator, Transform& root, const LimbSet& limbs,
                               AnimatedPart (&parts)[4], float& phase, float speed, float seconds,
                               bool seated) {
    if (limbs.Empty()) return;
    constexpr float kTwoPi = 6.28318531f;
    // At 0.7 m/s with a 1.4 m stride, one second adds half a cycle. A stride length of 0 skips the
    // division and leaves the phase alone.
    if (limbs.strideLength > 0.0f)
        phase = std::fmod(phase + kTwoPi * speed * seconds / limbs.strideLength, kTwoPi);
    // Standing still the limbs settle back; a stroll swings less than a stride.
    const float reach = std::min(1.0f, speed / 1.4f);
    const float swing = glm::radians(limbs.swingDegrees) * reach * std::sin(phase);
    const std::string* paths[4] = {&limbs.legLeft, &limbs.legRight, &limbs.armLeft, &limbs.armRight};
    // Each arm swings against the leg on its own side, at 0.8 of its angle: 28 degrees for a leg
    // gives 22.4 for an arm.
    const float angles[4] = {swing, -swing, -swing * 0.8f, swing * 0.8f};
    for (int i = 0; i < 4; ++i) {
        if (paths[i]->empty()) continue;
        Transform* limb = BindPart(animator, root, *paths[i], parts[i]);
        if (!limb) continue;
        const float angle =
            seated ? glm::radians(i < 2 ? limbs.seatedLegDegrees : limbs.seatedArmDegrees) : angles[i];
        limb->SetLocalRotation(parts[i].restRotation * glm::angleAxis(angle, glm::vec3(1, 0, 0)));
    }
}

// Lands exactly on the target instead of passing it: 0.9 towards 1 by 0.3 gives 1. The step must
// not be negative.
float AnimationGraph::MoveTowards(float current, float target, float maxStep) {
    if (current < target) return std::min(current + maxStep, target);
    return std::max(current - maxStep, target);
}

// Input outside 0..1 is clamped; 0.25 gives 0.0625 * 2.5 = 0.156.
float AnimationGraph::Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace citybus
