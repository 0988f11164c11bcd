#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "play/Timer.h"

#include <vector>

namespace citybus {

/// Shows the driving HUD's pieces only while the driving controls are switched on and their screen
/// shows, so the intro and the cut-scenes show the world rather than a dashboard over nothing, and no
/// piece off that screen (the minimap's camera) is left over a pause or end panel.
class HudReveal : public ComponentOf<HudReveal> {
    CITYBUS_COMPONENT(HudReveal)
public:
    // Scene contract.
    Ref<GameObject> controls;            ///< the driving controls the bus switches
    std::vector<Ref<GameObject>> pieces; ///< shown with them
    Ref<GameObject> clock;               ///< shown with them while the countdown runs: "00 : 00" on the way
                                         ///< to the first stop reads as time already up
    Ref<Timer> countdown;

    void RemapReferences(const ReferenceMap& map) override;
    void LateUpdate() override;
};

} // namespace citybus
