#pragma once

namespace citybus {

/// The driver's controls for one frame. Keyboard, gamepad, the on-screen controls and the
/// autopilot all write this; the vehicle reads nothing else.
struct VehicleInput {
    float throttle = 0.0f; ///< 0..1, the pedal of the way the gearbox points
    float brake = 0.0f;    ///< 0..1; pressed anew at a standstill it selects reverse
    float steer = 0.0f;    ///< -1 full left .. 1 full right
    bool handbrake = false;
};

} // namespace citybus
