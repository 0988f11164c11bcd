#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace citybus {

/// Lists the controls, with the keys as bound now, in its label while it shows (the pause panel).
class ControlsOverlay : public ComponentOf<ControlsOverlay> {
    CITYBUS_COMPONENT(ControlsOverlay)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }

    // Scene contract.
    Ref<Text> List;

    void OnEnable() override { Update(); }
    void Update() override;
    void RemapReferences(const ReferenceMap& map) override { List.Remap(map); }
};

} // namespace citybus
