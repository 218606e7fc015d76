/*
 * Declares the options that say where the data lives, and makes that place ready. prepare() has to
 * run after parsing and before any use of the tables.
 */
#include "host/DataOptions.h"

#include "libs/tarv/Library.h"
#include "platform/data/Database.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <system_error>

namespace host {

void DataOptions::addTo(CLI::App& command) {
    command.add_option("--data", folder, "Data folder: the SQLite database and the settings file ZEMO.INI")
        ->required();
    command.add_option("--database", database,
                       "PostgreSQL URL (postgresql://...) to use instead of the SQLite file; "
                       "defaults to ZEMO_DATABASE when that is set");
}

std::string DataOptions::url() const {
    return platform::data::Database::chooseUrl(database, (folder / "zemo.sqlite").string());
}

platform::Result<void> DataOptions::prepare() const {
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return platform::makeError(platform::ErrorCategory::Io,
                                   "No se pudo crear la carpeta de datos " + folder.string() + ": " +
                                       error.message(),
                                   std::to_string(error.value()));
    }
    // Set before the database is opened, so later code in the process finds the same folder.
    setenv("ZEMO_DATA", folder.c_str(), 1);
    return TARV::openDatabase(url());
}

} // namespace host
