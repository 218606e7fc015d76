#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace host {

// Where a command finds its data: the data folder (the SQLite file and "ZEMO.INI") and, when given,
// the PostgreSQL database to use instead of the SQLite file.
struct DataOptions {
    std::filesystem::path folder;
    std::string database; // --database; empty: ZEMO_DATABASE, else the SQLite file in the folder

    // Adds --data and --database to a command.
    void addTo(CLI::App& command);

    // The database URL the options choose. It may hold a password: never print it.
    std::string url() const;

    // Makes sure the folder exists, tells the module where it is (ZEMO_DATA, read when the module
    // loads) and opens the process database.
    platform::Result<void> prepare() const;
};

} // namespace host
