#pragma once

#include "host/gateway/SessionFilter.h"
#include "host/gateway/SessionUser.h"
#include "platform/core/Result.h"

#include <optional>
#include <sys/types.h>

namespace host::gateway {

// The descriptor the session process finds its socket on.
inline constexpr int sessionChannelFd = 3;

// A step of becoming a session process that can fail.
enum class SpawnStep : int {
    Channel,
    CloseOthers,
    Groups,
    Group,
    User,
    RootReachable,
    NoNewPrivileges,
    Filter,
    Exec
};
const char* describe(SpawnStep step);

// Turns the calling process, which must have one thread (a forked child), into `user`: drops the
// supplementary groups, then takes the user's group, then the user, and checks that root is out of
// reach. Raw system calls only, safe between fork and exec. The step that failed, with errno set.
std::optional<SpawnStep> becomeUser(const SessionUser& user);

// Starts `argv[0]` with `argv` and `envp`, with `channel` on descriptor 3 and nothing else open above
// standard error, whatever the gateway holds and whether or not it was opened close-on-exec. With a
// user, the child drops its supplementary groups, then takes the user's group, then the user, each
// checked, and checks that root is out of its reach before it runs the program. Either way it can
// never gain privileges again (no set-user-ID program or file capability works for it). The
// process started, or why it could not be: a failure of the child before it ran the program comes
// back here as the error. With a filter, the child loads it last, just before it runs the program.
platform::Result<pid_t> spawnSession(char* const argv[], char* const envp[], int channel,
                                     const std::optional<SessionUser>& user, const SessionFilter* filter);

} // namespace host::gateway
