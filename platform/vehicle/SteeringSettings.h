#pragma once

namespace citybus {

/// How the driver steers, process-wide (an `Application` slot): the on-screen controls set it
/// from the stored "Controller" scheme each time they are enabled. Both off means steering buttons.
struct SteeringSettings {
    bool tiltSteering = false;  ///< steer by tilting the device
    bool wheelSteering = false; ///< steer with the on-screen wheel
};

} // namespace citybus
