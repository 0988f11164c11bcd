#pragma once

#include "platform/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace citybus {

/// A scenery vehicle's wheel: turns about its own x axis by a fixed amount every frame, unless the
/// game manager has frozen time.
class WheelRotation : public ComponentOf<WheelRotation> {
    CITYBUS_COMPONENT(WheelRotation)
public:
    static constexpr float kDegreesPerSpeed = 500.0f;
    static constexpr float kFrozenTimeScale = 0.000001f; ///< the game manager's `ZeroTime`

    // Run-time state: the editor value is replaced when the component starts.
    float speed = 0.0f; ///< s, the frame time of the frame the wheel started in

    unsigned FramePhases() const override { return kUpdatePhase; }
    void Start() override;
    void Update() override;

    void wheelrotate();

private:
    // The turn of one frame, worked out again only when `speed` changes.
    float m_turnSpeed = 0.0f;
    glm::quat m_turn{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace citybus
