#pragma once

#include "platform/animation/AnimationGraph.h"

#include <glm/vec3.hpp>

namespace citybus {

/// A door that opens while the bool "IsDoor" is true: the door child swings about a hinge axis
/// and/or slides, over `duration` either way, and turns back from wherever it is when "IsDoor"
/// flips mid-way. States: "Closed", "Opening", "Open", "Closing"; playing "Open" or "Closed" jumps
/// to that pose, and "IsDoor" moves the door on from there.
class DoorGraph : public AnimationGraph {
public:
    static constexpr std::string_view kIsDoor = "IsDoor";

    std::string doorPath = "Door"; ///< the child that moves, relative to the animated object
    glm::vec3 hingeAxis{0, 1, 0};  ///< in the door's own space
    float openAngle = 90.0f;       ///< degrees about `hingeAxis` when fully open
    glm::vec3 slide{0.0f};         ///< m in the door's parent space when fully open
    float duration = 1.0f;         ///< s to open or to close fully

    /// 0 closed .. 1 open.
    float Openness() const { return m_openness; }

    std::unique_ptr<AnimationGraph> Clone() const override;
    std::string_view GetName() const override { return "Door"; }
    void DeclareParameters(Animator& animator) const override;
    std::vector<std::string_view> States() const override { return {"Closed", "Opening", "Open", "Closing"}; }
    std::string_view DefaultState() const override { return "Closed"; }
    void Update(Animator& animator, Transform& root, float seconds) override;
    void OnPlay(std::string_view state) override;

private:
    AnimatedPart m_door;
    float m_openness = 0.0f;
};

} // namespace citybus
