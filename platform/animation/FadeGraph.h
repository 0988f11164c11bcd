#pragma once

#include "platform/animation/AnimationGraph.h"

namespace citybus {

/// A screen fade: while the bool "isTrue" is true the level rises to 1 (faded out, black), while
/// it is false it falls to 0 (clear), over `duration` either way. The level is the alpha of every
/// Image on the object and below it, and `Level()` for a renderer that draws the fade itself.
/// States: "Clear", "FadeOut", "Black", "FadeIn"; playing "Black" or "Clear" jumps there.
class FadeGraph : public AnimationGraph {
public:
    static constexpr std::string_view kIsTrue = "isTrue";

    float duration = 1.0f;  ///< s for a full fade either way
    float outDelay = 0.0f;  ///< s "isTrue" holds before the level starts rising: a short dip at the end
    bool tintImages = true; ///< write the level into the alpha of the Images

    /// 0 clear .. 1 black.
    float Level() const { return m_level; }

    std::unique_ptr<AnimationGraph> Clone() const override;
    std::string_view GetName() const override { return "Fade"; }
    void DeclareParameters(Animator& animator) const override;
    std::vector<std::string_view> States() const override { return {"Clear", "FadeOut", "Black", "FadeIn"}; }
    std::string_view DefaultState() const override { return "Clear"; }
    void Update(Animator& animator, Transform& root, float seconds) override;
    void OnPlay(std::string_view state) override;

private:
    float m_level = 0.0f;
    float m_outFor = 0.0f; ///< s since "isTrue" went true
};

} // namespace citybus
