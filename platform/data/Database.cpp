/*
 * Opens the database and hands out its shared connection. open prepares the schema on the first
 * connection and then keeps that same connection, so connection returns it until it is no longer
 * usable and opens another from the stored URL.
 */
#include "platform/data/Database.h"

#include "platform/data/Schema.h"
#include "platform/data/SharedConnection.h"

#include <cstdlib>

namespace platform::data {

Database::Database(std::string url, const Dictionary& dictionary, Engine engine)
    : m_url(std::move(url)), m_dictionary(dictionary), m_engine(engine) {}

Database::~Database() = default;

Result<std::unique_ptr<Database>> Database::open(std::string url, const Dictionary& dictionary) {
    auto first = Connection::open(url);
    if (!first)
        return first.error();
    // The connection is wrapped before the schema is created, so a failure there returns with no
    // Database built and the connection released.
    auto connection = std::make_shared<SharedConnection>(std::move(first.value()));
    if (auto created = createSchema(*connection, dictionary); !created)
        return created.error();
    std::unique_ptr<Database> database(new Database(std::move(url), dictionary, connection->engine()));
    database->m_connection = std::move(connection);
    return database;
}

std::string Database::chooseUrl(std::string_view commandLine, std::string_view fallback) {
    if (!commandLine.empty())
        return std::string(commandLine);
    // A variable that is set but empty counts as unset, and the fallback applies.
    if (char const* environment = std::getenv("ZEMO_DATABASE"); environment && *environment)
        return environment;
    return std::string(fallback);
}

Result<std::shared_ptr<Connection>> Database::connection() {
    std::lock_guard lock(m_mutex);
    if (m_connection && m_connection->usable())
        return m_connection;
    // The old connection stays alive for whoever still holds it, until they notice it is lost.
    auto opened = Connection::open(m_url);
    // On failure m_connection still holds the lost connection, so the next call tries to open
    // again.
    if (!opened)
        return opened.error();
    m_connection = std::make_shared<SharedConnection>(std::move(opened.value()));
    return m_connection;
}

} // namespace platform::data
