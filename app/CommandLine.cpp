/*
 * Turns argument strings into a CommandLine through one table of flags. ParseCommandLine splits an
 * argument into a name and an optional value, finds the name in Flags, and lets that entry's apply
 * function check and store the value. The first bad argument stops the parse with a message in
 * error, and no half-filled result is returned. UsageText is written by hand beside the table, so
 * a change to a flag, a default or a limit must be made there as well.
 */
#include "app/CommandLine.h"

#include "state/ControlsText.h"

#include <charconv>
#include <functional>

namespace citybus {

namespace {

// The limits are inclusive and bound width and height separately. The --size line in UsageText
// repeats them as plain text.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 240;
constexpr int kMaxSide = 16384;

bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12a" fails because ptr is not at
    // the end. Empty text and numbers too large for an int set ec, and "-1" parses but is refused
    // as negative. The output is written only on success.
    if (ec != std::errc() || ptr != end || value < 0) return false;
    out = value;
    return true;
}

bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // An unsigned target accepts no minus sign, so "-1" is an error and does not wrap round to a
    // huge seed. Trailing text is found only after the number is stored: "12a" leaves 12 in out
    // and returns false, which is why the caller parses into a local first.
    return ec == std::errc() && ptr == end && !text.empty();
}

/// A fraction from 0.25 to 1 written with a point, e.g. "0.75".
bool ParseScale(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The range test is negated as a whole because from_chars accepts "nan", and a NaN would slip
    // past separate checks for too small and too large. "0,75" fails as well, since parsing stops
    // at the comma.
    if (ec != std::errc() || ptr != end || !(value >= 0.25f && value <= 1.0f)) return false;
    out = value;
    return true;
}

/// "WIDTHxHEIGHT"; the error says what was wrong, the range included.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error) {
    // Splits at the first small x, so "1280x720" gives 1280 and 720. In "1280x720x2" the second
    // part is "720x2", which ParseCount refuses, as it does the empty part in "1280x".
    const std::size_t x = text.find('x');
    int w = 0;
    int h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h)) {
        error = "--size needs WIDTHxHEIGHT such as 1280x720, not \"" + text + "\"";
        return false;
    }
    if (w < kMinWidth || h < kMinHeight || w > kMaxSide || h > kMaxSide) {
        error = "--size " + text + " is out of range: from " + std::to_string(kMinWidth) + "x" +
                std::to_string(kMinHeight) + " to " + std::to_string(kMaxSide) + "x" +
                std::to_string(kMaxSide);
        return false;
    }
    // Stored only after both sides have passed, so a bad size never changes just one of them.
    width = w;
    height = h;
    return true;
}

/// One flag: whether it takes a value, and what it does with it (false, with `error`, when bad).
struct Flag {
    // Holds only a pointer, so the text must live as long as the table; the string literals used
    // here do.
    const char* name;
    bool takesValue;
    std::function<bool(CommandLine&, const std::string& value, std::string& error)> apply;
};

// Builds a flag that can only turn its field on. The pointer to member lets one lambda serve each
// switch, and the value is ignored because ParseCommandLine refuses one before apply runs.
Flag Switch(const char* name, bool CommandLine::*field) {
    return {name, false, [field](CommandLine& line, const std::string&, std::string&) {
                line.*field = true;
                return true;
            }};
}

Flag Count(const char* name, int CommandLine::*field) {
    return {name, true, [name, field](CommandLine& line, const std::string& text, std::string& error) {
                // Parses straight into the field, which works because ParseCount leaves it alone
                // on failure. Zero is accepted, so "--frames 0" differs from the default of -1,
                // which cannot be typed.
                if (ParseCount(text, line.*field)) return true;
                error = std::string(name) + " needs a whole number, 0 or more, not \"" + text + "\"";
                return false;
            }};
}

Flag Path(const char* name, std::string CommandLine::*field, const char* what) {
    return {name, true, [name, field, what](CommandLine& line, const std::string& text, std::string& error) {
                // Empty text comes from "--data-dir=" or an empty quoted argument. Nothing else
                // about the path is checked here, not even whether it exists.
                if (text.empty()) {
                    error = std::string(name) + " needs " + what;
                    return false;
                }
                line.*field = text;
                return true;
            }};
}

