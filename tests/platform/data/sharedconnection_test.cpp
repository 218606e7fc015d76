#include "Fixture.h"
#include "platform/core/EventQueue.h"
#include "platform/core/InputScope.h"
#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class SharedConnectionTest : public DataTest {
protected:
    // Runs one query that returns a single integer, with this test's schema as its parameter when
    // it takes one.
    static std::int64_t single(Connection& connection, const std::string& sql, const std::string* schema) {
        auto statement = connection.prepare(sql);
        EXPECT_TRUE(statement.ok()) << (statement.ok() ? "" : statement.error().text);
        if (!statement.ok())
            return -1;
        if (schema)
            statement.value()->bindText(1, *schema);
        auto row = statement.value()->step();
        EXPECT_TRUE(row.ok() && row.value());
        std::int64_t const count = statement.value()->integer(0);
        statement.value()->reset();
        return count;
    }

    // The same on a connection of its own.
    std::int64_t countOnOwnConnection(const std::string& sql) {
        auto own = Connection::open(url());
        EXPECT_TRUE(own.ok());
        return own.ok() ? single(*own.value(), sql, &schema()) : -1;
    }

    bool parExists(const std::string& code) {
        (void)tables->parFile.primeRecord();
        setText(tables->par.CODE, code);
        return tables->parFile.fetch(PAR.key(ParByCode)) == Level::Benign;
    }

    // The parents this process's connection sees now, or another process's.
    std::int64_t parCount() { return parCount(*database); }
    std::int64_t parCountElsewhere() {
        auto elsewhere = openDatabase();
        return elsewhere ? parCount(*elsewhere) : -1;
    }
    static std::int64_t parCount(Database& where) {
        auto connection = where.connection();
        EXPECT_TRUE(connection.ok());
        return connection.ok() ? single(*connection.value(), R"(SELECT COUNT(*) FROM "PAR")", nullptr) : -1;
    }

    // A parent written by another process (a database and connection of its own).
    void addParElsewhere(const std::string& code) {
        auto elsewhere = openDatabase();
        ASSERT_TRUE(elsewhere);
        Tables theirs(*elsewhere);
        theirs.addPar(code, "Fuera");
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

// The reads of one input see the database as it was at the first of them, even when another
// process writes in between; the next input sees what was written.
TEST_P(SharedConnectionTest, TheReadsOfOneInputSeeOneState) {
    if (!schema().empty())
        GTEST_SKIP() << "on PostgreSQL each statement reads the latest state";
    tables->addPar("A", "Antes");
    {
        InputScope const input;
        EXPECT_EQ(parCount(), 1);
        addParElsewhere("FUERA");
        EXPECT_EQ(parCount(), 1);
    }
    EXPECT_EQ(parCount(), 2);
}

// A write in the middle of an input, after its reads began and after another process wrote, is
// made and committed at once, whoever makes it: this thread in a transaction, this thread with a
// statement of its own, or another thread of the process; and the input's later reads see it.
TEST_P(SharedConnectionTest, AWriteDuringAnInputIsMadeAtOnce) {
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    struct Case {
        const char* name;
        std::function<void(const std::string& code)> write;
    };
    std::vector<Case> const cases{
        {"a transaction of this thread", [&](const std::string& code) { tables->addPar(code, "Mío"); }},
        {"a statement that writes",
         [&](const std::string& code) {
             auto insert = connection.value()->prepare(
                 R"(INSERT INTO "PAR" ("CODE", "NAME", "IMPORTE") VALUES (')" + code + R"(', 'Suelto', 0))");
             ASSERT_TRUE(insert.ok()) << insert.error().text;
             auto done = insert.value()->step();
             EXPECT_TRUE(done.ok()) << (done.ok() ? "" : done.error().text);
         }},
        {"another thread of the process",
         [&](const std::string& code) {
             std::thread other([&] {
                 Tables own(*database);
                 own.addPar(code, "Otro hilo");
             });
             other.join();
         }},
    };
    std::int64_t expected = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string const code = "W" + std::to_string(i);
        InputScope const input;
        EXPECT_EQ(parCount(), expected);
        addParElsewhere("E" + code);
        cases[i].write(code);
        expected += 2;
        EXPECT_EQ(parCount(), expected);
        EXPECT_EQ(parCountElsewhere(), expected);
        EXPECT_TRUE(parExists(code));
    }
}

