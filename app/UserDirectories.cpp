/*
 * Picks directories by falling through a list of sources, from the flag to the environment to a
 * fixed fallback. XDG variables count only when they hold an absolute path, and an unset variable
 * is treated like an empty one. Only strings are built here; no directory is created or checked.
 */
#include "app/UserDirectories.h"

#include <cstdlib>
#include <fstream>

namespace citybus {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// XDG_PICTURES_DIR as xdg-user-dirs writes it: XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesFromUserDirs(const std::string& home) {
    const std::string config = Environment("XDG_CONFIG_HOME");
    const std::string file = (config.starts_with("/") ? config : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    // A rejected value does not end the search, so a later usable line still counts. A file that
    // cannot be opened yields no lines and gives the empty result.
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Drops the five characters of $HOME: with home /home/bus, $HOME/Photos becomes
        // /home/bus/Photos.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        // xdg-user-dirs marks an unset folder as the home directory itself.
        if (value.starts_with("/") && value != home && value != home + "/") return value;
    }
    return "";
}

} // namespace

std::string ResolveStateDirectory(const std::string& dataDirFlag) {
    if (!dataDirFlag.empty()) return dataDirFlag;
    if (const std::string xdg = Environment("XDG_STATE_HOME"); xdg.starts_with("/")) return xdg + "/citybus";
    if (const std::string home = Environment("HOME"); !home.empty()) return home + "/.local/state/citybus";
    return "./citybus-state";
}

std::string ResolveScreenshotDirectory(const std::string& dataDirFlag, const std::string& dataDir) {
    if (dataDirFlag.empty()) {
        if (const std::string xdg = Environment("XDG_PICTURES_DIR"); xdg.starts_with("/"))
            return xdg + "/citybus";
        if (const std::string home = Environment("HOME"); !home.empty())
            if (const std::string pictures = PicturesFromUserDirs(home); !pictures.empty())
                return pictures + "/citybus";
    }
    return dataDir + "/screenshots";
}

} // namespace citybus
