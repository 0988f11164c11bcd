#pragma once

#include <chrono>
#include <string>

namespace citybus {

// The files of one data directory: the database, its lock, its backups and damaged copies.
class PreferenceFiles {
public:
    static constexpr int kBackupCount = 2;

    /// What stands at a path, without following a final link.
    enum class Kind { Missing, File, Directory, DanglingLink, Other };

    explicit PreferenceFiles(std::string dataDir);

    const std::string& Dir() const { return m_dir; }
    std::string Database() const;
    std::string Lock() const;
    /// Generation 1 is the newest backup.
    std::string Backup(int generation) const;
    /// Where a new backup is written before it replaces generation 1.
    std::string PendingBackup() const;
    /// Where a backup is copied before it replaces the database.
    std::string Restoring() const;

    static bool Exists(const std::string& path);
    static bool IsEmptyFile(const std::string& path);
    static Kind KindOf(const std::string& path);
    /// When the file was last written; the epoch when it cannot be read.
    static std::chrono::system_clock::time_point WrittenAt(const std::string& path);
    /// Flushes a file's contents to the disk; false when it cannot.
    static bool Sync(const std::string& path);

    /// Keeps the database with its -wal and -shm under an unused "prefs.db.damaged-<UTC time>" name,
    /// which goes to `aside`. A regular file stays in place as well (a second name), so until
    /// InstallRestored the database path never stands empty; anything else is moved.
    bool KeepDatabaseAside(std::string& aside, std::string& error) const;
    /// Drops the database's -wal and -shm (kept aside already) and renames Restoring() over it.
    bool InstallRestored(std::string& error) const;
    /// Removes the database and its side files (kept aside already), for a fresh start.
    bool RemoveDatabase(std::string& error) const;
    /// Makes the pending backup generation 1. With `shift` every older one moves one generation
    /// older first (the oldest drops out); without, generation 1 is replaced and the rest stay.
    bool InstallPendingBackup(bool shift, std::string& error) const;

private:
    std::string m_dir;
};

} // namespace citybus
