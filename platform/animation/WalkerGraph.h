#pragma once

#include "platform/animation/AnimationGraph.h"

namespace citybus {

/// A passenger's walk, driven by the float "aniSpeed": 0 stands ("Idle"), values between walk
/// ("Walk"), 1 is seated ("Sit"). Walking carries the object forward along its own +Z (root
/// motion) at `walkSpeed` × aniSpeed / 0.6, so 0.6 is a brisk 1.4 m/s and 0.3 a stroll of
/// 0.7 m/s; the body really moves into the trigger volumes ahead of it.
class WalkerGraph : public AnimationGraph {
public:
    static constexpr std::string_view kAniSpeed = "aniSpeed";
    static constexpr float kStandBelow = 0.05f; ///< aniSpeed at or below this stands
    static constexpr float kSitFrom = 0.95f;    ///< aniSpeed at or above this sits

    float walkSpeed = 1.4f; ///< m/s of root motion at aniSpeed 0.6
    LimbSet limbs;          ///< swung with the walk, folded in "Sit"

    /// m/s of root motion for an "aniSpeed" value.
    float RootSpeed(float aniSpeed) const;

    std::unique_ptr<AnimationGraph> Clone() const override;
    std::string_view GetName() const override { return "Walker"; }
    void DeclareParameters(Animator& animator) const override;
    std::vector<std::string_view> States() const override { return {"Idle", "Walk", "Sit"}; }
    std::string_view DefaultState() const override { return "Idle"; }
    void Update(Animator& animator, Transform& root, float seconds) override;

private:
    AnimatedPart m_limbs[4];
    float m_phase = 0.0f;
};

} // namespace citybus
