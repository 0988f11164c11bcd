#pragma once

#include "platform/Component.h"

namespace citybus {

/// The driving screen's one-press keys and pad buttons: C / Y cycles the camera view, H / X sounds
/// the bus's horn, R / left shoulder puts the bus back on the road, Escape / Start / Back pauses and resumes.
/// Read during the frame, while the presses are latched.
class DrivingKeys : public ComponentOf<DrivingKeys> {
    CITYBUS_COMPONENT(DrivingKeys)
public:
    void Update() override;
};

} // namespace citybus
