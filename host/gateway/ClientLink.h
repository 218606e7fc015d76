#pragma once

#include <string>
#include <vector>

namespace host::gateway {

// The browser end of a session: one WebSocket connection, plain or over TLS.
class ClientLink {
public:
    virtual ~ClientLink() = default;
    virtual void send(std::string message) = 0;
    // Sends `messages` in order, as one write to the network where the link can: the answer to one
    // input (its update and its taken) then wakes the browser once.
    virtual void sendTogether(std::vector<std::string> messages) {
        for (auto& message : messages)
            send(std::move(message));
    }
    // Closes the connection, telling the browser why in the close frame.
    virtual void close(std::string reason) = 0;
};

} // namespace host::gateway
