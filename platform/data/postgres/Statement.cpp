/*
 * Runs a server-prepared statement whose parameters are kept as text. Bind calls fill m_values and
 * m_null, the first step sends them and receives the whole result, and later steps only move m_row
 * through it. Columns may be read only after a step that returned true, because the end of the
 * rows, an error, a reset or a new bind clears the result. Bound values survive a reset.
 */
#include "platform/data/postgres/Statement.h"

#include "platform/data/postgres/Error.h"

#include <charconv>
#include <cstdlib>

namespace platform::data::postgres {

Statement::~Statement() {
    reset();
    // The server keeps a prepared statement until the session ends, so it is freed by name here.
    // With a broken connection there is no session left to tell.
    if (PQstatus(m_connection) == CONNECTION_OK) {
        std::string const sql = "DEALLOCATE " + m_name;
        PQclear(PQexec(m_connection, sql.c_str()));
    }
}

// Indexes start at 1. The reset makes the next step execute again with the new value. Binding
// index 3 first makes room for three parameters, and 1 and 2 stay NULL until they are bound.
std::string& Statement::slot(int index) {
    reset();
    auto const position = static_cast<std::size_t>(index - 1);
    if (m_values.size() <= position) {
        m_values.resize(position + 1);
        m_null.resize(position + 1, true);
    }
    m_null[position] = false;
    return m_values[position];
}

void Statement::bindNull(int index) {
    slot(index);
    // Must follow slot, which marks the parameter as not null.
    m_null[static_cast<std::size_t>(index - 1)] = true;
}

void Statement::bindInteger(int index, std::int64_t value) {
    std::string& text = slot(index);
    // The longest 64-bit integer, -9223372036854775808, takes 20 characters.
    char buffer[24];
    auto const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.assign(buffer, end);
}

void Statement::bindReal(int index, double value) {
    std::string& text = slot(index);
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters.
    char buffer[32];
    auto const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.assign(buffer, end);
}

void Statement::bindText(int index, std::string_view utf8) {
    slot(index).assign(utf8);
}

Result<bool> Statement::step() {
    if (!m_result) {
        // Rebuilt for each execution, since binding may have moved the strings. A null pointer is
        // how libpq is told of an SQL NULL.
        m_pointers.resize(m_values.size());
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_pointers[i] = m_null[i] ? nullptr : m_values[i].c_str();
        m_result = PQexecPrepared(m_connection, m_name.c_str(), static_cast<int>(m_values.size()),
                                  m_pointers.data(), nullptr, nullptr, 0);
        ExecStatusType const status = PQresultStatus(m_result);
        // A command without rows has a row count of 0, so its first step already returns false.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            Error error = makeError(m_connection, m_result);
            // Only after makeError, which reads the message out of the result.
            reset();
            return error;
        }
        m_rows = PQntuples(m_result);
        m_row = -1;
    }
    // With two rows, m_row goes from -1 to 0 and 1, then reaches 2 and the result is dropped; one
    // more step would execute the statement again.
    if (++m_row < m_rows)
        return true;
    reset();
    return false;
}

bool Statement::isNull(int column) const {
    return PQgetisnull(m_result, m_row, column) != 0;
}

// A NULL arrives as empty text and gives 0; isNull tells it from a real zero.
std::int64_t Statement::integer(int column) const {
    std::string_view const value = text(column);
    std::int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

double Statement::real(int column) const {
    std::string_view const value = text(column);
    double number = 0;
    auto const parsed = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars knows no "Infinity" or "NaN", which the server writes out in words.
    if (parsed.ec != std::errc())
        number = std::strtod(std::string(value).c_str(), nullptr);
    return number;
}

// The view points into the result, so it is valid only until the result is cleared.
std::string_view Statement::text(int column) const {
    char const* value = PQgetvalue(m_result, m_row, column);
    return {value, static_cast<std::size_t>(PQgetlength(m_result, m_row, column))};
}

void Statement::reset() {
    // A null m_result is what makes the next step execute.
    if (m_result) {
        PQclear(m_result);
        m_result = nullptr;
    }
    m_row = -1;
    m_rows = 0;
}

} // namespace platform::data::postgres
