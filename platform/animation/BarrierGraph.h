#pragma once

#include "platform/animation/AnimationGraph.h"

#include <glm/vec3.hpp>

namespace citybus {

/// A toll barrier's arm. The trigger "Up" raises it ("Raising", then "Raised") and "Down" lowers
/// it ("Lowering", then "Closed"), each over `moveTime`, turning back from wherever the arm is.
/// The state "TollPlazaVarrier", played for passing traffic, raises the arm, holds it `holdTime`
/// once up, and lowers it again: 5 s in all with the defaults.
class BarrierGraph : public AnimationGraph {
public:
    static constexpr std::string_view kUp = "Up";
    static constexpr std::string_view kDown = "Down";
    static constexpr std::string_view kPassState = "TollPlazaVarrier";

    std::string armPath = "Arm"; ///< the child that turns
    glm::vec3 axis{0, 0, 1};     ///< in the arm's own space; an arm along +X rises about +Z
    float raisedAngle = 85.0f;   ///< degrees about `axis` when up
    float moveTime = 1.0f;       ///< s to go fully up or down
    float holdTime = 3.0f;       ///< s the pass state keeps the arm up

    /// 0 down .. 1 up.
    float Lift() const { return m_lift; }

    std::unique_ptr<AnimationGraph> Clone() const override;
    std::string_view GetName() const override { return "Barrier"; }
    void DeclareParameters(Animator& animator) const override;
    std::vector<std::string_view> States() const override {
        return {"Closed", "Raising", "Raised", "Lowering", kPassState};
    }
    std::string_view DefaultState() const override { return "Closed"; }
    void Update(Animator& animator, Transform& root, float seconds) override;
    void OnPlay(std::string_view state) override;

private:
    AnimatedPart m_arm;
    float m_lift = 0.0f;
    float m_heldFor = 0.0f; // s the pass state has held the arm up
};

} // namespace citybus
