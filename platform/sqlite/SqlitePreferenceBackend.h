#pragma once

#include "platform/PreferenceBackend.h"
#include "platform/sqlite/DirectoryLock.h"
#include "platform/sqlite/PreferenceFiles.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Logger;

// Preferences in <dataDir>/prefs.db. Opening checks the file, repairs it from a backup when it
// is damaged or missing, and refreshes the backups; a second process on the same directory is
// refused. While the store cannot be written, writes retry opening it now and then.
class SqlitePreferenceBackend final : public PreferenceBackend {
public:
    using StoredValues = std::map<std::string, int32_t, std::less<>>;

    struct Options {
        /// How much progress a set of values holds (more is better): the backups never give up
        /// the one with the most. Unset: every set counts the same.
        std::function<int64_t(const StoredValues&)> progress;
        /// Least real time between tries to open the store for writing while it cannot be written.
        std::chrono::milliseconds reopenInterval{5000};
        /// Called after each step of a repair that changes files; tests end the process there.
        std::function<void(std::string_view step)> afterRepairStep;
    };

    /// The files a repair touches, in order: the backup copied to Restoring(), the damaged
    /// database kept aside, then the copy renamed over the database (or the database removed).
    static constexpr std::string_view kStepRestoredCopyWritten = "restored copy written";
    static constexpr std::string_view kStepDamagedKeptAside = "damaged file kept aside";
    static constexpr std::string_view kStepInstalled = "restored copy installed";
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceBackend> backend;
        std::string refusal; // why there is no backend; empty when there is one

        explicit operator bool() const { return backend != nullptr; }
    };

    /// Creates `dataDir` (with parents) as needed. Repairs are logged; a refusal is returned, not
    /// logged. When the directory or file cannot be written the backend still loads what it can
    /// and every Write fails with the reason.
    static OpenResult Open(const std::string& dataDir, Logger& log, Options options);
    static OpenResult Open(const std::string& dataDir, Logger& log);

    std::vector<Entry> LoadAll() override;
    bool Write(const std::vector<Entry>& changes) override;
    std::string Describe() const override;
    std::string LastError() const override { return m_lastError; }

    bool IsWritable() const override { return m_writable; }

private:
    enum class Outcome { Ready, Damaged, Unavailable };
    using Clock = std::chrono::steady_clock;

    SqlitePreferenceBackend(std::string dataDir, Logger& log, Options options);

    /// Leaves the database open and checked for writing, repairing it if needed.
    bool OpenWritable(Logger& log);
    Outcome TryOpenWritable(std::string& reason);
    /// Puts the newest good backup in place of a damaged or missing database, keeping what was
    /// there; with no good backup the database goes aside and the store starts fresh.
    bool Repair(const std::string& reason, bool missing, Logger& log);
    /// Loads from the database, or from a backup if it is damaged, touching no file.
    void OpenReadOnly(Logger& log);
    void MakeBackup(Logger& log);
    void CloseDatabase();
    /// While unwritable, at most once per reopenInterval: tries to take the lock and open for writing.
    void RetryWritable();
    void Step(std::string_view step) const;

    PreferenceFiles m_files;
    Logger* m_log;
    Options m_options;
    Clock::time_point m_lastReopen;
    int64_t m_run = 0;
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
