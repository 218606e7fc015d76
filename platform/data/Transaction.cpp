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
    if (!committed)
        (void)connection->rollback();
    return committed;
}

} // namespace platform::data
