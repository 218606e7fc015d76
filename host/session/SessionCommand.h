#pragma once

#include "host/DataOptions.h"

#include <filesystem>

namespace host {

// `zemo session`: the process of one signed-on user, started by the gateway with a socket as
// `channelFd`. The gateway names the user in the first line it sends (it has checked the password;
// the session never sees one). The session loads the module, sets the user's security globals,
// runs ZEMO:INIT, starts SEGUROS on its own thread showing its windows through the web display,
// relays messages until the frame closes or the gateway ends the session, and runs ZEMO:KILL.
int runSession(const std::filesystem::path& module, const DataOptions& data, int channelFd);

} // namespace host
