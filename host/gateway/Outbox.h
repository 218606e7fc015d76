#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace host::gateway {

// Messages waiting to be written to a peer, in order, bounded in bytes: a peer that does not read
// cannot make the gateway hold more than `mostBytes` for it.
class Outbox {
public:
    // A few screens' worth of messages: far more than a browser that reads ever lets pile up.
    static constexpr std::size_t mostBytes = 4 * 1024 * 1024;

    explicit Outbox(std::size_t most = mostBytes) : m_most(most) {}

    // Queues `message`; false, and nothing queued, when it would pass the bound.
    bool push(std::string message);
    const std::string& front() const { return m_messages.front(); }
    void pop();
    // Lets go of everything waiting and gives the memory back to the system.
    void clear();

    bool empty() const { return m_messages.empty(); }
    std::size_t count() const { return m_messages.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    std::deque<std::string> m_messages;
    std::size_t m_bytes = 0;
    std::size_t m_most;
};

} // namespace host::gateway
