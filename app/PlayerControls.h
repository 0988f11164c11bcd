#pragma once

namespace citybus {

class Application;

/// Turns the player's keys, gamepad and on-screen pedals into the active bus's `VehicleInput`,
/// once per frame before the step. The autopilot writes the same input instead.
void ApplyPlayerControls(Application& app);

/// Losing the focus while driving opens the pause panel, as its button would.
void PauseOnFocusLoss(Application& app, bool focused);

} // namespace citybus
