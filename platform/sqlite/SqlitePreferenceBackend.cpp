/*
 * Stores preferences in SQLite and keeps a copy of the committed values in m_stored, which LoadAll
 * returns and Write updates after a commit. Open takes the directory lock, then OpenWritable
 * checks the file, repairs it from a backup if needed and refreshes the backups; if that fails,
 * OpenReadOnly loads what it can. Write goes through RetryWritable while the store is unwritable,
 * which runs the same OpenWritable path again. The four prepared statements belong to the current
 * connection, so CloseDatabase has to drop them together with it.
 */
#include "platform/sqlite/SqlitePreferenceBackend.h"

#include "platform/Logger.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace citybus {

namespace {

namespace fs = std::filesystem;
using Status = SqliteDatabase::Status;
using StoredValues = SqlitePreferenceBackend::StoredValues;

// Limits for MakeBackup: reaching either one is enough to move the newest backup down a
// generation.
constexpr int64_t kRunsBetweenGenerations = 3;
constexpr auto kTimeBetweenGenerations = std::chrono::hours(24);

// STRICT and the CHECK keep every stored value a 32-bit integer, whoever writes the file.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
                                     ") STRICT, WITHOUT ROWID";

Status Run(SqliteDatabase& db, SqliteStatement& statement) {
    // The status is taken before Reset, so its message is the one the step left. Reset then makes
    // the statement ready for the next run.
    const Status status = db.Check(statement.Step());
    statement.Reset();
    return status;
}

Status QuickCheck(SqliteDatabase& db) {
    SqliteStatement check;
    if (Status s = db.Prepare("PRAGMA quick_check", check); !s.Ok()) return s;
    // A healthy database answers with the single row "ok"; otherwise the rows describe problems,
    // and the first one goes into the message. A step that fails outright keeps its own code, so a
    // busy file is not reported as damaged.
    const int code = check.Step();
    if (code != SQLITE_ROW)
        return code == SQLITE_DONE ? Status{SQLITE_CORRUPT, "quick_check gave no answer"} : db.Check(code);
    const std::string first(check.ColumnText(0));
    if (first == "ok" && check.Step() == SQLITE_DONE) return {};
    return {SQLITE_CORRUPT, "quick_check: " + first};
}

// Lets LoadRows treat a valid database without the table as empty instead of failing on the
// SELECT.
Status HasPrefsTable(SqliteDatabase& db, bool& has) {
    SqliteStatement query;
    if (Status s = db.Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", query);
        !s.Ok())
        return s;
    query.BindText(1, "prefs");
    const int code = query.Step();
    has = code == SQLITE_ROW;
    return db.Check(code);
}

Status LoadRows(SqliteDatabase& db, StoredValues& out) {
    out.clear();
    bool hasTable = false;
    if (Status s = HasPrefsTable(db, hasTable); !s.Ok() || !hasTable) return s;
    SqliteStatement select;
    if (Status s = db.Prepare("SELECT key, value FROM prefs", select); !s.Ok()) return s;
    int code;
    // If a step fails midway, `out` keeps the rows read so far, so callers must not use it unless
    // the status is ok.
    while ((code = select.Step()) == SQLITE_ROW)
        out.insert_or_assign(std::string(select.ColumnText(0)), static_cast<int32_t>(select.ColumnInt(1)));
    return db.Check(code);
}

Status ReadRun(SqliteDatabase& db, int64_t& run) {
    SqliteStatement query;
    if (Status s = db.Prepare("PRAGMA user_version", query); !s.Ok()) return s;
    const int code = query.Step();
    // A database that never had user_version set reports 0.
    if (code == SQLITE_ROW) run = query.ColumnInt(0);
    return db.Check(code);
}

// Reads a file without changing it; Immutable covers read-only dirs where no -shm can be made.
// `run` gets the run that wrote it (the database's user_version counts the runs that opened it).
Status ReadOnlyLoad(const std::string& path, StoredValues& out, int64_t* run = nullptr) {
    // SQLite would open a 0-byte file as a valid empty database, so it is turned into damage here
    // and the caller can go on to another backup.
    if (PreferenceFiles::IsEmptyFile(path)) return {SQLITE_NOTADB, "empty file"};
    if (PreferenceFiles::KindOf(path) != PreferenceFiles::Kind::File) return {SQLITE_NOTADB, "not a file"};
    Status status;
    for (const auto mode : {SqliteDatabase::Mode::ReadOnly, SqliteDatabase::Mode::Immutable}) {
        SqliteDatabase db;
        status = db.Open(path, mode);
        if (status.Ok()) status = QuickCheck(db);
        if (status.Ok()) status = LoadRows(db, out);
        if (status.Ok() && run) status = ReadRun(db, *run);
        // Damage is a verdict on the contents, so it ends the loop. Other failures, such as a -shm
        // that cannot be created, get the second try with Immutable.
        if (status.Ok() || status.IsDamage()) break;
    }
    return status;
}

Status VacuumInto(SqliteDatabase& db, const std::string& target) {
    SqliteStatement vacuum;
    if (Status s = db.Prepare("VACUUM INTO ?1", vacuum); !s.Ok()) return s;
    // Binding the path avoids quoting it inside the SQL.
    vacuum.BindText(1, target);
    return Run(db, vacuum);
}

void RemoveQuietly(const std::string& path) {
    // A file that could not be removed shows up in the next VACUUM INTO, which then fails and is
    // reported.
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::string dataDir, Logger& log, Options options)
    : m_files(std::move(dataDir)), m_log(&log), m_options(std::move(options)), m_lastReopen(Clock::now()) {}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::Open(const std::string& dataDir, Logger& log,
                                                                  Options options) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // The directory itself decides, not `ec`: one that already exists is fine.
    if (!fs::is_directory(dataDir)) {
        return {nullptr,
                "cannot create " + dataDir + ": " + (ec ? ec.message() : std::string("not a directory"))};
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SqlitePreferenceBackend> backend(
        new SqlitePreferenceBackend(dataDir, log, std::move(options)));
    switch (backend->m_lock.Acquire(backend->m_files.Lock())) {
    case DirectoryLock::Result::HeldElsewhere:
        // A lock held by another process refuses the backend altogether, while a lock that cannot
        // be taken for other reasons still allows the read-only load below.
        return {nullptr, "another citybus is already using " + dataDir};
    case DirectoryLock::Result::Acquired:
        if (backend->OpenWritable(log)) return {std::move(backend), {}};
        break;
    case DirectoryLock::Result::Failed: backend->m_lastError = backend->m_lock.Error(); break;
    }
    // Without the lock or write access nothing is written; load what can be read.
    const std::string whyNot = backend->m_lastError;
    backend->OpenReadOnly(log);
    backend->m_lastError = whyNot;
    return {std::move(backend), {}};
}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::Open(const std::string& dataDir, Logger& log) {
    return Open(dataDir, log, Options{});
}

bool SqlitePreferenceBackend::OpenWritable(Logger& log) {
    const std::string path = m_files.Database();
    std::string reason;
    // Something other than a database file at the path is damage too: keep it and use a backup.
    switch (PreferenceFiles::KindOf(path)) {
    case PreferenceFiles::Kind::Missing: {
        // With no backup either, this is a first run and TryOpenWritable creates the file. A
        // backup without a database means the database was lost, so it is restored.
        bool anyBackup = false;
        for (int generation = 1; generation <= PreferenceFiles::kBackupCount; ++generation)
            anyBackup = anyBackup || PreferenceFiles::Exists(m_files.Backup(generation));
        if (anyBackup && !Repair("missing", true, log)) return false;
        break;
    }
    case PreferenceFiles::Kind::File: break;
    case PreferenceFiles::Kind::Directory:
        if (!Repair("a directory stands in its place", false, log)) return false;
        break;
    case PreferenceFiles::Kind::DanglingLink:
        if (!Repair("a link to a missing file", false, log)) return false;
        break;
    case PreferenceFiles::Kind::Other:
        if (!Repair("not a regular file", false, log)) return false;
        break;
    }
    // The second attempt checks what Repair put in place. If that is damaged too, opening fails
    // instead of looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (TryOpenWritable(reason)) {
        case Outcome::Ready:
            // TryOpenWritable has checked the database and filled m_stored by now, and MakeBackup
            // relies on both.
            MakeBackup(log);
            m_writable = true;
            return true;
        case Outcome::Unavailable:
            CloseDatabase();
            // SQLite's own words ("attempt to write a readonly database") do not say where.
            m_lastError = access(m_files.Dir().c_str(), W_OK) == 0
                              ? reason
                              : m_files.Dir() + " is not writable (" + reason + ")";
            return false;
        case Outcome::Damaged:
            // Repair renames and deletes these files, so the connection must let go of them first.
            CloseDatabase();
            if (!Repair(reason, false, log)) return false;
            break;
        }
    }
    m_lastError = "the restored " + path + " is damaged too (" + reason + ")";
    return false;
}

