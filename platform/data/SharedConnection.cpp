#include "platform/data/SharedConnection.h"

#include "platform/data/Statement.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::data {

// What the connection and its statements share. The mutex is recursive because the thread that
// owns a transaction keeps it locked from begin to end and locks it again for every statement run
// inside.
struct SharedConnection::State {
    explicit State(std::unique_ptr<Connection> connection) : driver(std::move(connection)) {}

    std::recursive_mutex mutex;
    std::unique_ptr<Connection> driver;
    std::atomic<std::thread::id> transactionOwner{};
    std::atomic<bool> lost{false};

    // Records what the last call left behind; called with the mutex held.
    void note() { lost = !driver->usable(); }

    // Ends the transaction's hold on the connection once the driver is out of it (or has lost the
    // connection, which ends every transaction). A commit that failed but left the transaction
    // open keeps the hold, so the rollback that follows it still runs before anyone else.
    void releaseIfEnded() {
        if (transactionOwner.load() != std::this_thread::get_id())
            return;
        if (driver->inTransaction() && driver->usable())
            return;
        transactionOwner = std::thread::id();
        mutex.unlock();
    }
};

namespace {

using State = SharedConnection::State;

// A driver statement whose runs wait for the connection. Binding and reading columns touch only
// the statement's own state, so they take no lock.
class SharedStatement final : public Statement {
public:
    SharedStatement(std::shared_ptr<State> state, std::unique_ptr<Statement> driver)
        : m_state(std::move(state)), m_driver(std::move(driver)) {}

    ~SharedStatement() override {
        std::lock_guard lock(m_state->mutex);
        m_driver.reset();
    }

    void bindNull(int index) override { m_driver->bindNull(index); }
    void bindInteger(int index, std::int64_t value) override { m_driver->bindInteger(index, value); }
    void bindReal(int index, double value) override { m_driver->bindReal(index, value); }
    void bindText(int index, std::string_view utf8) override { m_driver->bindText(index, utf8); }

    Result<bool> step() override {
        std::lock_guard lock(m_state->mutex);
        auto row = m_driver->step();
        m_state->note();
        return row;
    }

    bool isNull(int column) const override { return m_driver->isNull(column); }
    std::int64_t integer(int column) const override { return m_driver->integer(column); }
    double real(int column) const override { return m_driver->real(column); }
    std::string_view text(int column) const override { return m_driver->text(column); }
    void readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const override {
        m_driver->readColumns(first, kinds, values);
    }

    void reset() override {
        std::lock_guard lock(m_state->mutex);
        m_driver->reset();
    }

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<Statement> m_driver;
};

} // namespace

SharedConnection::SharedConnection(std::unique_ptr<Connection> driver)
    : m_state(std::make_shared<State>(std::move(driver))) {}

SharedConnection::~SharedConnection() {
    // A transaction still open here belongs to a caller that is gone: undo it, and let go.
    if (m_state->transactionOwner.load() == std::this_thread::get_id())
        (void)rollback();
}

Engine SharedConnection::engine() const {
    return m_state->driver->engine();
}

Result<std::unique_ptr<Statement>> SharedConnection::prepare(const std::string& sql) {
    std::lock_guard lock(m_state->mutex);
    auto prepared = m_state->driver->prepare(sql);
    m_state->note();
    if (!prepared)
        return prepared.error();
    return std::unique_ptr<Statement>(new SharedStatement(m_state, std::move(prepared.value())));
}

Result<void> SharedConnection::execute(const std::string& sql) {
    std::lock_guard lock(m_state->mutex);
    auto done = m_state->driver->execute(sql);
    m_state->note();
    return done;
}

Result<void> SharedConnection::begin() {
    m_state->mutex.lock();
    auto begun = m_state->driver->begin();
    m_state->note();
    if (!begun) {
        m_state->mutex.unlock();
        return begun;
    }
    m_state->transactionOwner = std::this_thread::get_id();
    return begun;
}

Result<void> SharedConnection::commit() {
    std::lock_guard lock(m_state->mutex);
    auto committed = m_state->driver->commit();
    m_state->note();
    m_state->releaseIfEnded();
    return committed;
}

Result<void> SharedConnection::rollback() {
    std::lock_guard lock(m_state->mutex);
    auto undone = m_state->driver->rollback();
    m_state->note();
    m_state->releaseIfEnded();
    return undone;
}

bool SharedConnection::inTransaction() const {
    return m_state->transactionOwner.load() == std::this_thread::get_id();
}

bool SharedConnection::usable() const {
    return !m_state->lost;
}

} // namespace platform::data
