/*
 * Wraps a plain TCP stream in a shared HttpConnection and starts it; this function keeps no
 * reference itself.
 */
#include "host/gateway/Connections.h"
#include "host/gateway/HttpConnection.h"

namespace host::gateway {

void servePlain(boost::beast::tcp_stream stream, Gateway& gateway, std::string address) {
    std::make_shared<HttpConnection<boost::beast::tcp_stream>>(std::move(stream), gateway, std::move(address))
        ->start();
}

} // namespace host::gateway