// An input that waits (a window it opened waits for the user) holds nothing meanwhile: what
// another process wrote during the wait is seen by the reads after it.
TEST_P(SharedConnectionTest, AnInputThatWaitsHoldsNoRead) {
    auto queue = std::make_shared<EventQueue>();
    std::int64_t before = -1;
    std::int64_t after = -1;
    std::thread screen([&] {
        EventQueue::adopt(queue);
        InputScope const input;
        before = parCount();
        (void)queue->wait();
        after = parCount();
    });
    ASSERT_TRUE(queue->waitIdle(std::chrono::seconds(30)));
    addParElsewhere("FUERA");
    queue->post(Event(EventKind::Notify));
    screen.join();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
}

// Two screen threads whose inputs overlap share the read transaction, but an input that begins
// while another thread still holds it reads what was committed before it began: a window never
// shows another process's change late because some other window of the session was busy.
TEST_P(SharedConnectionTest, AnInputSeesWhatWasCommittedBeforeItEvenWhileAnotherReads) {
    std::promise<void> otherRead;
    std::promise<void> otherMayEnd;
    std::shared_future<void> const mayEnd = otherMayEnd.get_future().share();
    std::thread other;
    {
        InputScope const input;
        EXPECT_EQ(parCount(), 0);
        other = std::thread([&] {
            InputScope const theirs;
            (void)parCount();
            otherRead.set_value();
            (void)mayEnd.wait_for(std::chrono::seconds(30));
        });
        ASSERT_EQ(otherRead.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    addParElsewhere("FUERA");
    {
        InputScope const input;
        EXPECT_EQ(parCount(), 1);
    }
    otherMayEnd.set_value();
    other.join();
}

// A statement that writes and answers rows (an insert returning its row id) has made its change at
// its first step; another thread's input reading before the statement is reset must not take that
// change into its read transaction, where ending the input would undo it.
TEST_P(SharedConnectionTest, AWriteAnsweringRowsIsKeptWhenAnotherThreadsInputEnds) {
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    auto insert = connection.value()->prepare(
        R"(INSERT INTO "PAR" ("CODE", "NAME", "IMPORTE") VALUES ('RET', 'Devuelto', 0) RETURNING "CODE")");
    ASSERT_TRUE(insert.ok()) << insert.error().text;
    auto row = insert.value()->step();
    ASSERT_TRUE(row.ok()) << row.error().text;
    EXPECT_TRUE(row.value());
    std::thread other([&] {
        InputScope const input;
        (void)parCount();
    });
    other.join();
    insert.value()->reset();
    EXPECT_EQ(parCount(), 1);
    EXPECT_EQ(parCountElsewhere(), 1);
}

// Binding a statement and reading its row take turns with the other threads' calls like a step
// does: while one thread's transaction is open, another thread binds and reads only once it ends.
TEST_P(SharedConnectionTest, BindingAndReadingWaitForAnotherThreadsTransaction) {
    tables->addPar("A", "Fila");
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    std::string const sql =
        R"(SELECT "CODE" FROM "PAR" WHERE "CODE" = )" + connection.value()->placeholder(1);
    auto reading = connection.value()->prepare(sql);
    auto binding = connection.value()->prepare(sql);
    ASSERT_TRUE(reading.ok() && binding.ok());
    reading.value()->bindText(1, "A");
    auto row = reading.value()->step();
    ASSERT_TRUE(row.ok() && row.value());

    std::optional<Transaction> transaction;
    {
        auto begun = Transaction::begin(*connection.value());
        ASSERT_TRUE(begun.ok());
        transaction.emplace(std::move(begun.value()));
    }
    // Each call on a thread of its own, so that one waiting cannot hide that the other did not.
    std::atomic<int> started{0};
    std::atomic<bool> transactionEnded{false};
    std::atomic<bool> readAfterEnd{false};
    std::atomic<bool> boundAfterEnd{false};
    std::string code;
    std::thread reader([&] {
        ++started;
        code = std::string(reading.value()->text(0));
        readAfterEnd = transactionEnded.load();
    });
    std::thread binder([&] {
        ++started;
        binding.value()->bindText(1, "B");
        boundAfterEnd = transactionEnded.load();
    });
    for (int spins = 0; started < 2 && spins < 5000; ++spins)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a connection that let the other threads in the chance to show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    transactionEnded = true;
    EXPECT_TRUE(transaction->commit().ok());
    reader.join();
    binder.join();

    EXPECT_TRUE(readAfterEnd);
    EXPECT_TRUE(boundAfterEnd);
    EXPECT_EQ(code, "A");
}

// The driver leaves the threads' turns to the shared connection: screens binding, stepping and
// reading rows on it at the same moment must each read back what they bound, row by row, whether
// they read a value at a time, a row in one call or all the rows in one call.
TEST_P(SharedConnectionTest, ThreadsReadingAtOnceEachReadTheirOwnValues) {
    for (std::string const code : {"A", "B", "C"})
        tables->addPar(code, "Fila");
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    Connection& shared = *connection.value();
    std::string const sql = R"(SELECT "CODE", CAST()" + shared.placeholder(1) + " AS TEXT), CAST(" +
                            shared.placeholder(2) + R"( AS BIGINT) FROM "PAR" ORDER BY "CODE")";

    // One thread's reading: the codes of the rows it read, and what it read that it had not bound.
    struct Reader final : RowSink {
        std::string mine;
        std::int64_t number = 0;
        ColumnValue values[3];
        std::string codes;
        std::string fault;
        Result<void> keep() override {
            codes += values[0].text;
            if (values[1].text != mine || values[2].integer != number)
                fault = "leyó " + std::string(values[1].text) + " " + std::to_string(values[2].integer);
            return {};
        }
    };
    constexpr int threadCount = 4;
    constexpr int rounds = 200;
    std::vector<std::string> faults(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            std::string& fault = faults[static_cast<std::size_t>(t)];
            auto prepared = shared.prepare(sql);
            if (!prepared) {
                fault = prepared.error().text;
                return;
            }
            Statement& statement = *prepared.value();
            ColumnKind const kinds[] = {ColumnKind::Text, ColumnKind::Text, ColumnKind::Integer};
            for (int round = 0; round < rounds && fault.empty(); ++round) {
                Reader reader;
                reader.mine = "hilo " + std::to_string(t) + " vuelta " + std::to_string(round);
                reader.number = t * 1000 + round;
                statement.bindText(1, reader.mine);
                statement.bindInteger(2, reader.number);
                if (round % 3 == 0) {
                    auto read = statement.readRows(4, kinds, reader.values, reader);
                    if (!read)
                        reader.fault = read.error().text;
                }
                for (int row = 0; round % 3 != 0 && row < 4 && reader.fault.empty(); ++row) {
                    auto stepped = statement.step();
                    if (!stepped) {
                        reader.fault = stepped.error().text;
                        break;
                    }
                    if (!stepped.value())
                        break;
                    if (round % 3 == 1) {
                        statement.readColumns(0, kinds, reader.values);
                    } else {
                        reader.values[0].text = statement.text(0);
                        reader.values[1].text = statement.text(1);
                        reader.values[2].integer = statement.integer(2);
                    }
                    (void)reader.keep();
                }
                if (reader.fault.empty() && reader.codes != "ABC")
                    reader.fault = "filas " + reader.codes;
                if (!reader.fault.empty())
                    fault = "vuelta " + std::to_string(round) + ": " + reader.fault;
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(faults[static_cast<std::size_t>(t)], "") << "hilo " << t;
}

} // namespace

ZEMO_ENGINES(SharedConnectionTest);
