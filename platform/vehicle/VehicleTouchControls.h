#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace citybus {

/// The vehicle's on-screen driving controls. Each time they are enabled (the driving canvas
/// shown again, the driving scene loaded again) they read the stored scheme (the preference the
/// game names in `schemeKey`) and set the process-wide `SteeringSettings`: 0 or no key = buttons, 1 = tilt, 2
/// = on-screen wheel; any other value leaves the settings as they are. Only the steering controls of the
/// scheme in the settings are shown: the buttons, the wheel, or neither for tilt.
class VehicleTouchControls : public ComponentOf<VehicleTouchControls> {
    CITYBUS_COMPONENT(VehicleTouchControls)
public:
    /// `schemeKey` is given here because the controls read it as soon as they are enabled.
    explicit VehicleTouchControls(std::string_view schemeKey = {}) : schemeKey(schemeKey) {}

    // Scene contract.
    std::vector<Ref<GameObject>> steerButtons; ///< the buttons scheme's left and right
    Ref<GameObject> steeringWheel;             ///< the wheel scheme's
    std::string schemeKey; ///< the game's preference holding the scheme; empty: settings as they are

    unsigned FramePhases() const override { return kUpdatePhase; }
    void OnEnable() override;
    /// Follows the settings, whoever changed them.
    void Update() override { ShowScheme(); }
    void RemapReferences(const ReferenceMap& map) override;

private:
    void ShowScheme();
};

} // namespace citybus