// Each step runs only if the ones before it succeeded, so `s` ends up holding the first failure.
// Damage is left for the caller to repair; other failures make the store unavailable.
SqlitePreferenceBackend::Outcome SqlitePreferenceBackend::TryOpenWritable(std::string& reason) {
    const std::string path = m_files.Database();
    // SQLite takes a 0-byte file for a new, empty database; here it means lost contents.
    if (PreferenceFiles::IsEmptyFile(path)) {
        reason = "empty file";
        return Outcome::Damaged;
    }
    // Taken before Open, which creates a missing file.
    const bool existed = PreferenceFiles::Exists(path);
    Status s = m_db.Open(path, SqliteDatabase::Mode::ReadWrite);
    // Checked before the first statement that may write, so a damaged file is not changed further.
    if (s.Ok()) s = QuickCheck(m_db);
    if (s.Ok()) s = m_db.Exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL skips the sync at each commit: a power cut may lose the latest commits
    // but does not corrupt the database.
    if (s.Ok()) s = m_db.Exec("PRAGMA synchronous=NORMAL");
    if (s.Ok()) s = m_db.Exec(kCreateTable);
    if (s.Ok()) s = LoadRows(m_db, m_stored);
    // SQLite can open a write-protected file read-only without an error, and CREATE TABLE IF NOT
    // EXISTS succeeds there when the table exists, so this has to be asked explicitly.
    if (s.Ok() && m_db.IsReadOnly()) s = {SQLITE_READONLY, path + " is write-protected"};
    if (s.Ok()) s = ReadRun(m_db, m_run);
    if (s.Ok()) {
        // Counts this opening, for example 41 becomes 42. user_version is a signed 32-bit field,
        // so the count stops at 2147483647 instead of wrapping.
        m_run = std::min<int64_t>(m_run + 1, std::numeric_limits<int32_t>::max());
        s = m_db.Exec(("PRAGMA user_version = " + std::to_string(m_run)).c_str());
    }
    // IMMEDIATE takes the write lock at the start, so a conflict shows at BEGIN and not halfway
    // through a batch.
    if (s.Ok()) s = m_db.Prepare("BEGIN IMMEDIATE", m_begin);
    if (s.Ok())
        s = m_db.Prepare("INSERT INTO prefs(key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         m_upsert);
    if (s.Ok()) s = m_db.Prepare("COMMIT", m_commit);
    if (s.Ok()) s = m_db.Prepare("ROLLBACK", m_rollback);
    if (s.Ok()) return Outcome::Ready;
    reason = s.message;
    if (s.IsDamage()) return Outcome::Damaged;
    // A file this attempt created (a full disk leaves it empty) would read as damage next time.
    if (!existed) {
        CloseDatabase();
        std::string ignored;
        m_files.RemoveDatabase(ignored);
    }
    return Outcome::Unavailable;
}

// Works in three stages: copy a good backup to the restoring path, keep the old files aside, then
// install the copy or clear the path for a fresh start. `missing` affects nothing but the log
// text, and `reason` is not used when it is set.
bool SqlitePreferenceBackend::Repair(const std::string& reason, bool missing, Logger& log) {
    const std::string path = m_files.Database();
    // The copy is complete before anything at the database path changes.
    const std::string restoring = m_files.Restoring();
    RemoveQuietly(restoring);
    std::string restored;
    std::string notes;
    bool copyFailed = false;
    for (int generation = 1; generation <= PreferenceFiles::kBackupCount && restored.empty(); ++generation) {
        const std::string backup = m_files.Backup(generation);
        if (!PreferenceFiles::Exists(backup)) continue;
        StoredValues probe;
        // The whole backup is checked and read before it is chosen; the values in `probe` are then
        // dropped.
        Status s = ReadOnlyLoad(backup, probe);
        if (!s.Ok()) {
            notes += "; skipped damaged backup " + backup + " (" + s.message + ")";
            continue;
        }
        SqliteDatabase source;
        // Immutable creates no -wal or -shm beside the backup.
        s = source.Open(backup, SqliteDatabase::Mode::Immutable);
        if (s.Ok()) s = VacuumInto(source, restoring);
        // The contents must reach the disk before the rename that installs them, or a power cut
        // could leave the new name on an incomplete file.
        if (s.Ok() && !PreferenceFiles::Sync(restoring)) s = {SQLITE_IOERR, "cannot sync " + restoring};
        if (s.Ok()) {
            restored = backup;
        } else {
            notes += "; cannot restore " + backup + " (" + s.message + ")";
            // Tells a good backup that could not be copied from having no good backup at all. It
            // matters only if no later generation can be restored.
            copyFailed = true;
            // Clears a partial copy so that the next generation can be written to the same path.
            RemoveQuietly(restoring);
        }
    }
    // A good backup that cannot be copied (a full disk) is no reason to start fresh: leave it all be.
    if (restored.empty() && copyFailed) {
        // Each note starts with ";", which substr(1) drops. A failed copy has added at least one
        // note, so the string is not empty here.
        m_lastError = "cannot repair " + path + notes.substr(1);
        return false;
    }
    if (!restored.empty()) Step(kStepRestoredCopyWritten);

    // Kept under a second name first, so no moment leaves neither the old file nor the restored one.
    const bool anythingThere = PreferenceFiles::Exists(path) || PreferenceFiles::Exists(path + "-wal") ||
                               PreferenceFiles::Exists(path + "-shm");
    std::string aside;
    std::string error;
    if (anythingThere) {
        if (!m_files.KeepDatabaseAside(aside, error)) {
            m_lastError = "cannot move the damaged file aside: " + error;
            // The restored copy is dropped, but the backup it came from is untouched.
            RemoveQuietly(restoring);
            return false;
        }
        Step(kStepDamagedKeptAside);
    }
    if (!(restored.empty() ? m_files.RemoveDatabase(error) : m_files.InstallRestored(error))) {
        m_lastError = "cannot put a restored copy in place: " + error;
        return false;
    }
    Step(kStepInstalled);

    std::string head = "preferences: " + path;
    if (missing)
        head += " is missing";
    else
        head += " is damaged (" + reason + ")";
    if (!aside.empty()) head += "; moved it to " + aside;
    // Starting fresh loses the stored values and is logged as an error; a restore is a warning.
    if (restored.empty())
        log.Error(head + notes + "; no backup restored, starting fresh");
    else
        log.Warning(head + notes + "; restored " + restored);
    return true;
}

void SqlitePreferenceBackend::OpenReadOnly(Logger& log) {
    m_writable = false;
    m_stored.clear();
    const std::string path = m_files.Database();
    const bool present = PreferenceFiles::KindOf(path) == PreferenceFiles::Kind::File;
    const Status s = present ? ReadOnlyLoad(path, m_stored) : Status{SQLITE_NOTADB, "missing"};
    if (s.Ok()) return;
    m_stored.clear();
    // A file that could not be read for another reason may be intact, so its older backups are not
    // loaded in its place.
    if (!s.IsDamage()) {
        log.Error("preferences: cannot read " + path + ": " + s.message + "; starting from defaults");
        return;
    }
    bool anyBackup = false;
    for (int generation = 1; generation <= PreferenceFiles::kBackupCount; ++generation)
        anyBackup = anyBackup || PreferenceFiles::Exists(m_files.Backup(generation));
    if (!present && !anyBackup) return; // a first run
    const std::string head = "preferences: " + path +
                             (present ? " is damaged (" + s.message + ") and stays in place" : " is missing");
    for (int generation = 1; generation <= PreferenceFiles::kBackupCount; ++generation) {
        const std::string backup = m_files.Backup(generation);
        // Takes the first generation that loads, newest first.
        if (PreferenceFiles::Exists(backup) && ReadOnlyLoad(backup, m_stored).Ok()) {
            log.Warning(head + "; loaded " + backup + " read-only");
            return;
        }
        // A failed load may have left some rows behind, and they must not mix with the next
        // backup's values.
        m_stored.clear();
    }
    log.Error(head + "; no backup is readable, starting from defaults");
}

// Runs after each successful opening for writing. It decides whether generation 1 moves down or is
// replaced, writes the new copy to the pending path and then renames it. A failure is logged and
// does not stop the store from opening.
void SqlitePreferenceBackend::MakeBackup(Logger& log) {
    // A fresh store holds nothing worth a generation.
    if (m_stored.empty()) return;
    struct Generation {
        bool good = false;
        StoredValues values;
        int64_t run = 0;
        std::chrono::system_clock::time_point written;
    };
    const auto read = [this](int number) {
        Generation generation;
        const std::string path = m_files.Backup(number);
        if (!PreferenceFiles::Exists(path)) return generation;
        // A missing or unreadable backup has good == false, and its values and run must then be
        // ignored.
        generation.good = ReadOnlyLoad(path, generation.values, &generation.run).Ok();
        generation.written = PreferenceFiles::WrittenAt(path);
        return generation;
    };
    const Generation newest = read(1);
    // Starts that find the values unchanged leave the backups as they are.
    if (newest.good && newest.values == m_stored) return;
    // The newest backup moves down only when it is some runs or a day younger than the older one,
    // so a few quick starts cannot push every generation out.
    bool shift = false;
    // An unusable generation 1 is simply replaced, so it cannot push out a good generation 2.
    if (newest.good) {
        const Generation older = read(2);
        // With the older backup from run 10, a newest from run 12 is replaced (2 runs apart),
        // while one from run 13 moves down (3 apart). An unusable older backup is always worth
        // replacing.
        shift = !older.good || newest.run - older.run >= kRunsBetweenGenerations ||
                newest.written - older.written >= kTimeBetweenGenerations;
        if (m_options.progress) {
            const int64_t now = m_options.progress(m_stored);
            const int64_t first = m_options.progress(newest.values);
            // The lowest value lets generation 1 win the comparison when there is no usable second
            // one.
            const int64_t second = older.good ? m_options.progress(older.values) : INT64_MIN;
            // The generation with the most progress is kept. With now 5, first 9 and second 7,
            // generation 1 moves down and the 9 survives. With now 5, first 7 and second 9,
            // nothing moves, so the 7 is replaced and the 9 stays. On a tie for the most between
            // the two backups, one of them survives either way.
            if (first > now && first > second) shift = true;
            if (older.good && second > first && second > now) shift = false;
        }
    }
    const std::string pending = m_files.PendingBackup();
    // A leftover from a run that died mid-backup; VACUUM INTO refuses to overwrite it.
    RemoveQuietly(pending);
    const Status s = VacuumInto(m_db, pending);
    std::string error = s.message;
    // InstallPendingBackup overwrites `error` with its own message if it fails.
    if (s.Ok() && m_files.InstallPendingBackup(shift, error)) return;
    RemoveQuietly(pending);
    log.Warning("preferences: cannot back up " + m_files.Database() + ": " + error);
}

void SqlitePreferenceBackend::RetryWritable() {
    const Clock::time_point now = Clock::now();
    // m_lastReopen starts at construction, so with the default interval the first retry comes no
    // sooner than 5 seconds after that. A steady clock keeps changes to the system time out of
    // this.
    if (now - m_lastReopen < m_options.reopenInterval) return;
    // Set before trying, so a failed try also waits out the interval.
    m_lastReopen = now;
    // The lock may already be held, when the earlier failure was in opening the file.
    if (!m_lock.IsHeld()) {
        switch (m_lock.Acquire(m_files.Lock())) {
        case DirectoryLock::Result::Acquired: break;
        case DirectoryLock::Result::HeldElsewhere:
            m_lastError = "another citybus is using " + m_files.Dir();
            return;
        case DirectoryLock::Result::Failed: m_lastError = m_lock.Error(); return;
        }
    }
    // The result is not needed here: OpenWritable sets m_writable on success and m_lastError on
    // failure, and Write looks at m_writable.
    OpenWritable(*m_log);
}

void SqlitePreferenceBackend::Step(std::string_view step) const {
    if (m_options.afterRepairStep) m_options.afterRepairStep(step);
}

void SqlitePreferenceBackend::CloseDatabase() {
    // Statements go before the connection, because sqlite3_close_v2 keeps the database open while
    // any of them remain.
    m_begin = {};
    m_upsert = {};
    m_commit = {};
    m_rollback = {};
    m_db.Close();
}

std::vector<PreferenceBackend::Entry> SqlitePreferenceBackend::LoadAll() {
    // Comes from memory, in key order, without reading the file.
    return {m_stored.begin(), m_stored.end()};
}

// Applies the batch as one transaction: either all changes are committed or none are. On failure
// LastError gives the reason and m_stored keeps its old values.
bool SqlitePreferenceBackend::Write(const std::vector<Entry>& changes) {
    if (!m_writable) RetryWritable();
    if (!m_writable) return false;
    // Tested after the writable check, so an empty batch still reports an unwritable store.
    if (changes.empty()) return true;
    Status s = Run(m_db, m_begin);
    for (const auto& [key, value] : changes) {
        if (!s.Ok()) break;
        s = m_db.Check(m_upsert.BindText(1, key));
        if (s.Ok()) s = m_db.Check(m_upsert.BindInt(2, value));
        if (s.Ok()) s = Run(m_db, m_upsert);
    }
    if (s.Ok()) s = Run(m_db, m_commit);
    if (!s.Ok()) {
        // A failed BEGIN opens no transaction, and SQLite may already have rolled back by itself
        // after errors such as a full disk. The rollback's own result is ignored so that `s` keeps
        // the original cause.
        if (m_db.InTransaction()) Run(m_db, m_rollback);
        m_lastError = s.message;
        return false;
    }
    // Done after the commit, so memory does not run ahead of the file. If a key occurs twice in
    // the batch, the last value wins here as it does in the upsert.
    for (const auto& [key, value] : changes)
        m_stored.insert_or_assign(key, value);
    return true;
}

std::string SqlitePreferenceBackend::Describe() const { return m_files.Database(); }

} // namespace citybus
