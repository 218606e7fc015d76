/*
 * Carries one browser connection, plain or TLS, through a loop: read() takes in a request, take()
 * hands it to the gateway, respond() writes the answer and then reads again or closes. A WebSocket
 * request that the gateway admits leaves the loop, and its stream moves to a WebSocketLink. Each
 * pending operation holds a shared pointer to the connection, which therefore lives until the last
 * of them lets go; objects must be created as shared pointers for that to work.
 */
#pragma once

#include "host/gateway/Gateway.h"
#include "host/gateway/WebSocketLink.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace host::gateway {

// One browser connection before (or without) a WebSocket upgrade: reads requests one at a time and
// writes the gateway's answers, keeping the connection alive while the browser asks to.
template <typename Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    HttpConnection(Stream stream, Gateway& gateway, std::string address)
        : m_stream(std::move(stream)), m_gateway(gateway), m_address(std::move(address)) {}

    // Under TLS the handshake has to finish within the timeout. If it fails nothing more is
    // started, and the connection goes away with the handler.
    void start() {
        if constexpr (isTls) {
            boost::beast::get_lowest_layer(m_stream).expires_after(timeout);
            m_stream.async_handshake(boost::asio::ssl::stream_base::server,
                                     [self = this->shared_from_this()](boost::beast::error_code error) {
                                         if (!error)
                                             self->read();
                                     });
        } else {
            read();
        }
    }

    static constexpr std::size_t largestBody = 16 * 1024;

private:
    static constexpr bool isTls = !std::is_same_v<Stream, boost::beast::tcp_stream>;
    static constexpr std::chrono::seconds timeout{30};

    void read() {
        // A Beast parser serves for one message only, so each request gets a new one. m_buffer
        // stays, because it may already hold the start of the next request.
        m_parser.emplace();
        m_parser->body_limit(largestBody);
        m_parser->header_limit(16 * 1024);
        boost::beast::get_lowest_layer(m_stream).expires_after(timeout);
        boost::beast::http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
                // Covers a closed connection, a timeout and a request over the limits; none of
                // them gets an answer.
                if (error)
                    return self->shutdown();
                self->take(self->m_parser->release());
            });
    }

    // The next read starts only after the answer is written, so requests do not overlap. The
    // gateway must call the reply exactly once: without it the connection would stay idle.
    void take(Request request) {
        if (boost::beast::websocket::is_upgrade(request)) {
            auto target = m_gateway.upgrade(request);
            if (auto* session = std::get_if<std::shared_ptr<BrowserSession>>(&target)) {
                // The 30 seconds set for reading would otherwise still apply to the WebSocket,
                // which may be quiet for much longer.
                boost::beast::get_lowest_layer(m_stream).expires_never();
                // Takes the stream away, so nothing may use m_stream after this.
                auto link = std::make_shared<WebSocketLink<Stream>>(std::move(m_stream), std::move(*session));
                link->accept(std::move(request));
                return;
            }
            respond(std::move(std::get<Response>(target)));
            return;
        }
        m_gateway.handle(std::move(request), m_address, [self = this->shared_from_this()](Response response) {
            self->respond(std::move(response));
        });
    }

    void respond(Response response) {
        // async_write() keeps only a reference, so the response must live in a member until the
        // write is done.
        m_response = std::make_shared<Response>(std::move(response));
        m_response->prepare_payload();
        // The answer may come long after the request (a sign-on held back); the write gets its own time.
        boost::beast::get_lowest_layer(m_stream).expires_after(timeout);
        boost::beast::http::async_write(
            m_stream, *m_response,
            [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
                if (error || !self->m_response->keep_alive())
                    return self->shutdown();
                self->read();
            });
    }

    void shutdown() {
        boost::beast::error_code ignored;
        if constexpr (isTls) {
            m_stream.async_shutdown([self = this->shared_from_this()](boost::beast::error_code) {});
        } else {
            // Closes the sending side only; the socket itself closes when the connection object is
            // destroyed.
            m_stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
        }
    }

    Stream m_stream;
    Gateway& m_gateway;
    std::string m_address;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
    std::shared_ptr<Response> m_response;
};

} // namespace host::gateway
