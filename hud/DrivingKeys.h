#pragma once

#include "platform/Component.h"

namespace citybus {

/// The driving screen's keys and pad buttons: C / Y cycles the camera view, H / X sounds the bus's
/// horn while held (a tap gives a short blast), R / left shoulder puts the bus back on the road,
/// Escape / Start / Back pauses and resumes.
/// Read during the frame, while the presses are latched.
class DrivingKeys : public ComponentOf<DrivingKeys> {
    CITYBUS_COMPONENT(DrivingKeys)
public:
    /// A tap still sounds like a horn, not a click.
    static constexpr float kShortestHorn = 0.25f; ///< s of real time

    void Update() override;

private:
    void SoundHorn(GameObject& bus, bool pressed, bool held);

    bool m_horning = false;  ///< this component started the horn and has not stopped it
    float m_hornLeft = 0.0f; ///< s of the shortest blast still to sound
};

} // namespace citybus
