/*
 * Turns one float into a state, a forward speed and a limb pose. Update reads the float anew each
 * frame, so no trigger or earlier state affects the choice.
 */
#include "platform/animation/WalkerGraph.h"

#include "platform/animation/Animator.h"

namespace citybus {

namespace {
constexpr float kBriskAniSpeed = 0.6f; // the "aniSpeed" that walks at `walkSpeed`
} // namespace

float WalkerGraph::RootSpeed(float aniSpeed) const {
    // The same inclusive limits as in Update, so the speed is zero in "Idle" and "Sit"; change
    // them together.
    if (aniSpeed <= kStandBelow || aniSpeed >= kSitFrom) return 0.0f;
    // Linear in aniSpeed, with no cap at the brisk pace: 0.9 gives 1.4 × 0.9 / 0.6 = 2.1 m/s.
    return walkSpeed * aniSpeed / kBriskAniSpeed;
}

std::unique_ptr<AnimationGraph> WalkerGraph::Clone() const {
    auto copy = std::make_unique<WalkerGraph>();
    copy->walkSpeed = walkSpeed;
    copy->limbs = limbs;
    for (int i = 0; i < 4; ++i)
        copy->m_limbs[i] = m_limbs[i].ForClone();
    return copy;
}

void WalkerGraph::DeclareParameters(Animator& animator) const {
    animator.AddParameter(std::string(kAniSpeed), AnimatorParameterType::Float);
}

void WalkerGraph::Update(Animator& animator, Transform& root, float seconds) {
    const float aniSpeed = animator.GetFloat(kAniSpeed);
    if (aniSpeed <= kStandBelow)
        animator.EnterState("Idle");
    else if (aniSpeed >= kSitFrom)
        animator.EnterState("Sit");
    else
        animator.EnterState("Walk");
    const float speed = RootSpeed(aniSpeed);
    if (speed > 0.0f) root.SetPosition(root.GetPosition() + root.Forward() * (speed * seconds));
    // Takes the same speed as the root motion, so the limb swing and the distance covered share
    // one source.
    PoseLimbs(animator, root, limbs, m_limbs, m_phase, speed, seconds, aniSpeed >= kSitFrom);
}

} // namespace citybus
