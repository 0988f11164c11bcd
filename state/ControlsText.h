#pragma once

#include "platform/KeyBindings.h"

#include <string>
#include <vector>

namespace citybus {

/// One control: the keys or buttons, and what they do.
struct ControlLine {
    std::string keys;
    std::string what;
};

/// The controls with the keys as bound now: for --help, the README and the pause panel's overlay.
std::vector<ControlLine> ControlLines(const KeyBindings& bindings);

/// The same as text for a terminal: a heading, then one aligned line per control.
std::string ControlsText(const KeyBindings& bindings);

} // namespace citybus
