#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace citybus {

class Logger;

/// The log file of one run in `dir`: the last run's citybus.log is kept as citybus.log.1 (the one
/// before that is dropped), the new file starts with a header line naming the run, and every line
/// carries the time. False (logged) when the file cannot be opened; the game goes on without it.
bool OpenRunLog(Logger& log, const std::string& dir, std::uint64_t seed);

/// "citybus 0.1.0 started 2026-12-24 19:02:11 +0100, seed 1"
std::string RunHeader(std::time_t start, std::uint64_t seed);

} // namespace citybus
