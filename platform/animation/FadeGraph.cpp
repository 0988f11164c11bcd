/*
 * Moves a fade level towards 0 or 1 from a bool, with an optional delay before it rises, and names
 * the state from the level reached. The level is kept apart from the images, so it runs on even
 * when they are not tinted.
 */
#include "platform/animation/FadeGraph.h"

#include "platform/GameObject.h"
#include "platform/animation/Animator.h"
#include "platform/widgets/Image.h"

namespace citybus {

std::unique_ptr<AnimationGraph> FadeGraph::Clone() const {
    auto copy = std::make_unique<FadeGraph>();
    copy->duration = duration;
    copy->tintImages = tintImages;
    copy->outDelay = outDelay;
    return copy;
}

void FadeGraph::DeclareParameters(Animator& animator) const {
    animator.AddParameter(std::string(kIsTrue), AnimatorParameterType::Bool);
}

void FadeGraph::OnPlay(std::string_view state) {
    if (state == "Black") m_level = 1.0f;
    if (state == "Clear") m_level = 0.0f;
}

void FadeGraph::Update(Animator& animator, Transform& root, float seconds) {
    const bool wantOut = animator.GetBool(kIsTrue);
    // Any frame with the bool false restarts the delay from zero.
    m_outFor = wantOut ? m_outFor + seconds : 0.0f;
    // Until the delay has passed the target stays 0. With outDelay 0.5 and 0.25 s frames the timer
    // reads 0.25, 0.5, 0.75, so the rise starts on the third frame.
    const bool fadeOut = wantOut && m_outFor > outDelay;
    m_level = MoveTowards(m_level, fadeOut ? 1.0f : 0.0f, duration > 0.0f ? seconds / duration : 1.0f);
    if (m_level >= 1.0f)
        animator.EnterState("Black");
    else if (m_level <= 0.0f)
        animator.EnterState("Clear");
    else
        animator.EnterState(fadeOut ? "FadeOut" : "FadeIn");

    if (!tintImages) return;
    // Inactive images too, so a fade image switched on later already has the right alpha.
    for (Image* image : root.GetGameObject().GetComponentsInChildren<Image>(true))
        image->color.a = m_level;
}

} // namespace citybus
