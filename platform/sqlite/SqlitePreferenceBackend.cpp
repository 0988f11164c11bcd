#include "platform/sqlite/SqlitePreferenceBackend.h"

#include "platform/Logger.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace citybus {

namespace {

namespace fs = std::filesystem;
using Status = SqliteDatabase::Status;
using StoredValues = std::map<std::string, int32_t, std::less<>>;

// STRICT and the CHECK keep every stored value a 32-bit integer, whoever writes the file.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";

Status Run(SqliteDatabase& db, SqliteStatement& statement) {
    const Status status = db.Check(statement.Step());
    statement.Reset();
    return status;
}

Status QuickCheck(SqliteDatabase& db) {
    SqliteStatement check;
    if (Status s = db.Prepare("PRAGMA quick_check", check); !s.Ok()) return s;
    const int code = check.Step();
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? Status{SQLITE_CORRUPT, "quick_check gave no answer"} : db.Check(code);
    const std::string first(check.ColumnText(0));
    if (first == "ok" && check.Step() == SQLITE_DONE) return {};
    return {SQLITE_CORRUPT, "quick_check: " + first};
}

Status HasPrefsTable(SqliteDatabase& db, bool& has) {
    SqliteStatement query;
    if (Status s = db.Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", query); !s.Ok())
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
    while ((code = select.Step()) == SQLITE_ROW)
        out.insert_or_assign(std::string(select.ColumnText(0)), static_cast<int32_t>(select.ColumnInt(1)));
    return db.Check(code);
}

// Reads a file without changing it; Immutable covers read-only dirs where no -shm can be made.
Status ReadOnlyLoad(const std::string& path, StoredValues& out) {
    if (PreferenceFiles::IsEmptyFile(path)) return {SQLITE_NOTADB, "empty file"};
    Status status;
    for (const auto mode : {SqliteDatabase::Mode::ReadOnly, SqliteDatabase::Mode::Immutable}) {
        SqliteDatabase db;
        status = db.Open(path, mode);
        if (status.Ok()) status = QuickCheck(db);
        if (status.Ok()) status = LoadRows(db, out);
        if (status.Ok() || status.IsDamage()) break;
    }
    return status;
}

Status VacuumInto(SqliteDatabase& db, const std::string& target) {
    SqliteStatement vacuum;
    if (Status s = db.Prepare("VACUUM INTO ?1", vacuum); !s.Ok()) return s;
    vacuum.BindText(1, target);
    return Run(db, vacuum);
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::string dataDir) : m_files(std::move(dataDir)) {}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::Open(const std::string& dataDir, Logger& log) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        return {nullptr, "cannot create " + dataDir + ": " + (ec ? ec.message() : std::string("not a directory"))};
    }
    std::unique_ptr<SqlitePreferenceBackend> backend(new SqlitePreferenceBackend(dataDir));
    switch (backend->m_lock.Acquire(backend->m_files.Lock())) {
    case DirectoryLock::Result::HeldElsewhere: return {nullptr, "another citybus is already using " + dataDir};
    case DirectoryLock::Result::Acquired:
        if (backend->OpenWritable(log)) return {std::move(backend), {}};
        break;
    case DirectoryLock::Result::Failed: backend->m_lastError = backend->m_lock.Error(); break;
    }
    // Without the lock or write access nothing is written; load what can be read.
    backend->OpenReadOnly(log);
    return {std::move(backend), {}};
}

bool SqlitePreferenceBackend::OpenWritable(Logger& log) {
    std::string reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (TryOpenWritable(reason)) {
        case Outcome::Ready:
            MakeBackup(log);
            m_writable = true;
            return true;
        case Outcome::Unavailable:
            CloseDatabase();
            // SQLite's own words ("attempt to write a readonly database") do not say where.
            m_lastError = access(m_files.Dir().c_str(), W_OK) == 0 ? reason
                                                                   : m_files.Dir() + " is not writable (" + reason + ")";
            return false;
        case Outcome::Damaged:
            CloseDatabase();
            if (!Repair(reason, log)) return false;
            break;
        }
    }
    m_lastError = "the restored " + m_files.Database() + " is damaged too (" + reason + ")";
    return false;
}

