#pragma once

#include <string>

namespace citybus {

/// Where the log lives: the data directory flag's directory when given (a run kept in one
/// place), else $XDG_STATE_HOME/citybus, else ~/.local/state/citybus.
std::string ResolveStateDirectory(const std::string& dataDirFlag);

/// Where F12 saves: the data directory flag's screenshots/ when given, else $XDG_PICTURES_DIR
/// (from the environment or ~/.config/user-dirs.dirs) with citybus/ under it, else the data
/// directory's screenshots/.
std::string ResolveScreenshotDirectory(const std::string& dataDirFlag, const std::string& dataDir);

} // namespace citybus
