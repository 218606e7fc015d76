#pragma once

#include "platform/core/Result.h"
#include "platform/data/Connection.h"
#include "platform/data/Dictionary.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::data {

// The database of the process: where it is, what it holds, and the one connection that all the
// process's threads share (SharedConnection), so a process asks the server for one connection
// however many screens it runs. Opening it creates the tables, keys and the schema version on
// first use, and migrates an older schema by adding what is missing.
class Database {
public:
    // `url` is a SQLite file path or "postgresql://...". The dictionary must outlive the Database.
    static Result<std::unique_ptr<Database>> open(std::string url, const Dictionary& dictionary);

    // The URL to use: the command line's value when given, else ZEMO_DATABASE, else the fallback.
    static std::string chooseUrl(std::string_view commandLine, std::string_view fallback);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The process's connection, opened again when the previous one was found lost (the server
    // went away, or a standby took over): the call after a failed one reaches the server anew.
    Result<std::shared_ptr<Connection>> connection();

    Engine engine() const { return m_engine; }
    // The file an SQLite database lives in; empty for a database on a server.
    std::string file() const { return m_engine == Engine::Sqlite ? m_url : std::string(); }
    const Dictionary& dictionary() const { return m_dictionary; }

    // Who is writing, for the audit entries of every FileManager write (UTF-8); set once, before
    // other threads use the database. Without it the entries name nobody.
    void setAuditUser(std::function<std::string()> user) { m_auditUser = std::move(user); }
    std::string auditUser() const { return m_auditUser ? m_auditUser() : std::string(); }

    // The schema version stored in the database.
    int schemaVersion() const { return m_dictionary.version; }

private:
    Database(std::string url, const Dictionary& dictionary, Engine engine);

    std::string m_url; // may hold a password: never shown or logged
    const Dictionary& m_dictionary;
    Engine m_engine;
    std::mutex m_mutex; // guards m_connection
    std::shared_ptr<Connection> m_connection;
    std::function<std::string()> m_auditUser;
};

} // namespace platform::data
