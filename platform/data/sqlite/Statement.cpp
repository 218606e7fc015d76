/*
 * Binds, steps and reads a prepared SQLite statement, which it owns and finalizes. Step sets
 * m_running and reset clears it, which tells the bind calls whether the statement has to be
 * rewound first. Column reads refer to the row of the last step that returned true. Bound values
 * survive a reset, so a statement can run again after changing only some of them.
 */
#include "platform/data/sqlite/Statement.h"

#include "platform/data/sqlite/Error.h"

namespace platform::data::sqlite {

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

// SQLite refuses to bind to a statement that has been stepped and not reset. Only the first bind
// after a step resets; the next ones find m_running false.
void Statement::readyToBind() {
    if (m_running)
        reset();
}

void Statement::bindNull(int index) {
    readyToBind();
    sqlite3_bind_null(m_statement, index);
}

void Statement::bindInteger(int index, std::int64_t value) {
    readyToBind();
    sqlite3_bind_int64(m_statement, index, value);
}

void Statement::bindReal(int index, double value) {
    readyToBind();
    sqlite3_bind_double(m_statement, index, value);
}

void Statement::bindText(int index, std::string_view utf8) {
    readyToBind();
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive this
    // call.
    sqlite3_bind_text64(m_statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Result<bool> Statement::step() {
    // Set before the outcome is known, since a row leaves the statement running until a later step
    // or bind resets it.
    m_running = true;
    int const code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    // Resetting at the end or on failure ends the statement's read at once. The error is taken
    // first, while the message is still the step's.
    if (code == SQLITE_DONE) {
        reset();
        return false;
    }
    Error error = makeError(m_database, code);
    reset();
    return error;
}

bool Statement::isNull(int column) const {
    // Ask this before reading the value: once SQLite has converted a column, its type is no longer
    // defined.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    // A NULL reads as 0, so isNull is needed to tell them apart.
    return sqlite3_column_int64(m_statement, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string_view Statement::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change its
    // size. The view lasts only until the statement is stepped or reset, or the column is
    // converted again.
    auto const* data = reinterpret_cast<char const*>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

// Each value is read from the row as it is, converted only where SQLite holds it in another form.
void Statement::readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const {
    // With first = 2 and three kinds, columns 2, 3 and 4 fill values[0] to values[2]; the caller
    // provides room for as many values as kinds.
    for (ColumnKind const kind : kinds) {
        sqlite3_value* const cell = sqlite3_column_value(m_statement, first++);
        ColumnValue& value = *values++;
        // Clears what an earlier row may have left, so only the field of the requested kind, or
        // null, is set.
        value = {};
        if (sqlite3_value_type(cell) == SQLITE_NULL) {
            value.null = true;
            continue;
        }
        switch (kind) {
        case ColumnKind::Integer:
            value.integer = sqlite3_value_int64(cell);
            break;
        case ColumnKind::Real:
            value.real = sqlite3_value_double(cell);
            break;
        case ColumnKind::Text:
            if (auto const* data = reinterpret_cast<char const*>(sqlite3_value_text(cell)))
                value.text = {data, static_cast<std::size_t>(sqlite3_value_bytes(cell))};
            break;
        }
    }
}

void Statement::reset() {
    // The code returned here only repeats the failure of the last step, which step has already
    // reported.
    sqlite3_reset(m_statement);
    m_running = false;
}

} // namespace platform::data::sqlite
