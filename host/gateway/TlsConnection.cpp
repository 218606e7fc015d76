/*
 * Layers TLS over a TCP stream and starts an HttpConnection on the result, made as a shared object
 * because no local variable here outlives the call.
 */
#include "host/gateway/Connections.h"
#include "host/gateway/HttpConnection.h"

#include <boost/beast/ssl.hpp>

namespace host::gateway {

void serveTls(boost::beast::tcp_stream stream, boost::asio::ssl::context& tls, Gateway& gateway,
              std::string address) {
    using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
    std::make_shared<HttpConnection<TlsStream>>(TlsStream(std::move(stream), tls), gateway,
                                                std::move(address))
        ->start();
}

} // namespace host::gateway
