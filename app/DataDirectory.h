#pragma once

#include <string>

namespace citybus {

/// Where saves and the log live: the flag's directory, else $XDG_DATA_HOME/citybus, else
/// ~/.local/share/citybus.
std::string ResolveDataDirectory(const std::string& fromFlag);

} // namespace citybus