SqlitePreferenceBackend::Outcome SqlitePreferenceBackend::TryOpenWritable(std::string& reason) {
    const std::string path = m_files.Database();
    // SQLite takes a 0-byte file for a new, empty database; here it means lost contents.
    if (PreferenceFiles::IsEmptyFile(path)) {
        reason = "empty file";
        return Outcome::Damaged;
    }
    Status s = m_db.Open(path, SqliteDatabase::Mode::ReadWrite);
    if (s.Ok()) s = QuickCheck(m_db);
    if (s.Ok()) s = m_db.Exec("PRAGMA journal_mode=WAL");
    if (s.Ok()) s = m_db.Exec("PRAGMA synchronous=NORMAL");
    if (s.Ok()) s = m_db.Exec(kCreateTable);
    if (s.Ok()) s = LoadRows(m_db, m_stored);
    if (s.Ok() && m_db.IsReadOnly()) s = {SQLITE_READONLY, path + " is write-protected"};
    if (s.Ok()) s = m_db.Prepare("BEGIN IMMEDIATE", m_begin);
    if (s.Ok()) s = m_db.Prepare("INSERT INTO prefs(key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 m_upsert);
    if (s.Ok()) s = m_db.Prepare("COMMIT", m_commit);
    if (s.Ok()) s = m_db.Prepare("ROLLBACK", m_rollback);
    if (s.Ok()) return Outcome::Ready;
    reason = s.message;
    return s.IsDamage() ? Outcome::Damaged : Outcome::Unavailable;
}

bool SqlitePreferenceBackend::Repair(const std::string& reason, Logger& log) {
    const std::string path = m_files.Database();
    std::string aside;
    std::string error;
    if (!m_files.MoveDatabaseAside(aside, error)) {
        m_lastError = "cannot move the damaged file aside: " + error;
        return false;
    }
    std::string restored;
    std::string notes;
    for (int generation = 1; generation <= PreferenceFiles::kBackupCount && restored.empty(); ++generation) {
        const std::string backup = m_files.Backup(generation);
        if (!PreferenceFiles::Exists(backup)) continue;
        StoredValues probe;
        Status s = ReadOnlyLoad(backup, probe);
        if (!s.Ok()) {
            notes += "; skipped damaged backup " + backup + " (" + s.message + ")";
            continue;
        }
        SqliteDatabase source;
        s = source.Open(backup, SqliteDatabase::Mode::Immutable);
        if (s.Ok()) s = VacuumInto(source, path);
        if (s.Ok()) {
            restored = backup;
        } else {
            notes += "; cannot restore " + backup + " (" + s.message + ")";
            RemoveQuietly(path);
        }
    }
    const std::string head = "preferences: " + path + " is damaged (" + reason + "); moved it to " + aside;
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
    if (!PreferenceFiles::Exists(path)) return;
    const Status s = ReadOnlyLoad(path, m_stored);
    if (s.Ok()) return;
    m_stored.clear();
    if (!s.IsDamage()) {
        log.Error("preferences: cannot read " + path + ": " + s.message + "; starting from defaults");
        return;
    }
    const std::string head = "preferences: " + path + " is damaged (" + s.message + ") and stays in place";
    for (int generation = 1; generation <= PreferenceFiles::kBackupCount; ++generation) {
        const std::string backup = m_files.Backup(generation);
        if (PreferenceFiles::Exists(backup) && ReadOnlyLoad(backup, m_stored).Ok()) {
            log.Warning(head + "; loaded " + backup + " read-only");
            return;
        }
        m_stored.clear();
    }
    log.Error(head + "; no backup is readable, starting from defaults");
}

void SqlitePreferenceBackend::MakeBackup(Logger& log) {
    const std::string pending = m_files.PendingBackup();
    // A leftover from a run that died mid-backup; VACUUM INTO refuses to overwrite it.
    RemoveQuietly(pending);
    const Status s = VacuumInto(m_db, pending);
    std::string error = s.message;
    if (s.Ok() && m_files.InstallPendingBackup(error)) return;
    RemoveQuietly(pending);
    log.Warning("preferences: cannot back up " + m_files.Database() + ": " + error);
}

void SqlitePreferenceBackend::CloseDatabase() {
    m_begin = {};
    m_upsert = {};
    m_commit = {};
    m_rollback = {};
    m_db.Close();
}

std::vector<PreferenceBackend::Entry> SqlitePreferenceBackend::LoadAll() {
    return {m_stored.begin(), m_stored.end()};
}

bool SqlitePreferenceBackend::Write(const std::vector<Entry>& changes) {
    if (!m_writable) return false;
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
        if (m_db.InTransaction()) Run(m_db, m_rollback);
        m_lastError = s.message;
        return false;
    }
    for (const auto& [key, value] : changes) m_stored.insert_or_assign(key, value);
    return true;
}

std::string SqlitePreferenceBackend::Describe() const {
    return m_files.Database();
}

} // namespace citybus
