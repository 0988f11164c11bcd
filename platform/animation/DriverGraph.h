#pragma once

#include "platform/animation/AnimationGraph.h"

#include <glm/vec3.hpp>

namespace citybus {

/// The bus driver's walk to the door. The trigger "Walking" starts "Walk", which carries the
/// object forward along its own +Z at `walkSpeed` until the trigger "DoorOpen" plays "DoorOpen":
/// a short gesture of `gestureDuration` (the arm child lifts and drops), after which the driver
/// stands in "Idle". States: "Idle", "Walk", "DoorOpen".
class DriverGraph : public AnimationGraph {
public:
    static constexpr std::string_view kWalking = "Walking";
    static constexpr std::string_view kDoorOpen = "DoorOpen";

    float walkSpeed = 1.4f;       ///< m/s of root motion while walking
    float gestureDuration = 1.0f; ///< s of the door gesture
    std::string armPath;          ///< the child lifted by the gesture; empty for none
    glm::vec3 armAxis{1, 0, 0};   ///< in the arm's own space
    float gestureAngle = -70.0f;  ///< degrees about `armAxis` at the top of the gesture
    LimbSet limbs;                ///< swung while walking (the gesture's arm is left to it)

    std::unique_ptr<AnimationGraph> Clone() const override;
    std::string_view GetName() const override { return "Driver"; }
    void DeclareParameters(Animator& animator) const override;
    std::vector<std::string_view> States() const override { return {"Idle", "Walk", "DoorOpen"}; }
    std::string_view DefaultState() const override { return "Idle"; }
    void Update(Animator& animator, Transform& root, float seconds) override;

private:
    AnimatedPart m_arm;
    AnimatedPart m_limbs[4];
    float m_phase = 0.0f;
};

} // namespace citybus
