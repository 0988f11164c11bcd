#pragma once

#include "app/WindowedGame.h"

#include <optional>
#include <string>
#include <vector>

namespace citybus {

/// Where the windowed module may be, in order: beside the executable (a build tree or a copied
/// game), relative to it as installed, then where the install was configured to put it.
std::vector<std::string> WindowedModuleCandidates(const std::string& executableDir);

/// Loads the windowed half of the game (window, renderer, sound device and the libraries behind
/// them) and runs it; headless play never loads it. Empty with `error` set when no module could be
/// loaded. The module stays loaded until the process ends: the application keeps hooks into it.
std::optional<int> RunWindowedModule(WindowedGame& game, std::string& error);

} // namespace citybus
