/*
 * Gives the role that a session URL connects as its rights on the current schema, then checks that
 * this role cannot read the password table. Two connections take part: the one opened from the URL
 * names the role and tries the read, and the database's own runs the grants. The first failure
 * ends the call with its error. The read is tried after the grants because their grant on all
 * tables covers the password table too, until the last statement revokes it.
 */
#include "libs/gax40/SessionRole.h"

#include "libs/gax40/PasswordTable.h"
#include "libs/gax40/Query.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <vector>

namespace GAX40 {

using platform::ErrorCategory;
using platform::makeError;
using platform::Result;

namespace {

// The statements, quoted by the server itself (format's %I), for the current schema and `role`.
constexpr std::string_view grants =
    R"(SELECT format('GRANT USAGE, CREATE ON SCHEMA %1$I TO %2$I', current_schema(), ?1::text), )"
    R"(format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1$I TO %2$I', )"
    R"(current_schema(), ?1::text), )"
    R"(format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1$I TO %2$I', current_schema(), )"
    R"(?1::text), )"
    R"(format('REVOKE ALL ON %1$I.%3$I FROM %2$I', current_schema(), ?1::text, ?2::text))";

// The statements that give `role` what a session uses.
Result<std::vector<std::string>> grantsFor(std::shared_ptr<platform::data::Connection> connection,
                                           std::string_view role) {
    // The server answers with one row of four finished statements. For a role s1 in schema app the
    // first reads GRANT USAGE, CREATE ON SCHEMA app TO s1. The REVOKE must stay last: run before
    // the grant on all tables, it would be undone by it.
    auto made = Query::prepare(std::move(connection), grants);
    if (!made)
        return made.error();
    auto row = made->bind(1, role).bind(2, PasswordTable::table).next();
    if (!row)
        return row.error();
    return made->texts(4);
}

// Runs the statements in one transaction, so no other connection sees the role holding the
// password table between the grant and the revoke. The commit is reached only when each statement
// has run.
Result<void> grant(platform::data::Database& database, std::string_view role) {
    auto connected = database.connection();
    if (!connected)
        return connected.error();
    // Built on the connection that also runs them, so current_schema() names the same schema in
    // both steps.
    auto statements = grantsFor(connected.value(), role);
    if (!statements)
        return statements.error();
    auto transaction = platform::data::Transaction::begin(*connected.value());
    if (!transaction)
        return transaction.error();
    for (const std::string& statement : statements.value())
        if (auto ran = connected.value()->execute(statement); !ran)
            return ran;
    return transaction->commit();
}

// Asks the server instead of reading the URL, so the answer is the role whose privileges really
// apply on that connection.
Result<std::string> currentRole(const std::shared_ptr<platform::data::Connection>& connection) {
    auto who = Query::prepare(connection, "SELECT current_user");
    if (!who)
        return who.error();
    auto row = who->next();
    if (!row)
        return row.error();
    return who->text(0);
}

platform::Error readsHashes(const std::string& role) {
    return makeError(ErrorCategory::InvalidValue,
                     "El rol " + role +
                         " de las sesiones puede leer las claves de los usuarios: dé "
                         "a las sesiones un rol propio, sin más privilegios.");
}

// Whether the connection is refused the password table.
Result<bool> refusedHashes(const std::shared_ptr<platform::data::Connection>& connection) {
    // Counting rows needs the SELECT privilege but brings no hash over the connection. The refusal
    // may come from prepare or from next, so both outcomes are folded into one result.
    auto reads =
        Query::prepare(connection, std::string(R"(SELECT count(*) FROM ")") + PasswordTable::table + '"');
    auto read = reads ? reads->next() : Result<bool>(reads.error());
    // Only Denied counts as out of reach. Another error says nothing about the rights and goes
    // back to the caller as an error.
    if (!read && read.error().category == ErrorCategory::Denied)
        return true;
    if (!read)
        return read.error();
    return false;
}

} // namespace

Result<std::string> prepareSessionRole(platform::data::Database& database, const std::string& sessionUrl) {
    auto opened = platform::data::Connection::open(sessionUrl);
    if (!opened)
        return opened.error();
    std::shared_ptr<platform::data::Connection> session = std::move(opened.value());
    if (session->engine() != platform::data::Engine::Postgres ||
        database.engine() != platform::data::Engine::Postgres)
        return makeError(ErrorCategory::InvalidValue,
                         "Solo una base PostgreSQL da a las sesiones un rol propio.");
    auto role = currentRole(session);
    if (!role)
        return role.error();
    auto connected = database.connection();
    if (!connected)
        return connected.error();
    auto own = currentRole(connected.value());
    if (!own)
        return own.error();
    // Nothing is granted or revoked for the gateway's own role, which must keep the password table.
    if (role.value() == own.value())
        return readsHashes(role.value());
    if (auto granted = grant(database, role.value()); !granted)
        return granted.error();
    // Asked on the session's connection, since the database's would test the gateway's rights
    // instead. PostgreSQL checks privileges when a statement runs, so this connection, opened
    // before the grants, is already subject to them.
    auto refused = refusedHashes(session);
    if (!refused)
        return refused.error();
    if (!refused.value())
        return readsHashes(role.value());
    return role.value();
}

} // namespace GAX40
