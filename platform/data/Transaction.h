#pragma once

#include "platform/core/Result.h"

namespace platform::data {

class Connection;

// A write transaction that rolls back unless it was committed: leaving a scope by an early return
// or an exception undoes everything written in it. Begun while the connection is already in a
// transaction, it joins that one: committing or rolling back is then the outer transaction's
// business, so several writes can be made one transaction by their caller.
class [[nodiscard]] Transaction {
public:
    // Starts a transaction; fails when the engine refuses (busy, connection lost).
    static Result<Transaction> begin(Connection& connection);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    Result<void> commit();

private:
    explicit Transaction(Connection* connection) : m_connection(connection) {}

    Connection* m_connection = nullptr; // null once committed or rolled back, or when joined to an outer one
};

} // namespace platform::data
