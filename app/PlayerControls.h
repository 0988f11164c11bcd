#pragma once

namespace citybus {

class Application;

/// Turns the player's keys, gamepad and on-screen controls into the active bus's `VehicleInput`,
/// once per frame before the step. Keys always steer; beside them the steering scheme in
/// `SteeringSettings` does: the steer buttons or the on-screen wheel (each with the left stick), or
/// the accelerometer's tilt (the left stick when there is none). The autopilot writes the same
/// input instead.
void ApplyPlayerControls(Application& app);

/// Losing the focus while driving opens the pause panel, as its button would.
void PauseOnFocusLoss(Application& app, bool focused);

} // namespace citybus
