#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/Result.h"
#include "platform/core/Thread.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// A procedure running on a thread of its own, the way the frame starts each top-level screen: the
// thread gets its own event queue and runs the start hooks, the procedure and the end hooks. The
// handle lets the starter watch the thread's queue (a test waits until the screen is idle) and join it.
class ProcedureThread {
public:
    static Result<ProcedureThread> start(std::function<void()> procedure,
                                         std::size_t stackSize = Thread::defaultStackSize);

    // The new thread's event queue: post input to it, wait until its owner is idle.
    const std::shared_ptr<EventQueue>& queue() const { return m_queue; }

    // True once the owner is waiting on an empty queue or the procedure has ended, false on timeout.
    bool waitIdle(std::chrono::milliseconds timeout) { return m_queue->waitIdle(timeout); }
    bool finished() const { return m_queue->closed(); }

    void join() { m_thread.join(); }
    void detach() { m_thread.detach(); }

private:
    ProcedureThread(Thread thread, std::shared_ptr<EventQueue> queue)
        : m_thread(std::move(thread)), m_queue(std::move(queue)) {}

    Thread m_thread;
    std::shared_ptr<EventQueue> m_queue;
};

} // namespace platform
