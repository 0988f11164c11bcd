/*
 * Names the files of one data directory and carries out the renames, copies and deletions behind
 * repairing the database and rotating its backups. Paths are built from the stored directory, the
 * one piece of state an object holds. In a repair, KeepDatabaseAside has to run before
 * InstallRestored or RemoveDatabase, because those two delete the side files and replace or delete
 * the database for good. The operations that change files stop at the first failure and return
 * false with a message in `error`; steps already done are not undone.
 */
#include "platform/sqlite/PreferenceFiles.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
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

bool Remove(const std::string& path, std::string& error) {
    std::error_code ec;
    // An absent path is not an error for fs::remove; `ec` is set when a deletion fails.
    fs::remove(path, ec);
    if (ec) error = "cannot remove " + path + ": " + ec.message();
    return !ec;
}

/// A second name for a regular file (a copy where the file system has no hard links).
bool KeepUnder(const std::string& from, const std::string& to, std::string& error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::error_code ec;
    // copy_file without options refuses an existing target, as link does, so neither way
    // overwrites an earlier copy.
    fs::copy_file(from, to, ec);
    if (ec) error = "cannot keep " + from + " as " + to + ": " + ec.message();
    return !ec;
}

} // namespace

PreferenceFiles::PreferenceFiles(std::string dataDir) : m_dir(std::move(dataDir)) {}

std::string PreferenceFiles::Database() const { return (fs::path(m_dir) / kDatabaseName).string(); }

std::string PreferenceFiles::Lock() const { return (fs::path(m_dir) / kLockName).string(); }

std::string PreferenceFiles::Backup(int generation) const {
    return Database() + ".bak" + std::to_string(generation);
}

std::string PreferenceFiles::PendingBackup() const { return Database() + ".bak-new"; }

std::string PreferenceFiles::Restoring() const { return Database() + ".restoring"; }

bool PreferenceFiles::Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present.
    return fs::exists(fs::symlink_status(path, ec));
}

bool PreferenceFiles::IsEmptyFile(const std::string& path) {
    std::error_code ec;
    // On failure file_size gives the largest value rather than 0, so a file whose size cannot be
    // read is not taken for an empty one.
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

PreferenceFiles::Kind PreferenceFiles::KindOf(const std::string& path) {
    std::error_code ec;
    // The path itself is tested first and its target second: a link whose target is gone passes
    // the first test and fails the second. A link to a regular file comes out as File.
    const fs::file_status own = fs::symlink_status(path, ec);
    if (!fs::exists(own)) return Kind::Missing;
    const fs::file_status target = fs::status(path, ec);
    if (!fs::exists(target)) return Kind::DanglingLink;
    if (fs::is_regular_file(target)) return Kind::File;
    if (fs::is_directory(target)) return Kind::Directory;
    return Kind::Other;
}

std::chrono::system_clock::time_point PreferenceFiles::WrittenAt(const std::string& path) {
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec) return {};
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before its precision is adjusted.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written));
}

bool PreferenceFiles::Sync(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool PreferenceFiles::KeepDatabaseAside(std::string& aside, std::string& error) const {
    const std::string base = Database() + ".damaged-" + UtcStamp();
    aside = base;
    // All three names must be free, so the set shares one base. If the stamped name is taken, the
    // next tries end in "-2", then "-3".
    for (int n = 2; AnyExists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    for (const char* suffix : kSideSuffixes) {
        const std::string from = Database() + suffix;
        const Kind kind = KindOf(from);
        if (kind == Kind::Missing) continue;
        // The main file gets a second name and stays where it is; side files, and whatever else
        // stands at the database path, are moved.
        const bool kept = kind == Kind::File && std::string_view(suffix).empty()
                              ? KeepUnder(from, aside + suffix, error)
                              : Rename(from, aside + suffix, error);
        if (!kept) return false;
    }
    return true;
}

bool PreferenceFiles::InstallRestored(std::string& error) const {
    // Side files go before the rename, because SQLite could apply an old -wal to the restored
    // database and corrupt it.
    for (const char* suffix : {"-wal", "-shm"})
        if (Exists(Database() + suffix) && !Remove(Database() + suffix, error)) return false;
    return Rename(Restoring(), Database(), error);
}

bool PreferenceFiles::RemoveDatabase(std::string& error) const {
    // The database goes last, so an interruption between deletions cannot leave side files without
    // it.
    for (const char* suffix : {"-wal", "-shm", ""})
        if (Exists(Database() + suffix) && !Remove(Database() + suffix, error)) return false;
    return true;
}

bool PreferenceFiles::InstallPendingBackup(bool shift, std::string& error) const {
    if (shift) {
        // Counts down so that each target has already been vacated or is the oldest one, which the
        // rename replaces. With two backups the single step is .bak1 to .bak2.
        for (int generation = kBackupCount - 1; generation >= 1; --generation) {
            const std::string from = Backup(generation);
            if (Exists(from) && !Rename(from, Backup(generation + 1), error)) return false;
        }
    }
    return Rename(PendingBackup(), Backup(1), error);
}

} // namespace citybus
