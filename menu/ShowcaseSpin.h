#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace citybus {

/// Turns its object slowly about +Y, so a bus on show is seen from every side.
class ShowcaseSpin : public ComponentOf<ShowcaseSpin> {
    CITYBUS_COMPONENT(ShowcaseSpin)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }
    // Scene wiring.
    float degreesPerSecond = 12.0f; ///< of real time, so a paused game still turns the bus
    /// Turns only while this is shown: an unseen turning bus would redraw a still menu every frame.
    Ref<GameObject> shownWith;

    void Update() override;
    void RemapReferences(const ReferenceMap& map) override { shownWith.Remap(map); }
};

} // namespace citybus
