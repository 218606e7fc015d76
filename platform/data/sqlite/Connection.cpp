#include "platform/data/sqlite/Connection.h"

#include "platform/data/sqlite/Error.h"
#include "platform/data/sqlite/Statement.h"

namespace platform::data::sqlite {

namespace {

// Several threads and processes share the file: readers never block in WAL mode, and a writer
// waits this long for another writer before reporting the database busy.
constexpr int busyTimeoutMs = 5000;

// Every commit is on the disk before it is reported: synchronous=FULL syncs the log at each commit,
// where NORMAL could lose the last saves on a power failure. A save then waits for the disk (about
// 2 ms instead of 0.1 ms here, bench/tarv), which nobody notices; bulk loads are one transaction.
// Pages are read through a memory map and a large cache, so a page of a big table costs an index
// seek and a few page reads, never a trip through the file system.
constexpr char const* setupSql = "PRAGMA journal_mode=WAL;"
                                 "PRAGMA synchronous=FULL;"
                                 "PRAGMA mmap_size=1073741824;"
                                 "PRAGMA cache_size=-65536;"
                                 "PRAGMA temp_store=MEMORY;";

} // namespace

Result<std::unique_ptr<data::Connection>> Connection::open(const std::string& path) {
    sqlite3* database = nullptr;
    // A connection serves one thread at a time (SharedConnection makes the threads of a process
    // take turns on it), so SQLite's own lock around every call would only be taken twice.
    int const code = sqlite3_open_v2(
        path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        Error error = makeError(database, code);
        sqlite3_close_v2(database);
        return error;
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busyTimeoutMs);
    std::unique_ptr<Connection> connection(new Connection(database));
    if (auto done = connection->execute(setupSql); !done)
        return done.error();
    return std::unique_ptr<data::Connection>(std::move(connection));
}

Connection::~Connection() {
    // close_v2 waits for statements still alive, so the order in which owners go does not matter.
    sqlite3_close_v2(m_database);
}

Result<std::unique_ptr<data::Statement>> Connection::prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int const code = sqlite3_prepare_v3(m_database, sql.c_str(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK)
        return makeError(m_database, code);
    return std::unique_ptr<data::Statement>(new Statement(m_database, statement));
}

Result<void> Connection::execute(const std::string& sql) {
    int const code = sqlite3_exec(m_database, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return makeError(m_database, code);
    return {};
}

// A write transaction takes the write lock at once, so two writers never both read and then
// deadlock trying to upgrade.
Result<void> Connection::begin() {
    return execute("BEGIN IMMEDIATE");
}

// Outside a transaction every statement takes and gives back the log's read lock on its own (two
// file-lock calls each, which walk a lock list as long as the processes on the file); a deferred
// transaction takes it once, at its first read, for all the statements in it.
Result<bool> Connection::beginRead() {
    if (auto begun = execute("BEGIN DEFERRED"); !begun)
        return begun.error();
    return true;
}

Result<void> Connection::commit() {
    return execute("COMMIT");
}

Result<void> Connection::rollback() {
    if (sqlite3_get_autocommit(m_database))
        return {};
    return execute("ROLLBACK");
}

} // namespace platform::data::sqlite
