/*
 * Reads the calling thread's display before the new thread starts, since ThreadDisplay is per
 * thread, and sets it there before the procedure runs.
 */
#include "platform/ui/ScreenThread.h"

#include "platform/ui/ThreadDisplay.h"

#include <utility>

namespace platform::ui {

Result<ProcedureThread> ScreenThread::start(std::function<void()> procedure, std::size_t stackSize) {
    Display* display = ThreadDisplay::current();
    return ProcedureThread::start(
        [display, procedure = std::move(procedure)] {
            ThreadDisplay::set(display);
            procedure();
        },
        stackSize);
}

} // namespace platform::ui
