#include "platform/data/SharedConnection.h"

#include "platform/core/InputScope.h"
#include "platform/data/Statement.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::data {

// What the connection and its statements share. The mutex is recursive because the thread that
// owns a transaction keeps it locked from begin to end and locks it again for every statement run
// inside.
//
// A thread taking an input (InputScope) keeps one read transaction open for all the statements
// it runs until the input ends or the thread waits, where the engine makes that cheaper than one
// transaction per statement. The transaction belongs to the connection, not to one thread: the
// others' reads in the meantime run in it too, and it ends once every input thread that used it
// has let it go. Anything that may write (a transaction, a statement that is not read-only, an
// `execute`) ends it first, so a write never lands in it, is never undone or delayed with it, and
// never fails because the snapshot it read is out of date.
struct SharedConnection::State final : InputScope::Held, std::enable_shared_from_this<State> {
    explicit State(std::unique_ptr<Connection> connection) : driver(std::move(connection)) {}

    std::recursive_mutex mutex;
    std::unique_ptr<Connection> driver;
    std::atomic<std::thread::id> transactionOwner{};
    std::atomic<bool> lost{false};
    bool readsKept = true;   // false once the driver said a read transaction saves it nothing
    bool readOpen = false;   // the kept read transaction is open on the driver
    int readers = 0;         // input threads that hold it
    int writesAnswering = 0; // statements that may write, stepped to a row and not yet done or reset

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

    // Before a statement runs, with the mutex held: one that may write ends the kept read; a read
    // on a thread taking an input runs in it, opened now when none is. An input that begins while
    // the read another thread's input opened is still open begins it anew, so that it reads what
    // was committed before it began, however long the other thread's input goes on.
    //
    // No read is opened while a statement that wrote is still answering rows (an insert returning
    // its row id): its change stands in a transaction of its own until it is done, and a read
    // begun now would take the change in, to undo it if its commit came before the statement was.
    void readsFor(bool readOnly) {
        if (!readOnly) {
            endRead();
            return;
        }
        if (!readsKept || !InputScope::active() || transactionOwner.load() != std::thread::id() ||
            writesAnswering > 0)
            return;
        bool const joins = InputScope::hold(shared_from_this());
        if (joins) {
            ++readers;
            endRead();
        }
        if (readOpen || driver->inTransaction())
            return;
        auto begun = driver->beginRead();
        note();
        if (!begun)
            return;
        if (!begun.value()) {
            readsKept = false;
            return;
        }
        readOpen = true;
    }

    // Ends the kept read transaction, if one is open; called with the mutex held. Nothing was
    // written in it, so ending it cannot lose anything.
    void endRead() {
        if (!readOpen)
            return;
        readOpen = false;
        if (!driver->commit())
            (void)driver->rollback();
        note();
    }

    // An input thread lets the kept read go: it ends with the last one.
    void release() override {
        std::lock_guard lock(mutex);
        if (readers > 0 && --readers == 0)
            endRead();
    }
};

namespace {

using State = SharedConnection::State;

// A driver statement whose calls wait for the connection. Every call takes the connection's lock,
// binding and reading columns too: the driver serves one thread at a time, and the SQLite driver
// leaves its own lock out, so this one is the only thing that keeps two threads out of it at once.
class SharedStatement final : public Statement {
public:
    SharedStatement(std::shared_ptr<State> state, std::unique_ptr<Statement> driver)
        : m_state(std::move(state)), m_driver(std::move(driver)), m_readOnly(m_driver->readOnly()) {}

    ~SharedStatement() override {
        std::lock_guard lock(m_state->mutex);
        m_driver.reset();
        answering(false);
    }

    void bindNull(int index) override {
        std::lock_guard lock(m_state->mutex);
        m_driver->bindNull(index);
    }
    void bindInteger(int index, std::int64_t value) override {
        std::lock_guard lock(m_state->mutex);
        m_driver->bindInteger(index, value);
    }
    void bindReal(int index, double value) override {
        std::lock_guard lock(m_state->mutex);
        m_driver->bindReal(index, value);
    }
    void bindText(int index, std::string_view utf8) override {
        std::lock_guard lock(m_state->mutex);
        m_driver->bindText(index, utf8);
    }

    Result<bool> step() override {
        std::lock_guard lock(m_state->mutex);
        m_state->readsFor(m_readOnly);
        auto row = m_driver->step();
        m_state->note();
        if (!m_readOnly)
            answering(row && row.value());
        return row;
    }

    // One turn for the page's rows. A statement that may write counts its answering rows step by
    // step instead.
    Result<std::size_t> readRows(std::size_t most, std::span<const ColumnKind> kinds, ColumnValue* values,
                                 RowSink& sink) override {
        if (!m_readOnly)
            return Statement::readRows(most, kinds, values, sink);
        std::lock_guard lock(m_state->mutex);
        m_state->readsFor(true);
        auto read = m_driver->readRows(most, kinds, values, sink);
        m_state->note();
        return read;
    }

    bool isNull(int column) const override {
        std::lock_guard lock(m_state->mutex);
        return m_driver->isNull(column);
    }
    std::int64_t integer(int column) const override {
        std::lock_guard lock(m_state->mutex);
        return m_driver->integer(column);
    }
    double real(int column) const override {
        std::lock_guard lock(m_state->mutex);
        return m_driver->real(column);
    }
    std::string_view text(int column) const override {
        std::lock_guard lock(m_state->mutex);
        return m_driver->text(column);
    }
    void readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const override {
        std::lock_guard lock(m_state->mutex);
        m_driver->readColumns(first, kinds, values);
    }

    void reset() override {
        std::lock_guard lock(m_state->mutex);
        m_driver->reset();
        answering(false);
    }

    // Asked once, when prepared: what a statement may do does not change.
    bool readOnly() const override { return m_readOnly; }

private:
    // Counts this statement among those that wrote and still answer rows, or no longer; called
    // with the mutex held.
    void answering(bool now) {
        if (now == m_answering)
            return;
        m_answering = now;
        m_state->writesAnswering += now ? 1 : -1;
    }

    std::shared_ptr<State> m_state;
    std::unique_ptr<Statement> m_driver;
    bool const m_readOnly;
    bool m_answering = false;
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
    m_state->endRead();
    auto done = m_state->driver->execute(sql);
    m_state->note();
    return done;
}

Result<void> SharedConnection::begin() {
    m_state->mutex.lock();
    m_state->endRead();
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
