/*
 * Passes events to a queue's owning thread in the order they were posted, under one mutex. One
 * condition variable serves both the owner waiting for an event and other threads waiting for
 * idleness, so changes wake all waiters and each tests its own condition again.
 */
#include "platform/core/EventQueue.h"

#include "platform/core/InputScope.h"

#include <utility>

namespace platform {

namespace {
// Shared ownership lets other threads hold a queue beyond its owner's life.
thread_local std::shared_ptr<EventQueue> t_queue;
}

std::shared_ptr<EventQueue> EventQueue::current() {
    if (!t_queue)
        t_queue = std::make_shared<EventQueue>();
    return t_queue;
}

void EventQueue::adopt(std::shared_ptr<EventQueue> queue) {
    t_queue = std::move(queue);
}

void EventQueue::post(Event event) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_events.push_back(std::move(event));
    }
    // Notified after the lock is released, so a woken thread need not block on it at once.
    m_changed.notify_all();
}

Event EventQueue::wait() {
    // Nothing an input took stays held while the thread waits for the next one.
    InputScope::releaseHeld();
    std::unique_lock lock(m_mutex);
    if (m_events.empty()) {
        m_waiting = true;
        // Waiters for idleness look at m_waiting, so they must hear that it changed.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_events.empty(); });
        m_waiting = false;
    }
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

std::optional<Event> EventQueue::poll() {
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

bool EventQueue::idle() const {
    std::lock_guard lock(m_mutex);
    // An empty queue alone is not idle: the owner may still be working on the event it took last.
    return m_closed || (m_waiting && m_events.empty());
}

void EventQueue::close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_events.clear();
    }
    m_changed.notify_all();
}

bool EventQueue::closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

} // namespace platform
