#pragma once

#include "platform/data/Statement.h"

#include <sqlite3.h>

namespace platform::data::sqlite {

// A prepared SQLite statement. It resets itself when it reaches its end or fails, so its read
// ends with the last row.
class Statement final : public data::Statement {
public:
    Statement(sqlite3* database, sqlite3_stmt* statement) : m_database(database), m_statement(statement) {}
    ~Statement() override;

    void bindNull(int index) override;
    void bindInteger(int index, std::int64_t value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, std::string_view utf8) override;

    Result<bool> step() override;

    bool isNull(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string_view text(int column) const override;
    void readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const override;

    void reset() override;
    bool readOnly() const override { return sqlite3_stmt_readonly(m_statement) != 0; }

private:
    void readyToBind();

    sqlite3* m_database;
    sqlite3_stmt* m_statement;
    bool m_running = false;
};

} // namespace platform::data::sqlite
