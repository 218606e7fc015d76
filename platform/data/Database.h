#pragma once

#include "platform/core/Result.h"
#include "platform/data/Connection.h"
#include "platform/data/Dictionary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::data {

// The database of the process: where it is, what it holds, and one connection per thread (a
// thread never shares its connection). Opening it creates the tables, keys and the schema version
// on first use, and migrates an older schema by adding what is missing.
class Database {
public:
    // `url` is a SQLite file path or "postgresql://...". The dictionary must outlive the Database.
    static Result<std::unique_ptr<Database>> open(std::string url, const Dictionary& dictionary);

    // The URL to use: the command line's value when given, else ZEMO_DATABASE, else the fallback.
    static std::string chooseUrl(std::string_view commandLine, std::string_view fallback);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The calling thread's connection, opened on the thread's first call (and again after the
    // previous one was lost). It stays open until the thread ends.
    Result<std::shared_ptr<Connection>> connection();

    Engine engine() const { return m_engine; }
    const Dictionary& dictionary() const { return m_dictionary; }

    // The schema version stored in the database.
    int schemaVersion() const { return m_dictionary.version; }

private:
    Database(std::string url, const Dictionary& dictionary, Engine engine);

    std::string m_url; // may hold a password: never shown or logged
    const Dictionary& m_dictionary;
    Engine m_engine;
    std::uint64_t m_id; // tells this Database's thread connections from those of another
};

} // namespace platform::data
