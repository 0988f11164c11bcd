#include "app/CommandLine.h"

#include <charconv>

namespace citybus {

namespace {
bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}
} // namespace

std::string UsageText() {
    return "usage: citybus [options]\n"
           "  --headless        run without a window or sound device\n"
           "  --fast            with --headless: run frames back to back, not at real time\n"
           "  --frames N        quit after N frames\n"
           "  --data-dir DIR    keep saves and the log in DIR (default: $XDG_DATA_HOME/citybus)\n"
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
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return line;
}

} // namespace citybus
