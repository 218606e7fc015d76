#pragma once

#include "platform/data/Connection.h"

#include <memory>

namespace platform::data {

// One driver connection shared by every thread of a process, so that a process holds one
// connection to the server however many screens it runs.
//
// Calls are taken one at a time. A transaction owns the connection from begin() until it is
// committed or rolled back: the owning thread's statements run inside it, while another thread's
// calls (and its own transactions) wait for it to end, so a write of one thread never lands in, or
// is undone with, another thread's transaction. Transactions are short (the data layer never waits
// for the user inside one), so the wait is a few statements at most.
//
// Statements prepared here keep the driver connection alive, so they may outlive the
// SharedConnection object that made them.
class SharedConnection final : public Connection {
public:
    explicit SharedConnection(std::unique_ptr<Connection> driver);
    ~SharedConnection() override;

    Engine engine() const override;
    Result<std::unique_ptr<Statement>> prepare(const std::string& sql) override;
    Result<void> execute(const std::string& sql) override;
    Result<void> begin() override;
    Result<void> commit() override;
    Result<void> rollback() override;

    // True only on the thread whose transaction is open.
    bool inTransaction() const override;

    // Never waits for another thread's transaction: it answers what the last call found.
    bool usable() const override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform::data
