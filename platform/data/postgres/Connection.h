#pragma once

#include "platform/data/Connection.h"

#include <libpq-fe.h>

namespace platform::data::postgres {

// A connection to a PostgreSQL server, speaking UTF-8. Statements are prepared on the server once
// (each under its own name) and executed with bound parameters.
class Connection final : public data::Connection {
public:
    static Result<std::unique_ptr<data::Connection>> open(const std::string& url);
    ~Connection() override;

    Engine engine() const override { return Engine::Postgres; }
    Result<std::unique_ptr<data::Statement>> prepare(const std::string& sql) override;
    Result<void> execute(const std::string& sql) override;
    Result<void> begin() override;
    Result<void> commit() override;
    Result<void> rollback() override;
    bool inTransaction() const override { return PQtransactionStatus(m_connection) != PQTRANS_IDLE; }
    bool usable() const override { return PQstatus(m_connection) == CONNECTION_OK; }

private:
    explicit Connection(PGconn* connection) : m_connection(connection) {}

    PGconn* m_connection = nullptr;
    unsigned m_nextStatement = 0;
};

} // namespace platform::data::postgres
