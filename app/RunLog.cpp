/*
 * Moves the previous log aside, opens a fresh one and writes a header built from the start time
 * and the seed. The rename has to come before the open, since both use the name citybus.log.
 */
#include "app/RunLog.h"

#include "platform/Logger.h"

#include <filesystem>
#include <system_error>

namespace citybus {

std::string RunHeader(std::time_t start, std::uint64_t seed) {
    std::tm local{};
    localtime_r(&start, &local);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string("citybus ") + CITYBUS_VERSION + " started " + when + ", seed " + std::to_string(seed);
}

bool OpenRunLog(Logger& log, const std::string& dir, std::uint64_t seed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path path = fs::path(dir) / "citybus.log";
    if (fs::exists(path, ec)) {
        fs::rename(path, fs::path(dir) / "citybus.log.1", ec);
        // A failed rename only warns; the run still goes on to open citybus.log.
        if (ec) log.Warning("log: cannot keep the last run's log (" + ec.message() + ")");
    }
    if (!log.OpenFile(path.string())) return false;
    log.SetFileTimestamps(true);
    log.Info(RunHeader(std::time(nullptr), seed));
    return true;
}

} // namespace citybus
