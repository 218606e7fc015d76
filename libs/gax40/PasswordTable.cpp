/*
 * Keeps the password hashes in a PostgreSQL table, one row a user. create() has to have made the
 * table, now or on an earlier opening, before the other methods can use it. Each of those prepares
 * its statement through the local prepare(), binds the values by number and runs it, passing on
 * the first error it meets. The conditions on existing hashes are part of the SQL, so no separate
 * read comes before a write.
 */
#include "libs/gax40/PasswordTable.h"

#include "libs/gax40/Query.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

namespace GAX40 {

using platform::Result;

namespace {

Result<Query> prepare(platform::data::Database& database, std::string_view sql) {
    auto connected = database.connection();
    if (!connected)
        return connected.error();
    return Query::prepare(std::move(connected.value()), sql);
}

// For statements without parameters, as create() uses.
Result<void> run(platform::data::Database& database, std::string_view sql) {
    auto statement = prepare(database, sql);
    if (!statement)
        return statement.error();
    return statement->run();
}

} // namespace

// to_regclass gives NULL for a missing table instead of an error, and the inner quotes keep the
// name in upper case. IF NOT EXISTS is still needed below, as another process may create the table
// after the question is asked.
Result<void> PasswordTable::create() {
    // Asked first, so that a role that may not create tables (the sessions') opens a database that
    // has the table without trying to.
    auto exists =
        prepare(m_database, R"(SELECT CASE WHEN to_regclass('"GAXCLAVE"') IS NULL THEN 0 ELSE 1 END)");
    if (!exists)
        return exists.error();
    auto row = exists->next();
    if (!row)
        return row.error();
    if (row.value() && exists->integer(0) != 0)
        return {};
    // Nobody but the table's owner, the gateway's role, is granted anything on it.
    if (auto made = run(m_database, R"(CREATE TABLE IF NOT EXISTS "GAXCLAVE" ()"
                                    R"("NOMBRE" text COLLATE "C" PRIMARY KEY, "CLAVE" text NOT NULL))");
        !made)
        return made;
    return run(m_database, R"(REVOKE ALL ON "GAXCLAVE" FROM PUBLIC)");
}

// A user without a row gives an empty optional, so callers can tell "no hash" from a failed query.
Result<std::optional<std::string>> PasswordTable::hashOf(std::string_view user) {
    auto select = prepare(m_database, R"(SELECT "CLAVE" FROM "GAXCLAVE" WHERE "NOMBRE" = ?1)");
    if (!select)
        return select.error();
    auto row = select->bind(1, user).next();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<std::string>{};
    auto hash = select->text(0);
    if (!hash)
        return hash.error();
    return std::optional<std::string>{std::move(hash.value())};
}

// A single statement inserts or overwrites, so two callers setting the same new user's hash do not
// collide on the primary key. "excluded" is the row that was to be inserted.
Result<void> PasswordTable::setHash(std::string_view user, std::string_view hash) {
    auto upsert = prepare(m_database, R"(INSERT INTO "GAXCLAVE" ("NOMBRE", "CLAVE") VALUES (?1, ?2) )"
                                      R"(ON CONFLICT ("NOMBRE") DO UPDATE SET "CLAVE" = excluded."CLAVE")");
    if (!upsert)
        return upsert.error();
    return upsert->bind(1, user).bind(2, hash).run();
}

// The old hash is part of the WHERE, so comparing and replacing are one step. When it no longer
// matches, no row is updated and the call still succeeds; the caller is not told which happened.
Result<void> PasswordTable::replaceHash(std::string_view user, std::string_view oldHash,
                                        std::string_view newHash) {
    auto update =
        prepare(m_database, R"(UPDATE "GAXCLAVE" SET "CLAVE" = ?3 WHERE "NOMBRE" = ?1 AND "CLAVE" = ?2)");
    if (!update)
        return update.error();
    return update->bind(1, user).bind(2, oldHash).bind(3, newHash).run();
}

// Removing a user who has no row succeeds too.
Result<void> PasswordTable::removeHash(std::string_view user) {
    auto remove = prepare(m_database, R"(DELETE FROM "GAXCLAVE" WHERE "NOMBRE" = ?1)");
    if (!remove)
        return remove.error();
    return remove->bind(1, user).run();
}

Result<void> PasswordTable::adopt(const std::vector<std::pair<std::string, std::string>>& hashes) {
    // Declared before the transaction and the statement, so it is destroyed after them and the
    // connection outlives both.
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    auto transaction = platform::data::Transaction::begin(*connected.value());
    if (!transaction)
        return transaction.error();
    // Prepared once: each run ends its execution, so the statement is bound and run again per user.
    auto insert = prepare(m_database, R"(INSERT INTO "GAXCLAVE" ("NOMBRE", "CLAVE") VALUES (?1, ?2) )"
                                      R"(ON CONFLICT ("NOMBRE") DO NOTHING)");
    if (!insert)
        return insert.error();
    // DO NOTHING also covers a user listed twice: the first hash stays. An error returns before
    // the commit below.
    for (const auto& [user, hash] : hashes) {
        if (auto ran = insert->bind(1, user).bind(2, hash).run(); !ran)
            return ran;
    }
    return transaction.value().commit();
}

} // namespace GAX40
