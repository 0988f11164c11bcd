#pragma once

#include "app/CommandLine.h"

namespace citybus {

/// Runs the game as the command line asks; returns the process exit status.
int RunGame(const CommandLine& line);

} // namespace citybus
