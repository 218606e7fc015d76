#pragma once

#include "platform/core/ProcedureThread.h"

#include <functional>

namespace platform::ui {

// Starts a screen's procedure on a new thread, as the frame does for each menu choice: the new
// thread shows its windows on the starting thread's display.
class ScreenThread {
public:
    static Result<ProcedureThread> start(std::function<void()> procedure,
                                         std::size_t stackSize = Thread::defaultStackSize);
};

} // namespace platform::ui
