#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/services/ErrorStatusClass.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The error reporter a module shares between all its windows. It tells the user through a message
// box on the calling thread's display, captioned with the procedure running there, and writes every
// report to the log; a thread without a display only logs. The procedure's name lives in the
// thread's ErrorStatusClass, since windows on different threads report at the same time.
class ErrorClass : public ErrorReporter {
public:
    // Creates the status of the thread that initialises the reporter (the one that loads the module).
    void init();

    // Each window sets its procedure's name first thing in its initialisation and clears it when it
    // closes.
    void setProcedureName(std::string_view name);
    void clearProcedureName();
    std::string procedureName() const;

    // The last error reported on this thread.
    std::optional<Error> lastError() const;

    // Notify for what the user can correct or retry, Fatal for a lost connection or an internal fault.
    Level report(const Error& error) override;
};

} // namespace platform
