/*
 * Wraps one prepared statement, converting its numbered parameters and its texts between the
 * callers' form and the database's. Callers prepare, bind, then either step with next() and read
 * columns, or call run(). Errors from binding have no result of their own here, while those of
 * preparing, stepping and converting text are returned.
 */
#include "libs/gax40/Query.h"

#include "platform/core/Cp1252.h"

#include <cassert>

namespace GAX40 {

platform::Result<Query> Query::prepare(std::shared_ptr<platform::data::Connection> connection,
                                       std::string_view sql) {
    std::string text;
    text.reserve(sql.size());
    // In "= ?12)" the digits run up to the parenthesis, so placeholder 12 is asked for and i is
    // left on the "2" for the loop to step past. Quotes are not recognised: a question mark inside
    // an SQL literal would be taken for a parameter too.
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '?') {
            text += sql[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9')
            ++end;
        // Every parameter of ours is numbered; a bare "?" is a mistake in the SQL text.
        assert(end > i + 1);
        text += connection->placeholder(std::stoi(std::string(sql.substr(i + 1, end - i - 1))));
        i = end - 1;
    }
    auto statement = connection->prepare(text);
    if (!statement)
        return statement.error();
    return Query(std::move(connection), std::move(statement.value()));
}

platform::Result<Query> Query::prepare(std::shared_ptr<platform::data::Connection> connection,
                                       const platform::data::sql::StatementText& built) {
    auto statement = connection->prepare(built.text);
    if (!statement)
        return statement.error();
    return Query(std::move(connection), std::move(statement.value()));
}

Query::~Query() {
    // A Query that has been moved from holds no statement.
    if (m_statement)
        m_statement->reset();
}

Query& Query::bind(int index, std::string_view cp1252) {
    m_statement->bindText(index, platform::cp1252ToUtf8(cp1252));
    return *this;
}

Query& Query::bind(int index, std::int64_t value) {
    m_statement->bindInteger(index, value);
    return *this;
}

platform::Result<bool> Query::next() {
    return m_statement->step();
}

// Steps until no row is left, discarding any that come, because that is what ends the execution
// and allows another bind.
platform::Result<void> Query::run() {
    for (;;) {
        auto row = m_statement->step();
        if (!row)
            return row.error();
        if (!row.value())
            return {};
    }
}

platform::Result<std::string> Query::text(int column) const {
    return platform::utf8ToCp1252(m_statement->text(column));
}

// One text that cannot be converted fails the whole row.
platform::Result<std::vector<std::string>> Query::texts(int count) const {
    std::vector<std::string> values;
    for (int column = 0; column < count; ++column) {
        auto value = text(column);
        if (!value)
            return value.error();
        values.push_back(std::move(value.value()));
    }
    return values;
}

std::int64_t Query::integer(int column) const {
    return m_statement->integer(column);
}

} // namespace GAX40
