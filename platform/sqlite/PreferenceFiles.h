#pragma once

#include <string>

namespace citybus {

// The files of one data directory: the database, its lock, its backups and damaged copies.
class PreferenceFiles {
public:
    static constexpr int kBackupCount = 2;

    explicit PreferenceFiles(std::string dataDir);

    const std::string& Dir() const { return m_dir; }
    std::string Database() const;
    std::string Lock() const;
    /// Generation 1 is the newest backup.
    std::string Backup(int generation) const;
    /// Where a new backup is written before it replaces generation 1.
    std::string PendingBackup() const;

    static bool Exists(const std::string& path);
    static bool IsEmptyFile(const std::string& path);

    /// Renames the database with its -wal and -shm to an unused "prefs.db.damaged-<UTC time>" name,
    /// which goes to `aside`. Nothing is deleted or overwritten.
    bool MoveDatabaseAside(std::string& aside, std::string& error) const;
    /// Shifts every backup one generation older (the oldest drops out) and makes the pending one
    /// generation 1.
    bool InstallPendingBackup(std::string& error) const;

private:
    std::string m_dir;
};

} // namespace citybus
