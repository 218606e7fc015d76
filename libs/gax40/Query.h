#pragma once

#include "platform/core/Result.h"
#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/StatementText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace GAX40 {

// One prepared statement of the security tables. Parameters are written ?1, ?2, ... in the SQL and
// turned into the engine's own placeholders; texts are bound and read in Windows-1252 and converted
// to and from the database's UTF-8 here. Reading to the last row (or run()) ends an execution, so
// the statement can be bound and run again; whatever it has not read when it goes away is reset, so
// no read outlives it.
class Query {
public:
    static platform::Result<Query> prepare(std::shared_ptr<platform::data::Connection> connection,
                                           std::string_view sql);
    // A statement built for the connection's engine (StatementText.h), its placeholders already the
    // engine's own.
    static platform::Result<Query> prepare(std::shared_ptr<platform::data::Connection> connection,
                                           const platform::data::sql::StatementText& statement);

    Query(Query&&) noexcept = default;
    Query& operator=(Query&&) noexcept = default;
    ~Query();

    Query& bind(int index, std::string_view cp1252);
    Query& bind(int index, std::int64_t value);

    // Moves to the next row: true when there is one to read.
    platform::Result<bool> next();
    // Runs a statement that returns no rows.
    platform::Result<void> run();

    platform::Result<std::string> text(int column) const;
    // The first `count` columns of the row as texts.
    platform::Result<std::vector<std::string>> texts(int count) const;
    std::int64_t integer(int column) const;

    // Every remaining row, each made by `make(query)`, which returns a Result of the row's value.
    template <typename Make, typename Row = std::remove_cvref_t<
                                 decltype(std::declval<Make&>()(std::declval<Query&>()).value())>>
    platform::Result<std::vector<Row>> collect(Make make) {
        std::vector<Row> rows;
        for (;;) {
            auto row = next();
            if (!row)
                return row.error();
            if (!row.value())
                return rows;
            auto made = make(*this);
            if (!made)
                return made.error();
            rows.push_back(std::move(made.value()));
        }
    }

private:
    Query(std::shared_ptr<platform::data::Connection> connection,
          std::unique_ptr<platform::data::Statement> statement)
        : m_connection(std::move(connection)), m_statement(std::move(statement)) {}

    // Kept so the statement never outlives the connection it was prepared on.
    std::shared_ptr<platform::data::Connection> m_connection;
    std::unique_ptr<platform::data::Statement> m_statement;
};

} // namespace GAX40
