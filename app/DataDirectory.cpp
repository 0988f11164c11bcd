/*
 * Picks a directory path from the flag and the environment without touching the disk.
 */
#include "app/DataDirectory.h"

#include <cstdlib>

namespace citybus {

std::string ResolveDataDirectory(const std::string& fromFlag) {
    if (!fromFlag.empty()) return fromFlag;
    // The XDG specification says relative values are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/citybus";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/citybus";
    return "./citybus-data";
}

} // namespace citybus
