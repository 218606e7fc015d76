#pragma once

#include "host/gateway/AllowedHosts.h"
#include "host/gateway/BrowserSession.h"
#include "host/gateway/Credentials.h"
#include "host/gateway/GatewaySettings.h"
#include "host/gateway/StaticFiles.h"
#include "platform/core/Result.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace host::gateway {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;

// `zemo serve`: the HTTP and WebSocket server between browsers and session processes. It serves the
// client's files and the sign-on, starts one session process per signed-on user and relays that
// session's messages between the browser and the process. It runs no module code itself. All of it
// runs on one I/O thread; only password checks, which are slow on purpose, run on a pool.
class Gateway {
public:
    Gateway(GatewaySettings settings, Credentials& credentials);
    ~Gateway();

    // Listens and serves until the process is told to stop (SIGINT, SIGTERM).
    platform::Result<void> run();

    // For the connections: answers one HTTP request (maybe later, once a password was checked).
    void handle(Request request, const std::string& address, std::function<void(Response)> reply);
    // The session a WebSocket upgrade belongs to, or the response refusing it.
    std::variant<std::shared_ptr<BrowserSession>, Response> upgrade(const Request& request);

    boost::asio::io_context& io() { return m_io; }
    // The port listened on, once run() has bound it; 0 before.
    unsigned short port() const { return m_port; }
    std::optional<boost::asio::ssl::context>& tls() { return m_tls; }

private:
    void accept();
    Response page(const Request& request, const std::string& file);
    Response file(const Request& request);
    struct SignOnAttempt {
        Request request;
        std::string user;
        std::string password;
        std::string address;
        std::function<void(Response)> reply;
    };
    void signOn(Request request, const std::string& peer, std::function<void(Response)> reply);
    void check(SignOnAttempt attempt);
    Response signedOn(const Request& request, const std::string& user);
    Response signOff(const Request& request);
    std::shared_ptr<BrowserSession> sessionOf(const Request& request) const;
    bool knownHost(const Request& request) const;
    bool sameOrigin(const Request& request, bool required) const;
    std::string cookie(const std::string& token, bool expire) const;

    GatewaySettings m_settings;
    Credentials& m_credentials;
    StaticFiles m_files;
    AllowedHosts m_hosts;
    std::atomic<unsigned short> m_port = 0;
    boost::asio::io_context m_io;
    std::optional<boost::asio::ssl::context> m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::thread_pool m_checks;
    std::map<std::string, std::shared_ptr<BrowserSession>> m_sessions; // by HttpText::tokenKey
    // The user names and addresses of the sign-ons being held back or checked.
    std::set<std::string> m_signingOnUsers;
    std::set<std::string> m_signingOnFrom;
    bool m_stopping = false;
};

} // namespace host::gateway
