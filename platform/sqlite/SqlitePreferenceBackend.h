#pragma once

#include "platform/PreferenceBackend.h"
#include "platform/sqlite/DirectoryLock.h"
#include "platform/sqlite/PreferenceFiles.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

class Logger;

// Preferences in <dataDir>/prefs.db. Opening checks the file, repairs it from a backup when it
// is damaged, and refreshes the backups; a second process on the same directory is refused.
class SqlitePreferenceBackend final : public PreferenceBackend {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceBackend> backend;
        std::string refusal;  // why there is no backend; empty when there is one

        explicit operator bool() const { return backend != nullptr; }
    };

    /// Creates `dataDir` (with parents) as needed. Repairs are logged; a refusal is returned, not
    /// logged. When the directory or file cannot be written the backend still loads what it can
    /// and every Write fails with the reason.
    static OpenResult Open(const std::string& dataDir, Logger& log);

    std::vector<Entry> LoadAll() override;
    bool Write(const std::vector<Entry>& changes) override;
    std::string Describe() const override;
    std::string LastError() const override { return m_lastError; }

    /// False when values can only be read; LastError() then says why.
    bool IsWritable() const { return m_writable; }

private:
    enum class Outcome { Ready, Damaged, Unavailable };

    explicit SqlitePreferenceBackend(std::string dataDir);

    /// Leaves the database open and checked for writing, repairing it if needed.
    bool OpenWritable(Logger& log);
    Outcome TryOpenWritable(std::string& reason);
    bool Repair(const std::string& reason, Logger& log);
    /// Loads from the database, or from a backup if it is damaged, touching no file.
    void OpenReadOnly(Logger& log);
    void MakeBackup(Logger& log);
    void CloseDatabase();

    PreferenceFiles m_files;
    DirectoryLock m_lock;
    SqliteDatabase m_db;
    SqliteStatement m_begin;
    SqliteStatement m_upsert;
    SqliteStatement m_commit;
    SqliteStatement m_rollback;
    std::map<std::string, int32_t, std::less<>> m_stored;
    bool m_writable = false;
    std::string m_lastError;
};

} // namespace citybus
