/*
 * Wraps one SQLite connection: Open builds a file URI and connects, Prepare hands out statements,
 * and result codes come back as a Status. Check reads the connection's latest error text, so it
 * has to follow the failing call before another call on the same connection. Opening without
 * SQLite's mutex means that one thread at a time may use the connection and its statements.
 */
#include "platform/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace citybus {

namespace {

// SQLite URIs treat these as syntax; everything else may stay as is.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        // A '#' (0x23) becomes "%23" and a '?' (0x3F) becomes "%3F". '%' is escaped as well, or a
        // file name containing "%41" would be decoded to "A".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

} // namespace

bool SqliteDatabase::Status::IsDamage() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

SqliteDatabase::~SqliteDatabase() { Close(); }

// The source is left with a null handle, so its destructor closes nothing.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        Close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

SqliteDatabase::Status SqliteDatabase::Open(const std::string& path, Mode mode) {
    Close();
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const char* query = "";
    switch (mode) {
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Immutable:
        flags |= SQLITE_OPEN_READONLY;
        query = "?immutable=1";
        break;
    }
    const int code = sqlite3_open_v2(FileUri(path, query).c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite can leave a handle behind even when opening fails, and the message belongs to it,
        // so it is read before Close. The mask keeps the primary code: 1544 & 0xFF is 8,
        // SQLITE_READONLY.
        Status status{code & 0xFF, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)};
        Close();
        return status;
    }
    return {};
}

void SqliteDatabase::Close() {
    // close_v2 defers until statements owned elsewhere are finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::IsReadOnly() const { return sqlite3_db_readonly(m_db, "main") == 1; }

bool SqliteDatabase::InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

SqliteDatabase::Status SqliteDatabase::Exec(const char* sql) {
    return Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

SqliteDatabase::Status SqliteDatabase::Prepare(const char* sql, SqliteStatement& out) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    // On failure SQLite leaves `statement` null, and `out` then wraps no statement.
    out = SqliteStatement(statement);
    return Check(code);
}

SqliteDatabase::Status SqliteDatabase::Check(int code) const {
    // ROW and DONE are how a step reports success, so they count as ok too.
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return {};
    return {code & 0xFF, sqlite3_errmsg(m_db)};
}

} // namespace citybus
