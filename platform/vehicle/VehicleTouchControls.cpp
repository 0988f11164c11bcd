#include "platform/vehicle/VehicleTouchControls.h"

#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/vehicle/SteeringSettings.h"

namespace citybus {

void VehicleTouchControls::OnEnable() {
    SteeringSettings& steering = GetApp().Slot<SteeringSettings>();
    const int scheme = schemeKey.empty() ? -1 : GetPrefs().GetInt(schemeKey); // a missing key reads 0
    switch (scheme) {
    case 0: steering = {false, false}; break;
    case 1: steering = {true, false}; break;
    case 2: steering = {false, true}; break;
    default: break;
    }
    // Now, so the first frame shown already has the right controls.
    ShowScheme();
}

void VehicleTouchControls::RemapReferences(const ReferenceMap& map) {
    for (Ref<GameObject>& button : steerButtons)
        button.Remap(map);
    steeringWheel.Remap(map);
}

void VehicleTouchControls::ShowScheme() {
    const SteeringSettings& steering = GetApp().Slot<SteeringSettings>();
    const bool buttons = !steering.tiltSteering && !steering.wheelSteering;
    for (const Ref<GameObject>& button : steerButtons)
        if (button) button->SetActive(buttons);
    // Both set is no scheme the chooser makes; the wheel wins, as the player controls read it.
    if (steeringWheel) steeringWheel->SetActive(steering.wheelSteering);
}

} // namespace citybus
