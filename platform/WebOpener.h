#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Application;

/// Opens a web page with the system's opener. Only https addresses are handed on, and the opener
/// is started directly, never through a shell; a failure is logged and the game goes on.
class WebOpener {
public:
    static constexpr std::string_view kOpener = "xdg-open";
    static constexpr std::string_view kScheme = "https://";

    /// Starts `argv[0]` (looked up on PATH) with `argv`; returns an empty text when it started,
    /// otherwise why it did not.
    using Launcher = std::function<std::string(const std::vector<std::string>& argv)>;

    /// True when the address was handed to the opener.
    static bool Open(Application& app, std::string_view url);
    /// Replaces how the opener is started for this process (tests record instead of starting).
    static void SetLauncher(Application& app, Launcher launcher);
    /// The launcher the game uses: posix_spawnp, finished children reaped on later launches.
    static Launcher SpawnLauncher();

private:
    struct State;
};

} // namespace citybus
