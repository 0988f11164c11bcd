#pragma once

#include <optional>
#include <string>
#include <vector>

namespace citybus {

/// What the command line asked for.
struct CommandLine {
    bool headless = false;
    bool fast = false; ///< run frames back to back instead of at real time
    bool help = false;
    bool version = false;
    int frames = -1;     ///< stop after this many frames; -1 runs until quit
    std::string dataDir; ///< empty: the XDG data directory
};

/// Parses argv; on a bad or unknown flag returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

} // namespace citybus
