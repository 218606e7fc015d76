#pragma once

#include "host/gateway/BrowserMessage.h"
#include "host/gateway/BrowserSession.h"
#include "host/gateway/ClientLink.h"
#include "host/gateway/Gateway.h"
#include "host/gateway/Outbox.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace host::gateway {

// The browser's WebSocket of one session, over a plain or a TLS stream. What the browser sends must
// be one JSON object a message, nested no deeper than any message of ours; it is passed on
// re-serialised, so it is always exactly one line. What waits to be sent to the browser is bounded:
// a browser that stops reading is disconnected (its session stays and takes it back on `resync`),
// and a browser that sends faster than its session process reads is read no further meanwhile.
template <typename Stream>
class WebSocketLink final : public ClientLink, public std::enable_shared_from_this<WebSocketLink<Stream>> {
public:
    WebSocketLink(Stream stream, std::shared_ptr<BrowserSession> session)
        : m_socket(std::move(stream)), m_session(std::move(session)) {}

    void accept(Request request) {
        namespace websocket = boost::beast::websocket;
        m_socket.set_option(websocket::stream_base::timeout::suggested(boost::beast::role_type::server));
        m_socket.read_message_max(longestMessage);
        m_socket.async_accept(request, [self = this->shared_from_this()](boost::beast::error_code error) {
            if (error)
                return;
            auto session = self->m_session.lock();
            if (!session)
                return;
            session->attach(self);
            self->read();
        });
    }

    void send(std::string message) override {
        if (m_closed)
            return;
        if (!m_outbox.push(std::move(message))) {
            if (auto session = m_session.lock())
                spdlog::warn("gateway: a browser of {} stopped reading; disconnecting it", session->user());
            drop();
            return;
        }
        if (m_outbox.count() == 1)
            write();
    }

    // Written while the socket is corked, messages that come together (an input's update and its
    // taken) leave in one segment and wake the browser once, instead of once each; the cork comes
    // off as soon as the last of them is written, so none waits for a later message.
    void sendTogether(std::vector<std::string> messages) override {
        if (messages.size() > 1 && m_outbox.empty() && !m_closed) {
            cork(true);
            m_uncorkAfter = messages.size();
        }
        for (auto& message : messages)
            send(std::move(message));
    }

    void close(std::string reason) override {
        if (m_closed)
            return;
        m_closing = true;
        m_reason = std::move(reason);
        if (m_outbox.empty())
            shut();
    }

    // What waits to be sent; a browser that lets more pile up is disconnected.
    static constexpr std::size_t mostQueued = Outbox::mostBytes;

    static constexpr std::size_t longestMessage = SessionProcess::longestMessage;

private:
    void read() {
        m_socket.async_read(
            m_buffer, [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
                auto session = self->m_session.lock();
                if (error || !session) {
                    self->m_closed = true;
                    if (session)
                        session->detach(self.get());
                    return;
                }
                std::string text = boost::beast::buffers_to_string(self->m_buffer.data());
                self->m_buffer.consume(self->m_buffer.size());
                if (auto line = browserMessageLine(text))
                    session->fromClient(std::move(*line));
                else
                    self->send(R"({"type":"refused","window":0,"control":0,"reason":"Mensaje no válido."})");
                if (self->m_closed)
                    return;
                // A session process that is behind is not fed more: the browser waits, its messages
                // stay in its own socket, and reading goes on once the process caught up.
                // The wait holds the link weakly: a link dropped meanwhile must not be kept alive
                // by its own session process, which it keeps alive in turn.
                if (session->busy())
                    session->whenReady([weak = self->weak_from_this()] {
                        auto link = weak.lock();
                        if (link && !link->m_closed)
                            link->read();
                    });
                else
                    self->read();
            });
    }

    void write() {
        m_socket.text(true);
        m_socket.async_write(boost::asio::buffer(m_outbox.front()),
                             [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
                                 if (error) {
                                     self->m_closed = true;
                                     self->m_outbox.clear();
                                     return;
                                 }
                                 self->m_outbox.pop();
                                 if (self->m_uncorkAfter > 0 && --self->m_uncorkAfter == 0)
                                     self->cork(false);
                                 if (!self->m_outbox.empty())
                                     self->write();
                                 else if (self->m_closing)
                                     self->shut();
                             });
    }

    void cork(bool on) {
        int const value = on ? 1 : 0;
        auto& socket = boost::beast::get_lowest_layer(m_socket).socket();
        (void)::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_CORK, &value, sizeof value);
    }

    // Ends the connection at once, without the closing handshake a browser that does not read would
    // never answer, and gives back what was waiting for it.
    void drop() {
        auto self = this->shared_from_this(); // the session lets go of this link below
        m_closed = true;
        m_outbox.clear();
        boost::beast::error_code ignored;
        boost::beast::get_lowest_layer(m_socket).socket().close(ignored);
        if (auto session = m_session.lock())
            session->detach(this);
    }

    void shut() {
        m_closed = true;
        boost::beast::websocket::close_reason reason(boost::beast::websocket::close_code::normal);
        reason.reason = m_reason;
        m_socket.async_close(reason, [self = this->shared_from_this()](boost::beast::error_code) {});
    }

    boost::beast::websocket::stream<Stream> m_socket;
    // The gateway owns the session, and the session this link while it is attached; the link only
    // refers back, so that neither keeps the other alive once the gateway lets go.
    std::weak_ptr<BrowserSession> m_session;
    boost::beast::flat_buffer m_buffer;
    Outbox m_outbox;
    std::string m_reason;
    std::size_t m_uncorkAfter = 0; // messages still to be written before the cork comes off
    bool m_closing = false;
    bool m_closed = false;
};

} // namespace host::gateway
