/*
 * Creates, reads, counts and prunes the audit table with SQL text put together at run time. A
 * filter first becomes a WHERE clause with its texts, and a second pass binds them, so both must
 * visit the conditions in the same order. Reading pages through the table by id, while counting
 * and pruning share a helper that prepares a filtered statement. The order of
 * audit::writtenColumns ties the schema, the SELECT list and the writer's INSERT together.
 */
#include "platform/data/AuditTrail.h"

#include "platform/data/AuditFields.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::data {

namespace {

// Entries are read a page at a time by their id, so a long trail never sits in memory whole (libpq
// would otherwise fetch a whole result at once).
constexpr std::size_t readPageRows = 500;

struct Query {
    std::string where;
    std::vector<std::string> texts; // bound in order, after the record id when there is one
};

// Numbers the placeholders from 1, record id first. With record 7 and user "ANA", record_id is
// tested against placeholder 1 and user_name against placeholder 2, and texts holds just "ANA".
// Without conditions the clause stays empty, which readAudit checks before adding its own.
Query whereClause(const Connection& connection, const AuditFilter& filter) {
    Query query;
    int number = 0;
    auto condition = [&](std::string_view column, std::string_view op) {
        query.where += (query.where.empty() ? " WHERE " : " AND ") + sql::quote(column) + " " +
                       std::string(op) + " " + connection.placeholder(++number);
    };
    if (filter.record != 0)
        condition("record_id", "=");
    // Times are compared as text, which works because they run from year to second in fixed width.
    // A since of "2026-12-25" sorts before "2026-12-25 09:30:00" and keeps it; a before of
    // "2026-12-26" keeps the whole of the 25th.
    for (auto const& [value, column, op] :
         {std::tuple{&filter.table, "table_name", "="}, std::tuple{&filter.since, "changed_at", ">="},
          std::tuple{&filter.before, "changed_at", "<"}, std::tuple{&filter.user, "user_name", "="}}) {
        if (!value->empty()) {
            condition(column, op);
            query.texts.push_back(*value);
        }
    }
    return query;
}

int bindFilter(Statement& statement, const AuditFilter& filter, const Query& query) {
    int number = 0;
    if (filter.record != 0)
        statement.bindInteger(++number, filter.record);
    for (const std::string& text : query.texts)
        statement.bindText(++number, text);
    return number;
}

Result<std::string> auditTable(Database& database) {
    std::string_view const table = database.dictionary().auditTable;
    if (table.empty())
        return makeError(ErrorCategory::NotFound, "Esta base de datos no lleva registro de cambios.");
    return sql::quote(table);
}

} // namespace

std::string_view auditOperationName(AuditOperation operation) {
    switch (operation) {
    case AuditOperation::Insert:
        return "alta";
    case AuditOperation::Change:
        return "cambio";
    case AuditOperation::Delete:
        return "baja";
    }
    return {};
}

