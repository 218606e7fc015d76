#pragma once

#include <string>

namespace host::gateway {

// The browser end of a session: one WebSocket connection, plain or over TLS.
class ClientLink {
public:
    virtual ~ClientLink() = default;
    virtual void send(std::string message) = 0;
    // Closes the connection, telling the browser why in the close frame.
    virtual void close(std::string reason) = 0;
};

} // namespace host::gateway
