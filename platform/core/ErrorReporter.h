#pragma once

#include "platform/core/Level.h"
#include "platform/core/Result.h"

namespace platform {

// Where the framework reports a failure that the user must hear of (a write refused, a table that
// would not open). ErrorClass is the one the module uses; tests may give their own.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    // Tells the user and the log; returns the level the failing operation then returns.
    virtual Level report(const Error& error) = 0;
};

} // namespace platform
