/*
 * Opens a libpq connection, runs SQL on it and hands out statements prepared on the server. Each
 * Statement works on the same PGconn through a plain pointer, so the connection has to outlive the
 * statements it prepared. Transactions are ordinary commands sent through execute. A failure is
 * turned into an Error before the libpq object that holds its details is released.
 */
#include "platform/data/postgres/Connection.h"

#include "platform/data/postgres/Error.h"
#include "platform/data/postgres/Statement.h"

#include <string>
#include <string_view>

namespace platform::data::postgres {

namespace {

// libpq's account of a failed connection: one line per host tried, each followed by hint lines
// that start with a tab. The hosts' lines alone, joined, say what an administrator needs.
std::string serverAnswer(std::string_view message) {
    // "a refused\n\thint\nb refused\n" gives "a refused; b refused"; empty lines are dropped as
    // well.
    std::string answer;
    while (!message.empty()) {
        std::size_t const end = message.find('\n');
        std::string_view const line = message.substr(0, end);
        if (!line.empty() && line.front() != '\t')
            answer += (answer.empty() ? "" : "; ") + std::string(line);
        // On a last line without a newline, end is npos, and npos + 1 would wrap to 0 and read the
        // same text for ever; the empty view ends the loop instead.
        message = end == std::string_view::npos ? std::string_view() : message.substr(end + 1);
    }
    return answer;
}

} // namespace

Result<std::unique_ptr<data::Connection>> Connection::open(const std::string& url) {
    PGconn* connection = PQconnectdb(url.c_str());
    // A refused connection still yields an object, which holds the message and has to be freed;
    // null comes back only when libpq could not allocate one.
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        // The URL may carry a password, so the message names the server's answer only.
        Error error = makeError(connection, nullptr);
        error.text =
            "No se pudo conectar con el servidor de la base de datos; la operación no se hizo. Vuelva a "
            "intentarlo en unos momentos. (" +
            serverAnswer(connection ? PQerrorMessage(connection) : "") + ")";
        // The message lives inside the connection, so it is closed only after the text has been
        // built.
        PQfinish(connection);
        return error;
    }
    // From here on the owner closes the connection on every early return.
    std::unique_ptr<Connection> owner(new Connection(connection));
    if (PQsetClientEncoding(connection, "UTF8") != 0)
        return makeError(connection, nullptr);
    if (auto done = owner->execute("SET client_min_messages = warning"); !done)
        return done.error();
    return std::unique_ptr<data::Connection>(std::move(owner));
}

Connection::~Connection() {
    PQfinish(m_connection);
}

Result<std::unique_ptr<data::Statement>> Connection::prepare(const std::string& sql) {
    // The counter grows even when the preparation fails, so a name (s1, s2, ...) is not tried
    // twice on a connection.
    std::string name = "s" + std::to_string(++m_nextStatement);
    PGresult* result = PQprepare(m_connection, name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        Error error = makeError(m_connection, result);
        PQclear(result);
        return error;
    }
    PQclear(result);
    return std::unique_ptr<data::Statement>(new Statement(m_connection, std::move(name)));
}

Result<void> Connection::execute(const std::string& sql) {
    PGresult* result = PQexec(m_connection, sql.c_str());
    ExecStatusType const status = PQresultStatus(result);
    // A query that returns rows also counts as success; its rows are discarded.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Error error = makeError(m_connection, result);
        PQclear(result);
        return error;
    }
    PQclear(result);
    return {};
}

Result<void> Connection::begin() {
    return execute("BEGIN");
}

Result<void> Connection::commit() {
    return execute("COMMIT");
}

Result<void> Connection::rollback() {
    // An idle connection has nothing to undo. A transaction that failed on the server is not idle,
    // so it still gets its ROLLBACK.
    if (PQtransactionStatus(m_connection) == PQTRANS_IDLE)
        return {};
    return execute("ROLLBACK");
}

} // namespace platform::data::postgres