const std::vector<Flag>& Flags() {
    // Built on the first call and kept until the program ends, so the Flag pointers taken in
    // ParseCommandLine stay valid. The -h and --help entries set the same field.
    static const std::vector<Flag> flags{
        Switch("--headless", &CommandLine::headless),
        Switch("--fast", &CommandLine::fast),
        Switch("--help", &CommandLine::help),
        Switch("-h", &CommandLine::help),
        Switch("--version", &CommandLine::version),
        Switch("--autoplay", &CommandLine::autoplay),
        Switch("--dump-ui", &CommandLine::dumpUi),
        Switch("--fullscreen", &CommandLine::fullscreen),
        Count("--frames", &CommandLine::frames),
        Count("--bus", &CommandLine::bus),
        Count("--country", &CommandLine::country),
        Count("--route", &CommandLine::route),
        Path("--data-dir", &CommandLine::dataDir, "a directory"),
        Path("--content", &CommandLine::contentDir, "a path"),
        Path("--screenshot", &CommandLine::screenshot, "a path"),
        {"--size", true,
         [](CommandLine& line, const std::string& text, std::string& error) {
             return ParseSize(text, line.width, line.height, error);
         }},
        {"--seed", true,
         [](CommandLine& line, const std::string& text, std::string& error) {
             std::uint64_t seed = 0;
             if (!ParseSeed(text, seed)) {
                 error = "--seed needs a whole number, 0 to 18446744073709551615, not \"" + text + "\"";
                 return false;
             }
             line.seed = seed;
             return true;
         }},
        {"--vsync", true,
         [](CommandLine& line, const std::string& text, std::string& error) {
             if (text != "on" && text != "off") {
                 error = "--vsync needs on or off, not \"" + text + "\"";
                 return false;
             }
             // Either word gives the optional a value, so an explicit "off" stays distinct from a
             // flag that was not given.
             line.vsync = text == "on";
             return true;
         }},
        {"--render-scale", true,
         [](CommandLine& line, const std::string& text, std::string& error) {
             float scale = 1.0f;
             if (!ParseScale(text, scale)) {
                 error = "--render-scale needs a number from 0.25 to 1, not \"" + text + "\"";
                 return false;
             }
             line.renderScale = scale;
             return true;
         }},
    };
    return flags;
}

} // namespace

std::string UsageText() {
    // Neighbouring literals join into one string at compile time; the key list is inserted between
    // two such blocks and shows the default bindings, not a player's own.
    return "usage: citybus [options]   (a value follows its flag after a space or '=')\n"
           "  --headless        run without a window or sound device\n"
           "  --fast            with --headless: run frames back to back, not at real time\n"
           "  --frames N        quit after N frames (0 or more)\n"
           "  --data-dir DIR    keep saves and the log in DIR (default: saves in $XDG_DATA_HOME/citybus,\n"
           "                    the log in $XDG_STATE_HOME/citybus)\n"
           "  --content DIR     load the game's content from DIR (default: beside the executable, then\n"
           "                    the install's share/citybus/content)\n"
           "  --autoplay        let the autopilot play one whole route and print a summary\n"
           "  --seed N          seed the random choices (cities, passengers) to repeat a run\n"
           "                    (default: from the clock, written to the log)\n"
           "  --bus N           autopilot: store index of the bus to drive (default 0)\n"
           "  --country N       autopilot: country number to pick (default 2)\n"
           "  --route N         autopilot: route number to pick (default 1)\n"
           "  --dump-ui         print every active text label's path and text at exit\n"
           "  --screenshot FILE save the last frame as a PNG (with --frames)\n"
           "  --size WxH        window size, 320x240 to 16384x16384 (default 1280x720)\n"
           "  --fullscreen      start in fullscreen (default: the setting)\n"
           "  --vsync on|off    wait for the display (default: the setting, on)\n"
           "  --render-scale S  draw the 3D view at S (0.25 to 1) of the window's size\n"
           "                    (default: the setting; Auto is 1)\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n" +
           ControlsText(KeyBindings::Defaults()) +
           "\n"
           "Game controllers: SDL's own mappings, then gamecontrollerdb.txt in the content directory and in\n"
           "the data directory; SDL_GAMECONTROLLERCONFIG adds more (SDL's mapping format).\n";
}

// The program name must not be in args, as reading starts at index 0 and would report it as an
// unknown option. A repeated flag overwrites the earlier one, so "--bus 1 --bus 3" gives 3. Help
// and version only set their fields: the remaining arguments are still checked.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Calling rfind at position 0 tests for a leading "--". Only such arguments are split, at
        // the first equals sign: "--data-dir=a=b" gives the value "a=b", while "-h=1" is looked up
        // whole and is unknown.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = equals == std::string::npos ? arg : arg.substr(0, equals);
        const Flag* flag = nullptr;
        for (const Flag& candidate : Flags())
            if (name == candidate.name) flag = &candidate;
        if (!flag) {
            error = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
        std::string value;
        if (!flag->takesValue) {
            // Tests for the sign itself and not for a non-empty value, so "--fast=" is refused
            // too.
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Moves the index on so that the loop does not read the value as a flag. The next
            // argument is taken whatever it looks like: "--frames --fast" hands "--fast" to
            // ParseCount, which refuses it.
            value = args[++i];
        } else {
            error = name + " needs a value";
            return std::nullopt;
        }
        if (!flag->apply(line, value, error)) return std::nullopt;
    }
    return line;
}

} // namespace citybus
