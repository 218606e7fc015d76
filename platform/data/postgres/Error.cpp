/*
 * Turns a failed libpq call into the platform's Error. The SQLSTATE picks the category, the
 * category picks the text for the user, and the server's message follows in brackets unless the
 * connection was lost. A call that left no SQLSTATE is judged by the state of the connection
 * instead.
 */
#include "platform/data/postgres/Error.h"

#include <string>
#include <string_view>

namespace platform::data::postgres {

namespace {

ErrorCategory categoryOf(std::string_view state) {
    // A full code stands for one condition, a two-character prefix for a whole class: "22001" is
    // an InvalidValue through "22", while "23503" matches nothing and ends as Internal, as an
    // empty state does.
    if (state == "23505")
        return ErrorCategory::DuplicateKey;
    // What these have in common is that the same work may succeed when tried again later.
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "53300")
        return ErrorCategory::Busy;
    if (state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return ErrorCategory::ConnectionLost;
    if (state.starts_with("22") || state == "23502" || state == "23514")
        return ErrorCategory::InvalidValue;
    if (state.starts_with("28") || state == "42501")
        return ErrorCategory::Denied;
    return ErrorCategory::Internal;
}

// libpq ends its messages with a newline, which would otherwise land before the closing bracket.
// Null gives an empty text.
std::string trimmed(char const* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

Error makeError(PGconn* connection, PGresult const* result) {
    char const* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A SQLSTATE means the server did answer, so its code decides and the connection's status is
    // not consulted; a code such as "57P01" can still lead to ConnectionLost.
    bool const lost = !state && (!connection || PQstatus(connection) != CONNECTION_OK);
    ErrorCategory const category = lost ? ErrorCategory::ConnectionLost : categoryOf(state ? state : "");
    std::string message = trimmed(result ? PQresultErrorMessage(result) : nullptr);
    // Without a result, or with one that has no message, the connection's own last message is
    // used.
    if (message.empty() && connection)
        message = trimmed(PQerrorMessage(connection));
    std::string text;
    switch (category) {
    case ErrorCategory::ConnectionLost:
        // The server's own words say nothing more to the user (they are English, and about sockets);
        // what helps is knowing that nothing was done and that trying again reconnects.
        return platform::makeError(category,
                                   "Se perdió la conexión con el servidor de la base de datos; la operación "
                                   "no se hizo. Vuelva a intentarlo.",
                                   state ? state : "08006");
    case ErrorCategory::Busy:
        text = "La base de datos está ocupada por otro usuario; inténtelo de nuevo.";
        break;
    default:
        text = "Error de la base de datos.";
        break;
    }
    if (!message.empty())
        text += " (" + message + ")";
    return platform::makeError(category, std::move(text), state ? state : (lost ? "08006" : ""));
}

} // namespace platform::data::postgres
