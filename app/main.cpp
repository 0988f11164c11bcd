#include "app/CommandLine.h"
#include "app/Game.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = citybus::ParseCommandLine(args, error);
    if (!line) {
        std::cerr << "citybus: " << error << "; try citybus --help\n";
        return 2;
    }
    if (line->help) {
        std::cout << citybus::UsageText();
        return 0;
    }
    if (line->version) {
        std::cout << "citybus " << CITYBUS_VERSION << "\n";
        return 0;
    }
    return citybus::RunGame(*line);
}
