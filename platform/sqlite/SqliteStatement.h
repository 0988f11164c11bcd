#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace citybus {

// Owns one prepared statement; Step returns the raw SQLite result code.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int BindText(int index, std::string_view text);
    int BindInt(int index, int64_t value);
    int Step();
    /// Makes the statement ready to run again (bindings are kept).
    void Reset();

    std::string_view ColumnText(int column) const;
    int64_t ColumnInt(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace citybus