Result<void> createAuditTable(Connection& connection, std::string_view table) {
    bool const postgres = connection.engine() == Engine::Postgres;
    std::string const name = sql::quote(table);
    std::string text = "CREATE TABLE IF NOT EXISTS " + name + " (" + sql::quote(audit::idColumn) +
                       (postgres ? " bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                 : " INTEGER PRIMARY KEY AUTOINCREMENT");
    for (std::string_view column : audit::writtenColumns) {
        bool const number = column == "record_id";
        text += ", " + sql::quote(column) + (number ? (postgres ? " bigint" : " INTEGER") : " text") +
                " NOT NULL";
    }
    text += ")";
    if (auto made = connection.execute(text); !made)
        return made;
    std::string const prefix = std::string(table) + "_";
    // Serves the history of one record: table and record match by equality, and the id behind them
    // gives the order readAudit asks for. For a table named "audit" this index is "audit_record"
    // and the next "audit_time".
    if (auto made = connection.execute("CREATE INDEX IF NOT EXISTS " + sql::quote(prefix + "record") +
                                       " ON " + name + " (" + sql::quote("table_name") + ", " +
                                       sql::quote("record_id") + ", " + sql::quote(audit::idColumn) + ")");
        !made)
        return made;
    return connection.execute("CREATE INDEX IF NOT EXISTS " + sql::quote(prefix + "time") + " ON " + name +
                              " (" + sql::quote("changed_at") + ")");
}

// Each page asks for ids beyond the last one seen instead of using an offset, so entries removed
// meanwhile do not shift the pages. A failure midway returns the error although `each` has already
// received the earlier entries.
Result<std::size_t> readAudit(Database& database, const AuditFilter& filter, AuditOrder order,
                              std::size_t limit, const std::function<void(const AuditEntry&)>& each) {
    auto table = auditTable(database);
    if (!table)
        return table.error();
    auto connected = database.connection();
    if (!connected)
        return connected.error();
    Connection& connection = *connected.value();
    Query const query = whereClause(connection, filter);
    // Counts the filter's placeholders; the id bound and the row limit come right after them. A
    // filter on record and user takes 1 and 2, leaving 3 for the id and 4 for the limit.
    int const bound = static_cast<int>(query.texts.size()) + (filter.record != 0 ? 1 : 0);
    bool const newest = order == AuditOrder::NewestFirst;
    std::string text = "SELECT " + sql::quote(audit::idColumn);
    for (std::string_view column : audit::writtenColumns)
        text += ", " + sql::quote(column);
    text += " FROM " + table.value() + query.where + (query.where.empty() ? " WHERE " : " AND ") +
            sql::quote(audit::idColumn) + (newest ? " < " : " > ") + connection.placeholder(bound + 1) +
            " ORDER BY " + sql::quote(audit::idColumn) + (newest ? " DESC" : "") + " LIMIT " +
            connection.placeholder(bound + 2);
    auto prepared = connection.prepare(text);
    if (!prepared)
        return prepared.error();
    Statement& statement = *prepared.value();

    std::size_t handed = 0;
    // Starting bounds that leave out no generated id: ids count up from 1, so 0 lies below them
    // and INT64_MAX above.
    std::int64_t last = newest ? INT64_MAX : 0;
    // Reused for every row, so a callback that wants to keep an entry must copy it.
    AuditEntry entry;
    for (;;) {
        // A limit of 1200 gives pages of 500, 500 and 200. The subtraction cannot wrap, because
        // the loop returns once handed reaches the limit.
        std::size_t const wanted = limit == 0 ? readPageRows : std::min(readPageRows, limit - handed);
        bindFilter(statement, filter, query);
        statement.bindInteger(bound + 1, last);
        statement.bindInteger(bound + 2, static_cast<std::int64_t>(wanted));
        std::size_t rows = 0;
        for (;;) {
            auto row = statement.step();
            if (!row)
                return row.error();
            if (!row.value())
                break;
            // Column numbers follow the SELECT list: the id, then audit::writtenColumns in order.
            entry.id = statement.integer(0);
            entry.at = statement.text(1);
            entry.table = statement.text(2);
            entry.record = statement.integer(3);
            entry.key = statement.text(4);
            entry.operation = statement.text(5);
            entry.user = statement.text(6);
            entry.fields = audit::decodeFields(statement.text(7));
            last = entry.id;
            ++rows;
            each(entry);
        }
        handed += rows;
        // A page that is not full was the last one. Exactly 1000 entries without a limit take a
        // third, empty page to find that out.
        if (rows < wanted || (limit != 0 && handed >= limit))
            return handed;
    }
}

namespace {

// A statement over the entries the filter keeps: `head` before the table's name, `tail` after the
// filter's conditions; its filter values are bound.
struct FilteredStatement {
    std::shared_ptr<Connection> connection;
    // Declared after the connection, so it is destroyed before the connection reference is
    // released.
    std::unique_ptr<Statement> statement;
};

Result<FilteredStatement> prepareFiltered(Database& database, const AuditFilter& filter,
                                          std::string_view head, std::string_view tail) {
    auto table = auditTable(database);
    if (!table)
        return table.error();
    auto connected = database.connection();
    if (!connected)
        return connected.error();
    Query const query = whereClause(*connected.value(), filter);
    auto prepared =
        connected.value()->prepare(std::string(head) + table.value() + query.where + std::string(tail));
    if (!prepared)
        return prepared.error();
    bindFilter(*prepared.value(), filter, query);
    return FilteredStatement{std::move(connected.value()), std::move(prepared.value())};
}

} // namespace

Result<std::int64_t> countAudit(Database& database, const AuditFilter& filter) {
    auto prepared = prepareFiltered(database, filter, "SELECT COUNT(*) FROM ", "");
    if (!prepared)
        return prepared.error();
    Statement& statement = *prepared.value().statement;
    auto row = statement.step();
    if (!row)
        return row.error();
    std::int64_t const count = row.value() ? statement.integer(0) : 0;
    statement.reset();
    return count;
}

// RETURNING makes the DELETE yield one row per removed entry, so counting rows counts removals.
// The statement is stepped to its end before the commit, and an error on the way returns without
// committing.
Result<std::int64_t> pruneAudit(Database& database, const AuditFilter& filter) {
    auto prepared =
        prepareFiltered(database, filter, "DELETE FROM ", " RETURNING " + sql::quote(audit::idColumn));
    if (!prepared)
        return prepared.error();
    Statement& statement = *prepared.value().statement;
    auto transaction = Transaction::begin(*prepared.value().connection);
    if (!transaction)
        return transaction.error();
    std::int64_t removed = 0;
    for (;;) {
        auto row = statement.step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        ++removed;
    }
    if (auto committed = transaction.value().commit(); !committed)
        return committed.error();
    return removed;
}

// The length is tested first because the later tests index fixed positions.
bool validAuditDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(date[i])))
            return false;
    }
    int const month = (date[5] - '0') * 10 + (date[6] - '0');
    int const day = (date[8] - '0') * 10 + (date[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

namespace audit {

// Bytes that are not valid UTF-8 become the replacement character; the library's default handler
// would throw instead.
std::string encodeFields(const std::vector<AuditField>& fields) {
    nlohmann::json array = nlohmann::json::array();
    for (const AuditField& field : fields)
        array.push_back({field.name, field.before, field.after});
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<AuditField> decodeFields(std::string_view text) {
    std::vector<AuditField> fields;
    // With exceptions off, malformed text parses to a discarded value, which is not an array, so
    // the result is empty.
    auto const array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array())
        return fields;
    for (const auto& item : array) {
        if (item.is_array() && item.size() == 3 && item[0].is_string() && item[1].is_string() &&
            item[2].is_string())
            fields.push_back(
                {item[0].get<std::string>(), item[1].get<std::string>(), item[2].get<std::string>()});
    }
    return fields;
}

} // namespace audit

} // namespace platform::data
