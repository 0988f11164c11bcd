#pragma once

#include "platform/Component.h"

namespace citybus {

/// Turns its object slowly about +Y, so a bus on show is seen from every side.
class ShowcaseSpin : public ComponentOf<ShowcaseSpin> {
    CITYBUS_COMPONENT(ShowcaseSpin)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }
    // Scene wiring.
    float degreesPerSecond = 12.0f; ///< of real time, so a paused game still turns the bus

    void Update() override;
};

} // namespace citybus
