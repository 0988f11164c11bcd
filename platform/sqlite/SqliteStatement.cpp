/*
 * Holds a prepared SQLite statement and finalizes it when the owner is destroyed or assigned over.
 * A moved-from object holds null, for which finalizing does nothing. Callers bind, step, read
 * columns while a row is current, and reset before binding again.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace citybus {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so
// `text` need not outlive it.
int SqliteStatement::BindText(int index, std::string_view text) {
    return sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

int SqliteStatement::BindInt(int index, int64_t value) {
    return sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::Step() { return sqlite3_step(m_statement); }

void SqliteStatement::Reset() { sqlite3_reset(m_statement); }

// Columns count from 0. The view points into SQLite's memory, so copy it before the next Step or
// Reset; NULL reads as empty.
std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(m_statement, column); }

} // namespace citybus
