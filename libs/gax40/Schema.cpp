/*
 * Brings the database's security tables up to schemaVersion inside one transaction. The version
 * recorded in GAXVERSION decides the path: a higher one is refused, an equal one ends the work at
 * once, and a lower or absent one runs the create statements for each table and then its keys. The
 * version is written last, just before the commit, so it is recorded together with the tables it
 * speaks for.
 */
#include "libs/gax40/Schema.h"

#include "libs/gax40/Tables.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <string>

namespace GAX40 {

namespace sql = platform::data::sql;
using platform::data::Connection;
using platform::data::Engine;
using platform::data::TableDef;

namespace {

// Serialises schema creation between PostgreSQL sessions; distinct from the application tables'.
constexpr char const* postgresLock = "SELECT pg_advisory_xact_lock(4711040)";

// The engines differ here in how the row id is generated and in the type names. IF NOT EXISTS
// passes over a table already there, so this adds whole tables, never a field to an existing one.
std::string tableStatement(const TableDef& table, Engine engine) {
    std::string text = "CREATE TABLE IF NOT EXISTS " + sql::quote(table.prefix) + " (" +
                       sql::quote(sql::rowIdColumn) +
                       (engine == Engine::Postgres ? " bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                                   : " INTEGER PRIMARY KEY AUTOINCREMENT");
    text += ", " + sql::quote(sql::rowVersionColumn) +
            (engine == Engine::Postgres ? " bigint NOT NULL DEFAULT 1" : " INTEGER NOT NULL DEFAULT 1");
    for (const auto& field : table.fields)
        text += ", " + sql::quote(field.name) + " " + sql::columnType(field.type, engine);
    return text + ")";
}

// Every key of the security tables is unique, so its index is its components alone.
std::string keyStatement(const TableDef& table, const platform::data::KeyDef& key) {
    std::string text = "CREATE UNIQUE INDEX IF NOT EXISTS " + sql::quote(std::string(key.name)) + " ON " +
                       sql::quote(table.prefix) + " (";
    // Components are positions in the table's field list, turned into names here: components 0 and
    // 2 of fields A, B, C give A, C.
    for (std::size_t i = 0; i < key.components.size(); ++i)
        text += (i ? ", " : "") + sql::quote(table.field(key.components[i]).name);
    return text + ")";
}

platform::Result<int> storedVersion(Connection& connection) {
    auto select = connection.prepare("SELECT \"VERSION\" FROM \"GAXVERSION\"");
    if (!select)
        return select.error();
    auto row = select.value()->step();
    if (!row)
        return row.error();
    // No row means no version has been recorded yet; it reads as 0, which later picks INSERT over
    // UPDATE.
    int const version = row.value() ? static_cast<int>(select.value()->integer(0)) : 0;
    select.value()->reset();
    return version;
}

} // namespace

platform::Result<void> createSchema(Connection& connection) {
    auto transaction = platform::data::Transaction::begin(connection);
    if (!transaction)
        return transaction.error();
    if (connection.engine() == Engine::Postgres) {
        // Taken before the version is read: a second session waits here until the first one's
        // transaction ends, then finds the version recorded and creates nothing. PostgreSQL
        // releases this lock with the transaction, so there is no unlock.
        if (auto locked = connection.execute(postgresLock); !locked)
            return locked;
    }
    if (auto made =
            connection.execute("CREATE TABLE IF NOT EXISTS \"GAXVERSION\" (\"VERSION\" integer NOT NULL)");
        !made)
        return made;
    auto stored = storedVersion(connection);
    if (!stored)
        return stored.error();
    if (stored.value() > schemaVersion)
        return platform::makeError(
            platform::ErrorCategory::Internal,
            "Las tablas de seguridad tienen la versión " + std::to_string(stored.value()) +
                ", más nueva que la de este programa (" + std::to_string(schemaVersion) + ").");
    if (stored.value() == schemaVersion)
        return transaction.value().commit();
    for (const TableDef* table : Tables::all()) {
        if (auto made = connection.execute(tableStatement(*table, connection.engine())); !made)
            return made;
        for (const auto& key : table->keys) {
            if (auto made = connection.execute(keyStatement(*table, key)); !made)
                return made;
        }
    }
    // The version lives in a single row, inserted the first time and overwritten afterwards,
    // because storedVersion reads just the first row it gets.
    std::string const record =
        stored.value() == 0
            ? "INSERT INTO \"GAXVERSION\" (\"VERSION\") VALUES (" + std::to_string(schemaVersion) + ")"
            : "UPDATE \"GAXVERSION\" SET \"VERSION\" = " + std::to_string(schemaVersion);
    if (auto recorded = connection.execute(record); !recorded)
        return recorded;
    return transaction.value().commit();
}

} // namespace GAX40
