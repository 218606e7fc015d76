#pragma once

#include "host/DataOptions.h"

#include <filesystem>
#include <string>

namespace host {

// Each command returns the program's exit status and writes its own messages.

// Prints the module's exported names, one a line, in the module's order.
int listProcedures(const std::filesystem::path& module);

// Loads the module, runs ZEMO:INIT with the host's error reporter and settings and then ZEMO:KILL:
// shows the module loads and starts on this data folder.
int checkModule(const std::filesystem::path& module, const DataOptions& data);

// Fills an empty database with the demo data. With `ifEmpty`, a database that already holds data
// is left as it is and the command succeeds.
int fillDemo(const DataOptions& data, bool ifEmpty, const std::string& language = {});

// Adds the records of a CSV file to a table, all or none.
int importTable(const DataOptions& data, const std::string& table, const std::filesystem::path& file);

// Writes a table as CSV to standard output.
int exportTable(const DataOptions& data, const std::string& table);

} // namespace host
