#pragma once

#include "platform/sqlite/SqliteStatement.h"

#include <string>

struct sqlite3;

namespace citybus {

// Owns one SQLite connection and turns its failures into a code plus readable text.
class SqliteDatabase {
public:
    enum class Mode {
        ReadWrite, // creates the file when missing
        ReadOnly,
        Immutable, // read-only without locks or -shm: for files nothing else writes, or read-only dirs
    };

    struct Status {
        int code = 0; // SQLite primary result code, 0 = ok
        std::string message;

        bool Ok() const { return code == 0; }
        /// Corrupt or not a database at all.
        bool IsDamage() const;
    };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Status Open(const std::string& path, Mode mode);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    /// True when SQLite fell back to read-only (the file is write-protected).
    bool IsReadOnly() const;
    /// True while a transaction is open; a failed COMMIT can leave one behind.
    bool InTransaction() const;

    /// Runs fixed SQL without parameters.
    Status Exec(const char* sql);
    Status Prepare(const char* sql, SqliteStatement& out);
    /// Status for a result code a statement of this connection returned.
    Status Check(int code) const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace citybus
