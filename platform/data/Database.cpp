#include "platform/data/Database.h"

#include "platform/data/Schema.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

namespace platform::data {

namespace {

std::atomic<std::uint64_t> nextDatabaseId{1};

// This thread's connections, one per Database it used; they close when the thread ends (or later,
// once the last statement made on them is gone).
struct ThreadConnection {
    std::uint64_t database = 0;
    std::shared_ptr<Connection> connection;
};
thread_local std::vector<ThreadConnection> threadConnections;

// Set once this thread's connection list is gone. A Database kept in a static object is destroyed
// after the main thread's thread-local objects, and must not touch the list then. The flag needs no
// destructor, so it stays readable for as long as the thread runs.
thread_local bool threadConnectionsGone = false;
struct ThreadConnectionsWatch {
    ~ThreadConnectionsWatch() { threadConnectionsGone = true; }
};

// Keeps a connection for this thread. The watch is made after the list, so it is destroyed
// before it and raises the flag before the list goes.
void rememberConnection(std::uint64_t database, std::shared_ptr<Connection> connection) {
    threadConnections.push_back({database, std::move(connection)});
    thread_local ThreadConnectionsWatch watch;
}

} // namespace

Database::Database(std::string url, const Dictionary& dictionary, Engine engine)
    : m_url(std::move(url)), m_dictionary(dictionary), m_engine(engine), m_id(nextDatabaseId++) {}

Database::~Database() {
    // Connections of other threads close when those threads end; this thread's close now.
    if (threadConnectionsGone)
        return;
    std::erase_if(threadConnections,
                  [this](const ThreadConnection& entry) { return entry.database == m_id; });
}

Result<std::unique_ptr<Database>> Database::open(std::string url, const Dictionary& dictionary) {
    auto first = Connection::open(url);
    if (!first)
        return first.error();
    std::shared_ptr<Connection> connection = std::move(first.value());
    if (auto created = createSchema(*connection, dictionary); !created)
        return created.error();
    std::unique_ptr<Database> database(new Database(std::move(url), dictionary, connection->engine()));
    rememberConnection(database->m_id, std::move(connection));
    return database;
}

std::string Database::chooseUrl(std::string_view commandLine, std::string_view fallback) {
    if (!commandLine.empty())
        return std::string(commandLine);
    if (char const* environment = std::getenv("ZEMO_DATABASE"); environment && *environment)
        return environment;
    return std::string(fallback);
}

Result<std::shared_ptr<Connection>> Database::connection() {
    auto entry =
        std::find_if(threadConnections.begin(), threadConnections.end(),
                     [this](const ThreadConnection& candidate) { return candidate.database == m_id; });
    if (entry != threadConnections.end() && entry->connection->usable())
        return entry->connection;
    auto opened = Connection::open(m_url);
    if (!opened)
        return opened.error();
    std::shared_ptr<Connection> connection = std::move(opened.value());
    if (entry != threadConnections.end())
        entry->connection = connection;
    else
        rememberConnection(m_id, connection);
    return connection;
}

} // namespace platform::data
