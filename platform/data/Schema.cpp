/*
 * Brings a database up to the dictionary's version. createSchema checks names, begins a
 * transaction, compares the stored version with the dictionary's, and for an older one creates
 * tables and indexes, then the audit table, then rebuilds derived data and records the version
 * last. Each step returns its error at once, before the commit is reached, so a version is
 * recorded only together with the work it stands for.
 */
#include "platform/data/Schema.h"

#include "platform/data/AuditTrail.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <string>

namespace platform::data {

namespace {

// Any number will do, as long as nothing else of ours takes the same advisory lock.
constexpr char const* postgresSchemaLock = "SELECT pg_advisory_xact_lock(4711001)";

// Identifiers become part of the SQL text, as they cannot be bound as parameters, so each is
// checked before any statement is built. Fields may not take the names of the two hidden columns
// createTable adds, and a key without components would give an index without columns.
Result<void> checkNames(const Dictionary& dictionary) {
    for (const TableDef* table : dictionary.tables) {
        bool ok = sql::validName(table->prefix);
        for (const FieldDef& field : table->fields)
            ok = ok && sql::validName(field.name) && field.name != sql::rowIdColumn &&
                 field.name != sql::rowVersionColumn;
        for (const KeyDef& key : table->keys)
            ok = ok && sql::validName(key.name) && !key.components.empty();
        if (!ok)
            return makeError(ErrorCategory::Internal, "La tabla " + std::string(table->prefix) +
                                                          " tiene un nombre que no se puede usar.");
    }
    return {};
}

// A table that already exists is left as it stands: this statement adds no field to it and changes
// no type.
std::string createTable(const TableDef& table, Engine engine) {
    std::string text =
        "CREATE TABLE IF NOT EXISTS " + sql::quote(table.prefix) + " (" + sql::quote(sql::rowIdColumn);
    // With GENERATED ALWAYS, Postgres refuses an ordinary insert that supplies its own id.
    text += engine == Engine::Postgres ? " bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                       // AUTOINCREMENT: an id is never given again, so a stale
                                       // position can never find another record.
                                       : " INTEGER PRIMARY KEY AUTOINCREMENT";
    // A row inserted without naming this column starts at version 1.
    text += ", " + sql::quote(sql::rowVersionColumn) +
            (engine == Engine::Postgres ? " bigint NOT NULL DEFAULT 1" : " INTEGER NOT NULL DEFAULT 1");
    for (const FieldDef& field : table.fields)
        text += ", " + sql::quote(field.name) + " " + sql::columnType(field.type, engine);
    return text + ")";
}

std::string createIndex(const TableDef& table, const KeyDef& key) {
    std::string text = key.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS " : "CREATE INDEX IF NOT EXISTS ";
    // The table's prefix is part of the index name because both engines want index names unique
    // across the schema, not just within a table. Key K of table T becomes T_K, so two tables may
    // each have a key K.
    text += sql::quote(std::string(table.prefix) + "_" + std::string(key.name)) + " ON " +
            sql::quote(table.prefix) + " (";
    for (std::size_t i = 0; i < key.components.size(); ++i)
        text += (i ? ", " : "") + sql::quote(table.field(key.components[i]).name);
    // Placed last, the row id only orders rows whose components are all equal, giving them a fixed
    // order within the index.
    if (sql::needsRowId(key))
        text += ", " + sql::quote(sql::rowIdColumn);
    return text + ")";
}

// Returns 0 when the version table has no row, which createSchema takes as a schema never
// recorded. The table itself must exist by now.
Result<int> storedVersion(Connection& connection, const std::string& table) {
    auto select = connection.prepare("SELECT " + sql::quote("version") + " FROM " + table);
    if (!select)
        return select.error();
    auto row = select.value()->step();
    if (!row)
        return row.error();
    int const version = row.value() ? static_cast<int>(select.value()->integer(0)) : 0;
    // Ends the read before the caller goes on to change tables and commit on the same connection.
    select.value()->reset();
    return version;
}

Result<void> createTables(Connection& connection, const Dictionary& dictionary) {
    for (const TableDef* table : dictionary.tables) {
        if (auto made = connection.execute(createTable(*table, connection.engine())); !made)
            return made;
        // Indexes follow their table, which must exist first. Because both statements skip what is
        // there, a dropped index is made again here while an existing one is kept.
        for (const KeyDef& key : table->keys) {
            if (auto made = connection.execute(createIndex(*table, key)); !made)
                return made;
        }
    }
    return {};
}

} // namespace

// Run it before the tables are used. Calling it again at the same version creates no table or
// index and rebuilds nothing.
Result<void> createSchema(Connection& connection, const Dictionary& dictionary) {
    if (auto names = checkNames(dictionary); !names)
        return names;
    auto transaction = Transaction::begin(connection);
    if (!transaction)
        return transaction.error();
    // In Postgres, IF NOT EXISTS does not keep two sessions from colliding when both create the
    // same table at once. The lock makes the second wait here, and it is released when the
    // transaction ends, by commit or rollback.
    if (connection.engine() == Engine::Postgres) {
        if (auto locked = connection.execute(postgresSchemaLock); !locked)
            return locked;
    }
    if (!sql::validName(dictionary.versionTable))
        return makeError(ErrorCategory::Internal, "El nombre de la tabla de versiones no se puede usar.");
    std::string const versionTable = sql::quote(dictionary.versionTable);
    std::string const version = sql::quote("version");
    if (auto made = connection.execute("CREATE TABLE IF NOT EXISTS " + versionTable + " (" + version +
                                       " integer NOT NULL)");
        !made)
        return made;
    auto stored = storedVersion(connection, versionTable);
    if (!stored)
        return stored.error();
    // An older program stops here, before it touches tables laid out by a newer dictionary.
    if (stored.value() > dictionary.version)
        return makeError(ErrorCategory::Internal, "La base de datos tiene la versión " +
                                                      std::to_string(stored.value()) +
                                                      " de las tablas, más nueva que la de este programa (" +
                                                      std::to_string(dictionary.version) + ").");
    // Nothing to migrate. This skips the index creation and the rebuild below, so those run only
    // when the stored version is lower than the dictionary's or absent.
    if (stored.value() == dictionary.version)
        return transaction.value().commit();
    // A newer dictionary only adds tables and keys, so migrating is creating what is missing.
    if (auto made = createTables(connection, dictionary); !made)
        return made;
    if (!dictionary.auditTable.empty()) {
        if (!sql::validName(dictionary.auditTable))
            return makeError(ErrorCategory::Internal, "El nombre de la tabla de cambios no se puede usar.");
        if (auto made = createAuditTable(connection, dictionary.auditTable); !made)
            return made;
    }
    // A migration may follow rows loaded behind the FileManagers' backs (a bulk load that dropped
    // the version to have the indexes made again), so derived data is computed afresh.
    for (const DerivedData* derived : dictionary.derived) {
        // Runs after the tables and indexes are in place and inside the same transaction, so a
        // failed rebuild also keeps the new version from being recorded.
        if (auto rebuilt = derived->rebuild(connection); !rebuilt)
            return rebuilt;
    }
    // The version table keeps a single row, which is why the update needs no condition. With
    // dictionary version 5, a stored 0 inserts a row with 5, and a stored 3 turns the existing row
    // into 5.
    std::string const record =
        stored.value() == 0
            ? "INSERT INTO " + versionTable + " (" + version + ") VALUES (" +
                  std::to_string(dictionary.version) + ")"
            : "UPDATE " + versionTable + " SET " + version + " = " + std::to_string(dictionary.version);
    if (auto recorded = connection.execute(record); !recorded)
        return recorded;
    return transaction.value().commit();
}

} // namespace platform::data
