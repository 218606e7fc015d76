#pragma once

#include "host/gateway/SessionUser.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <vector>

namespace host::gateway {

// Hands what session processes write to the system user they run as: the data folder (where a
// session keeps its user's settings, in "usuarios"), and the SQLite database with its -wal and -shm
// when it lies in that folder. Symbolic links are never followed and a file with more than one name
// is left alone, so a link planted in the folder cannot hand over anything else. The password file
// beside the database stays the gateway's.
platform::Result<void> handDataTo(const SessionUser& user, const std::filesystem::path& folder,
                                  const std::filesystem::path& sqliteFile);

// A path a session process must reach, and how (`access` modes: R_OK, W_OK, X_OK).
struct Reach {
    std::filesystem::path path;
    int mode;
};

// Checks, in a child process that became `user`, that it reaches each path as asked; refuses with
// the first one it cannot, so that a gateway whose sessions could not run says so when it starts
// instead of failing at each sign-on.
platform::Result<void> checkSessionReaches(const SessionUser& user, const std::vector<Reach>& paths);

} // namespace host::gateway
