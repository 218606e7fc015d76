#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/core/Result.h"
#include "platform/data/Database.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class INIClass;
}

namespace TARV {

// The database the tables live in, one for the process. The host opens it before init; `url` is a
// SQLite file path or "postgresql://...". Opening another replaces it for threads that reach their
// tables afterwards; a thread must not hold views over the old one when it does.
platform::Result<void> openDatabase(const std::string& url);

// The URL to use when the host names none: ZEMO_DATABASE if set, else "zemo.sqlite" in the folder.
std::string defaultDatabaseUrl(const std::filesystem::path& dataFolder);

// The process database, or null before one is open.
std::shared_ptr<platform::data::Database> database();

// Starts the library: remembers the error reporter and settings object handed over (either may be
// null) and opens the default database in the working folder when the host opened none. The
// reporter goes to this thread's FileManagers and to those of every thread started later.
platform::Result<void> init(platform::ErrorReporter* errors, platform::INIClass* settings);

// Ends the library: forgets the reporter and settings and lets go of the process database (it
// closes once the last thread holding its tables lets go too).
void kill();

// The settings object handed to init, or null.
platform::INIClass* settings();

} // namespace TARV
