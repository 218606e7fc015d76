#include "Fixture.h"
#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class SharedConnectionTest : public DataTest {
protected:
    // Runs one query that returns a single integer on a connection of its own.
    std::int64_t countOnOwnConnection(const std::string& sql) {
        auto own = Connection::open(url());
        EXPECT_TRUE(own.ok());
        if (!own.ok())
            return -1;
        auto statement = own.value()->prepare(sql);
        EXPECT_TRUE(statement.ok()) << (statement.ok() ? "" : statement.error().text);
        if (!statement.ok())
            return -1;
        statement.value()->bindText(1, schema());
        auto row = statement.value()->step();
        EXPECT_TRUE(row.ok() && row.value());
        std::int64_t const count = statement.value()->integer(0);
        statement.value()->reset();
        return count;
    }

    bool parExists(const std::string& code) {
        (void)tables->parFile.primeRecord();
        setText(tables->par.CODE, code);
        return tables->parFile.fetch(PAR.key(ParByCode)) == Level::Benign;
    }
};

// Screens of one process run on threads of their own; they must reach the server through one
// connection, and the server must see one.
TEST_P(SharedConnectionTest, EveryThreadOfAProcessUsesTheOneConnection) {
    auto mine = database->connection();
    ASSERT_TRUE(mine.ok());
    constexpr int threadCount = 4;
    std::vector<std::shared_ptr<Connection>> theirs(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([&, i] {
            Tables own(*database);
            own.addPar("T" + std::to_string(i), "Hilo");
            auto connection = database->connection();
            if (connection.ok())
                theirs[static_cast<std::size_t>(i)] = connection.value();
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& connection : theirs)
        EXPECT_EQ(connection.get(), mine.value().get());
    for (int i = 0; i < threadCount; ++i)
        EXPECT_TRUE(parExists("T" + std::to_string(i))) << i;

    if (schema().empty())
        return;
    EXPECT_EQ(countOnOwnConnection("SELECT count(*) FROM pg_stat_activity WHERE application_name = $1 "
                                   "AND pid <> pg_backend_pid()"),
              1);
}

// While one thread's transaction is open, another thread's write waits for it instead of joining
// it: rolling the first back must not take the second's record with it, and the second must not
// have been written in the middle of it.
TEST_P(SharedConnectionTest, AWriteOfAnotherThreadNeverJoinsAnOpenTransaction) {
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    std::atomic<bool> otherTrying{false};
    std::atomic<bool> firstEnded{false};
    std::atomic<bool> otherWroteAfterEnd{false};
    std::atomic<bool> otherSawTransaction{true};
    Level otherLevel = Level::Fatal;

    std::optional<Transaction> transaction;
    {
        auto begun = Transaction::begin(*connection.value());
        ASSERT_TRUE(begun.ok());
        transaction.emplace(std::move(begun.value()));
    }
    tables->addPar("MIO", "Se deshace");
    std::thread other([&] {
        Tables own(*database);
        otherSawTransaction = database->connection().value()->inTransaction();
        (void)own.parFile.primeRecord();
        setText(own.par.CODE, "OTRO");
        otherTrying = true;
        otherLevel = own.parFile.insert();
        otherWroteAfterEnd = firstEnded.load();
    });
    for (int spins = 0; !otherTrying && spins < 5000; ++spins)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a faulty connection the chance to let the other write in now.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    firstEnded = true;
    transaction.reset(); // rolls back; the other thread's write goes ahead
    other.join();

    EXPECT_FALSE(otherSawTransaction);
    EXPECT_EQ(otherLevel, Level::Benign);
    EXPECT_TRUE(otherWroteAfterEnd);
    EXPECT_FALSE(parExists("MIO"));
    EXPECT_TRUE(parExists("OTRO"));
}

} // namespace

ZEMO_ENGINES(SharedConnectionTest);
