#include "platform/vehicle/VehicleTouchControls.h"

#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/vehicle/SteeringSettings.h"
#include "state/PrefKeys.h"

namespace citybus {

void VehicleTouchControls::OnEnable() {
    SteeringSettings& steering = GetApp().Slot<SteeringSettings>();
    switch (GetPrefs().GetInt(keys::kController)) { // a missing key reads 0
    case 0: steering = {false, false}; break;
    case 1: steering = {true, false}; break;
    case 2: steering = {false, true}; break;
    default: break;
    }
}

} // namespace citybus
