#pragma once

#include "libs/gax40/SecurityStore.h"
#include "libs/gax40/SignOn.h"
#include "platform/core/Result.h"

namespace host {

// Signs a user on at the terminal: asks for the user name and the password (echo off) and tries
// up to `attempts` times, each failure slowed down more than the one before. On success the
// security globals hold the user.
platform::Result<void> signOnAtTerminal(GAX40::SecurityStore& store, const GAX40::SignOnSettings& settings,
                                        int attempts = 3);

} // namespace host
