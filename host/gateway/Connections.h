#pragma once

#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <string>

namespace host::gateway {

class Gateway;

// Starts serving one accepted browser connection, plain or over TLS. Each lives in a file of its
// own: the two instantiations of the connection templates are the heaviest code to compile.
void servePlain(boost::beast::tcp_stream stream, Gateway& gateway, std::string address);
void serveTls(boost::beast::tcp_stream stream, boost::asio::ssl::context& tls, Gateway& gateway,
              std::string address);

} // namespace host::gateway
