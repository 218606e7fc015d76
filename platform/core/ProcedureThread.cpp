/*
 * Gives the new thread's body and the returned handle one shared event queue, so the starter can
 * still watch the queue after the thread has ended.
 */
#include "platform/core/ProcedureThread.h"

#include "platform/core/ThreadHooks.h"

#include <utility>

namespace platform {

Result<ProcedureThread> ProcedureThread::start(std::function<void()> procedure, std::size_t stackSize) {
    // The body captures its own reference, which keeps the queue alive if the handle goes first.
    auto queue = std::make_shared<EventQueue>();
    auto started = Thread::start(
        [queue, procedure = std::move(procedure)] {
            EventQueue::adopt(queue);
            ThreadHooks::runStartHooks();
            procedure();
            ThreadHooks::runEndHooks();
            // Closing last tells whoever waits that everything this thread does is done.
            queue->close();
            EventQueue::adopt(nullptr);
        },
        stackSize);
    if (!started)
        return started.error();
    return ProcedureThread(std::move(started).value(), std::move(queue));
}

} // namespace platform
