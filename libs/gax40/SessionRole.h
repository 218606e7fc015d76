#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform::data {
class Database;
}

namespace GAX40 {

// On PostgreSQL the session processes connect with a role of their own, so that module code running
// in a session cannot read the password hashes. The gateway, whose role owns the tables, finds the
// role `sessionUrl` connects as and grants it the current schema (a session opens its tables there)
// and every table and sequence in it except the password table, which it is refused outright; then
// it checks on that connection that the password table is out of reach, and refuses a role that
// still reads it (the gateway's own, one that inherits it, a superuser). Granted again at each start,
// for the tables made since. The role's name.
platform::Result<std::string> prepareSessionRole(platform::data::Database& database,
                                                 const std::string& sessionUrl);

} // namespace GAX40
