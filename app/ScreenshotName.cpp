/*
 * Formats the time into a name and probes the directory until one is free. No file is created, so
 * the name is free only at the moment of the check.
 */
#include "app/ScreenshotName.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace citybus {

std::string UniqueScreenshotPath(const std::string& dir, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[48];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Continues where strftime stopped, over its terminator; 7 ms adds -007.
    std::snprintf(stamp + length, sizeof stamp - length, "-%03d", static_cast<int>(millis));
    const std::string base = (std::filesystem::path(dir) / ("citybus-" + std::string(stamp))).string();
    std::error_code ec;
    std::string path = base + ".png";
    // When the check itself fails, exists returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

} // namespace citybus
