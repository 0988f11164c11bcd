/*
 * Parses the arguments and turns the outcome into the process exit status, handing over to RunGame
 * unless parsing fails or only text is wanted.
 */
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/Game.h"
#include "app/HeapArenas.h"

#include <iostream>

int main(int argc, char** argv) {
    citybus::UseOneHeapArena();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = citybus::ParseCommandLine(args, error);
    if (!line) {
        std::cerr << "citybus: " << error << "; try citybus --help\n";
        return citybus::ToStatus(citybus::ExitCode::BadInput);
    }
    // Help is tested before version, so it wins when both are set.
    if (line->help) {
        std::cout << citybus::UsageText();
        return citybus::ToStatus(citybus::ExitCode::Ok);
    }
    if (line->version) {
        std::cout << "citybus " << CITYBUS_VERSION << "\n";
        return citybus::ToStatus(citybus::ExitCode::Ok);
    }
    return citybus::RunGame(*line);
}
