#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

namespace citybus {

class WheelClock;

/// A scenery vehicle's wheel: turns about its own x axis by a fixed amount every frame, unless the
/// game manager has frozen time. The turn is counted, not made, each frame (the scene's
/// `WheelClock` counts the frames); the wheel's transform shows it once something reads it through
/// `wheelrotate`, as the clock does before every drawn frame.
class WheelRotation : public ComponentOf<WheelRotation> {
    CITYBUS_COMPONENT(WheelRotation)
public:
    static constexpr float kDegreesPerSpeed = 500.0f;
    static constexpr float kFrozenTimeScale = 0.000001f; ///< the game manager's `ZeroTime`

    // Run-time state: the editor value is replaced when the component starts.
    float speed = 0.0f; ///< s, the frame time of the frame the wheel started in

    unsigned FramePhases() const override { return 0; } ///< the clock counts its frames
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Frames this wheel has turned since it started.
    std::int64_t Turns() const;
    /// Puts the wheel's rotation where its turns have brought it.
    void wheelrotate();

private:
    WheelClock* m_clock = nullptr;            // set when the wheel starts
    std::int64_t m_banked = 0;                // turning frames while enabled before the last disable
    std::int64_t m_enabledAt = 0;             // the clock's count when last enabled
    bool m_counting = false;                  // started and enabled: the clock's frames are its turns
    std::int64_t m_shown = 0;                 // turns the transform shows
    glm::quat m_rest{1.0f, 0.0f, 0.0f, 0.0f}; // the local rotation before the first turn
};

} // namespace citybus
