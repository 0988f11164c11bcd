#pragma once

#include "platform/Component.h"

namespace citybus {

/// The vehicle's on-screen driving controls. Each time they are enabled (the driving canvas
/// shown again, the driving scene loaded again) they read the stored "Controller" scheme and set
/// the process-wide `SteeringSettings`: 0 or no key = buttons, 1 = tilt, 2 = on-screen wheel;
/// any other value leaves the settings as they are.
class VehicleTouchControls : public ComponentOf<VehicleTouchControls> {
    CITYBUS_COMPONENT(VehicleTouchControls)
public:
    void OnEnable() override;
};

} // namespace citybus
