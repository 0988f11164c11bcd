#include "app/CommandLine.h"

#include <charconv>

namespace citybus {

namespace {
bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// A fraction from 0.25 to 1 written with a point, e.g. "0.75".
bool ParseScale(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !(value >= 0.25f && value <= 1.0f)) return false;
    out = value;
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseCount(text.substr(0, x), width) && ParseCount(text.substr(x + 1), height) && width >= 320 &&
           height >= 240 && width <= 16384 && height <= 16384;
}
} // namespace

std::string UsageText() {
    return "usage: citybus [options]\n"
           "  --headless        run without a window or sound device\n"
           "  --fast            with --headless: run frames back to back, not at real time\n"
           "  --frames N        quit after N frames\n"
           "  --data-dir DIR    keep saves and the log in DIR (default: $XDG_DATA_HOME/citybus)\n"
           "  --content DIR     load the game's content from DIR\n"
           "  --autoplay        let the autopilot play one whole route and print a summary\n"
           "  --seed N          seed the random choices (cities, passengers) to repeat a run\n"
           "                    (default: from the clock, written to the log)\n"
           "  --bus N           autopilot: store index of the bus to drive (default 0)\n"
           "  --country N       autopilot: country number to pick (default 2)\n"
           "  --route N         autopilot: route number to pick (default 1)\n"
           "  --dump-ui         print every active text label's path and text at exit\n"
           "  --screenshot FILE save the last frame as a PNG (with --frames)\n"
           "  --size WxH        window size (default 1280x720)\n"
           "  --fullscreen      start in fullscreen\n"
           "  --vsync on|off    wait for the display (default on)\n"
           "  --render-scale S  draw the 3D view at S (0.25 to 1) of the window's size\n"
           "                    (default 1, or 0.5 on a software rasteriser)\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless")
            line.headless = true;
        else if (arg == "--fast")
            line.fast = true;
        else if (arg == "--help" || arg == "-h")
            line.help = true;
        else if (arg == "--version")
            line.version = true;
        else if (arg == "--frames") {
            const std::string* text = value("--frames");
            if (!text) return std::nullopt;
            if (!ParseCount(*text, line.frames)) {
                error = "--frames needs a whole number, not \"" + *text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            const std::string* text = value("--data-dir");
            if (!text) return std::nullopt;
            if (text->empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            line.dataDir = *text;
        } else if (arg == "--content" || arg == "--screenshot") {
            const std::string* text = value(arg.c_str());
            if (!text) return std::nullopt;
            if (text->empty()) {
                error = arg + " needs a path";
                return std::nullopt;
            }
            (arg == "--content" ? line.contentDir : line.screenshot) = *text;
        } else if (arg == "--bus" || arg == "--country" || arg == "--route") {
            const std::string* text = value(arg.c_str());
            if (!text) return std::nullopt;
            int& target = arg == "--bus" ? line.bus : arg == "--country" ? line.country : line.route;
            if (!ParseCount(*text, target)) {
                error = arg + " needs a whole number, not \"" + *text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const std::string* text = value("--seed");
            if (!text) return std::nullopt;
            std::uint64_t seed = 0;
            if (!ParseSeed(*text, seed)) {
                error = "--seed needs a whole number, not \"" + *text + "\"";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--size") {
            const std::string* text = value("--size");
            if (!text) return std::nullopt;
            if (!ParseSize(*text, line.width, line.height)) {
                error = "--size needs WIDTHxHEIGHT, not \"" + *text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--vsync") {
            const std::string* text = value("--vsync");
            if (!text) return std::nullopt;
            if (*text != "on" && *text != "off") {
                error = "--vsync needs on or off, not \"" + *text + "\"";
                return std::nullopt;
            }
            line.vsync = *text == "on";
        } else if (arg == "--render-scale") {
            const std::string* text = value("--render-scale");
            if (!text) return std::nullopt;
            float scale = 1.0f;
            if (!ParseScale(*text, scale)) {
                error = "--render-scale needs a number from 0.25 to 1, not \"" + *text + "\"";
                return std::nullopt;
            }
            line.renderScale = scale;
        } else if (arg == "--autoplay")
            line.autoplay = true;
        else if (arg == "--dump-ui")
            line.dumpUi = true;
        else if (arg == "--fullscreen")
            line.fullscreen = true;
        else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return line;
}

} // namespace citybus
