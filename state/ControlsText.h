#pragma once

#include "platform/KeyBindings.h"

#include <string>

namespace citybus {

/// The controls as the player reads them, one per line, with the keys as bound now: for --help,
/// the README and the pause panel's overlay.
std::string ControlsText(const KeyBindings& bindings);

} // namespace citybus
