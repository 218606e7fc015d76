#include "host/gateway/Outbox.h"

#include <malloc.h>

namespace host::gateway {

bool Outbox::push(std::string message) {
    if (m_bytes + message.size() > m_most)
        return false;
    m_bytes += message.size();
    m_messages.push_back(std::move(message));
    return true;
}

void Outbox::pop() {
    m_bytes -= m_messages.front().size();
    m_messages.pop_front();
}

void Outbox::clear() {
    bool const heldMuch = m_bytes > std::size_t{64} * 1024;
    std::deque<std::string>().swap(m_messages);
    m_bytes = 0;
    // The allocator keeps freed memory for reuse; after a large backlog, hand it back so that one
    // peer's flood does not stay in the gateway's footprint.
    if (heldMuch)
        ::malloc_trim(0);
}

} // namespace host::gateway
