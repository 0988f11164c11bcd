#pragma once

#include "app/WindowedGame.h"

#include <optional>
#include <string>
#include <vector>

namespace citybus {

/// Where the windowed module may be, in order: beside the executable (a build tree or a copied
/// game), relative to it as installed, then where the install was configured to put it.
std::vector<std::string> WindowedModuleCandidates(const std::string& executableDir);

/// The windowed module's entry points, once it is loaded.
struct WindowedModule {
    WindowedPrepareEntry prepare = nullptr;
    WindowedGameEntry run = nullptr;
};

/// Loads the windowed half of the game (window, renderer, sound device and the libraries behind
/// them); empty with `error` set when no module could be loaded. It stays loaded until the
/// process ends: the application keeps hooks into it.
std::optional<WindowedModule> LoadWindowedModule(std::string& error);

} // namespace citybus
