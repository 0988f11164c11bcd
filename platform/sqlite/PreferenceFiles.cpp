#include "platform/sqlite/PreferenceFiles.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace citybus {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseName = "prefs.db";
constexpr const char* kLockName = "citybus.lock";
// SQLite names its side files after the database, so damaged copies keep them openable together.
constexpr std::array<const char*, 3> kSideSuffixes = {"", "-wal", "-shm"};

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AnyExists(const std::string& base) {
    for (const char* suffix : kSideSuffixes)
        if (PreferenceFiles::Exists(base + suffix)) return true;
    return false;
}

bool Rename(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) error = "cannot rename " + from + " to " + to + ": " + ec.message();
    return !ec;
}

} // namespace

PreferenceFiles::PreferenceFiles(std::string dataDir) : m_dir(std::move(dataDir)) {}

std::string PreferenceFiles::Database() const {
    return (fs::path(m_dir) / kDatabaseName).string();
}

std::string PreferenceFiles::Lock() const {
    return (fs::path(m_dir) / kLockName).string();
}

std::string PreferenceFiles::Backup(int generation) const {
    return Database() + ".bak" + std::to_string(generation);
}

std::string PreferenceFiles::PendingBackup() const {
    return Database() + ".bak-new";
}

bool PreferenceFiles::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool PreferenceFiles::IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

bool PreferenceFiles::MoveDatabaseAside(std::string& aside, std::string& error) const {
    const std::string base = Database() + ".damaged-" + UtcStamp();
    aside = base;
    for (int n = 2; AnyExists(aside); ++n) aside = base + "-" + std::to_string(n);
    for (const char* suffix : kSideSuffixes) {
        const std::string from = Database() + suffix;
        if (Exists(from) && !Rename(from, aside + suffix, error)) return false;
    }
    return true;
}

bool PreferenceFiles::InstallPendingBackup(std::string& error) const {
    for (int generation = kBackupCount - 1; generation >= 1; --generation) {
        const std::string from = Backup(generation);
        if (Exists(from) && !Rename(from, Backup(generation + 1), error)) return false;
    }
    return Rename(PendingBackup(), Backup(1), error);
}

} // namespace citybus
