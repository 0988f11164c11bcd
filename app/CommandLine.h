#pragma once

#include <cstdint>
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
    int frames = -1;        ///< stop after this many frames; -1 runs until quit
    std::string dataDir;    ///< empty: the XDG data directory
    std::string contentDir; ///< empty: the content shipped with the game
    bool autoplay = false;  ///< the autopilot plays menu → store → picker → route → payout
    int bus = 0;            ///< autopilot: the bus to buy or choose (store index)
    int country = 2;        ///< autopilot: the country number to pick
    int route = 1;          ///< autopilot: the route number to pick on the board
    bool dumpUi = false;    ///< print every active label's path and text at exit
    std::string screenshot; ///< save the last frame here (windowed)
    int width = 1280;
    int height = 720;
    bool fullscreen = false;           ///< false: the setting
    std::optional<bool> vsync;         ///< unset: the setting (on by default)
    std::optional<float> renderScale;  ///< unset: chosen by the renderer
    std::optional<std::uint64_t> seed; ///< the random source's seed; unset: taken from the clock
};

/// Parses argv; on a bad or unknown flag returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

} // namespace citybus
