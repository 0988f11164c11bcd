#pragma once

#include <chrono>
#include <string>

namespace citybus {

/// A screenshot file in `dir` that does not exist yet: citybus-YYYYMMDD-HHMMSS-mmm.png in local
/// time, with -2, -3, … added when two land in the same millisecond.
std::string UniqueScreenshotPath(const std::string& dir, std::chrono::system_clock::time_point when);

} // namespace citybus
