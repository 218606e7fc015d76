#pragma once

#include "platform/core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace host::gateway {

// The system user session processes run as when the gateway runs as root: module code then runs
// without root's rights, in a process that cannot read the password hashes.
struct SessionUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user sessions run as. Not root: nothing (sessions run as the gateway's own user), and naming
// one is refused. Root: `requested`, else "zemo" (scripts/setup makes it); refused when that user
// does not exist or is root itself, since sessions must never run as root.
platform::Result<std::optional<SessionUser>> chooseSessionUser(std::string_view requested);

// The system user scripts/setup makes for the sessions.
inline constexpr std::string_view defaultSessionUser = "zemo";

} // namespace host::gateway
