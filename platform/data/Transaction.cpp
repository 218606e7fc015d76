#include "platform/data/Transaction.h"

#include "platform/data/Connection.h"

namespace platform::data {

Result<Transaction> Transaction::begin(Connection& connection) {
    if (connection.inTransaction())
        return Transaction(nullptr);
    if (auto begun = connection.begin(); !begun)
        return begun.error();
    return Transaction(&connection);
}

Transaction::Transaction(Transaction&& other) noexcept : m_connection(other.m_connection) {
    other.m_connection = nullptr;
}

Transaction::~Transaction() {
    if (m_connection)
        (void)m_connection->rollback();
}

Result<void> Transaction::commit() {
    Connection* connection = m_connection;
    m_connection = nullptr;
    if (!connection)
        return {};
    auto committed = connection->commit();
    if (committed)
        return committed;
    (void)connection->rollback();
    // A commit whose answer never came may or may not have been written: say so, rather than
    // "nothing was done", so the user looks before doing it again.
    if (committed.error().category == ErrorCategory::ConnectionLost)
        return makeError(ErrorCategory::ConnectionLost,
                         "Se perdió la conexión con el servidor de la base de datos mientras se guardaba; "
                         "compruebe si el cambio quedó guardado antes de repetirlo.",
                         committed.error().code);
    return committed;
}

} // namespace platform::data
