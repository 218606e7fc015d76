/*
 * Answers the browser's HTTP requests, signs users on and off, and keeps the table that ties a
 * session cookie to its running session. run() opens the listening socket and drives the loop;
 * accept() wraps each new socket in a connection, which comes back through handle() for plain
 * requests and upgrade() for WebSockets. A sign-on goes through signOn(), check() and signedOn():
 * it is checked on the pool m_checks and returns to the I/O thread by a post. The session table
 * and the sign-on sets have no lock, so they may be touched on the I/O thread only.
 */
#include "host/gateway/Gateway.h"

#include "host/gateway/Connections.h"
#include "host/gateway/ForwardedFor.h"
#include "host/gateway/HttpText.h"
#include "platform/core/LogText.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sodium.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <thread>

namespace host::gateway {

namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

constexpr const char* cookieName = "zemo_session";
// Both limits count bytes, and signOn() applies them after percent-decoding.
constexpr std::size_t longestUser = 64;
constexpr std::size_t longestPassword = 1024;

// Copies nothing: the result points into the caller's text and must not outlive it.
std::string_view view(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

// Every X-Forwarded-For header of a request as one list, in the order they came.
std::string forwardedFor(const Request& request) {
    // Two headers holding "a, b" and "c" become "a, b,c", so the reader of the list sees one
    // sequence whether or not it came split. With no such header the list is empty.
    std::string list;
    auto [field, end] = request.equal_range("X-Forwarded-For");
    for (; field != end; ++field) {
        if (!list.empty())
            list += ',';
        list += view(field->value());
    }
    return list;
}

// The start of every answer built here, so a header set in this function reaches pages, files,
// redirects and refusals alike. The keep-alive wish is copied from the request because
// HttpConnection reads it back from the response to decide whether to go on reading.
Response basic(const Request& request, http::status status) {
    Response response{status, request.version()};
    response.keep_alive(request.keep_alive());
    // The pages run only our own scripts and styles, load nothing from elsewhere and cannot be framed.
    response.set("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' data:; connect-src 'self'; frame-ancestors 'none'; "
                 "form-action 'self'; base-uri 'none'");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("X-Frame-Options", "DENY");
    // "no-referrer" would make the browser send "Origin: null" with our own forms.
    response.set("Referrer-Policy", "same-origin");
    return response;
}

Response text(const Request& request, http::status status, std::string body) {
    Response response = basic(request, status);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(body);
    return response;
}

// 303 makes the browser follow with a GET, so after a sign-on it does not post the form with the
// password again. "no-store" matters because "/" and "/app" redirect differently depending on the
// session.
Response redirect(const Request& request, const std::string& location) {
    Response response = basic(request, http::status::see_other);
    response.set(http::field::location, location);
    response.set(http::field::cache_control, "no-store");
    return response;
}

// Reads the whole file into memory. Nothing comes back when it cannot be opened; an empty file
// gives an empty string, which callers serve as a normal answer.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// Reads the descriptor's flags first and adds one, so flags already set stay as they are.
void closeOnExec(int fd) {
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Password checks run on one thread per core, up to six: each takes 64 MiB while it runs, so that
// however many people sign on at once the checks stay within a few hundred megabytes.
std::size_t checkThreads() {
    // hardware_concurrency() may return 0 when the count is unknown. 0 or 1 gives 2 threads, 4
    // gives 4 and 16 gives 6.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 6);
}

} // namespace

bool GatewaySettings::secureCookie() const {
    if (tls())
        return true;
    for (const std::string& origin : origins) {
        if (origin.starts_with("https://"))
            return true;
    }
    return false;
}

// The members are initialised in the order the class declares them. m_settings comes first, and
// the others read it rather than the parameter, which has been moved from by then. m_io must
// likewise stay declared ahead of m_acceptor.
Gateway::Gateway(GatewaySettings settings, Credentials& credentials)
    : m_settings(std::move(settings)), m_credentials(credentials), m_files(m_settings.webRoot),
      m_hosts(m_settings.address, m_settings.port, m_settings.tls(), m_settings.origins), m_acceptor(m_io),
      m_checks(checkThreads()) {
    // Tokens come from libsodium's generator, which must be started once.
    if (sodium_init() < 0)
        std::abort();
}

Gateway::~Gateway() {
    // Checks still running use this object, m_credentials and m_io, so they must finish before any
    // member is destroyed.
    m_checks.join();
}

platform::Result<void> Gateway::run() {
    // One error code runs through the whole setup. Each step is taken only while it is clear, so
    // the message tells of the first failure and not of a later one caused by it.
    boost::system::error_code error;
    if (m_settings.tls()) {
        m_tls.emplace(boost::asio::ssl::context::tls_server);
        // With these switched off, TLS 1.2 and later remain.
        m_tls->set_options(boost::asio::ssl::context::default_workarounds |
                           boost::asio::ssl::context::no_sslv2 | boost::asio::ssl::context::no_sslv3 |
                           boost::asio::ssl::context::no_tlsv1 | boost::asio::ssl::context::no_tlsv1_1);
        m_tls->use_certificate_chain_file(m_settings.tlsCertificate.string(), error);
        if (!error)
            m_tls->use_private_key_file(m_settings.tlsKey.string(), boost::asio::ssl::context::pem, error);
        if (error)
            return platform::makeError(platform::ErrorCategory::Io,
                                       "No se pudo leer el certificado o la clave TLS: " + error.message());
    }
    auto address = boost::asio::ip::make_address(m_settings.address, error);
    if (error)
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "Dirección no válida: " + m_settings.address);
    tcp::endpoint endpoint(address, m_settings.port);
    m_acceptor.open(endpoint.protocol(), error);
    // Without this a session process would inherit the listening socket and could keep the port
    // taken after the gateway has ended.
    if (!error)
        closeOnExec(m_acceptor.native_handle());
    // Must come before bind(). It lets a restarted gateway take its port again while connections
    // of the previous run are still winding down.
    if (!error)
        m_acceptor.set_option(boost::asio::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    if (error)
        return platform::makeError(platform::ErrorCategory::Io,
                                   "No se pudo escuchar en " + m_settings.address + ":" +
                                       std::to_string(m_settings.port) + ": " + error.message());

    // Delivered through m_io, so the handler runs as ordinary code on the I/O thread and may touch
    // the sessions and write to the log.
    boost::asio::signal_set stop(m_io, SIGINT, SIGTERM);
    stop.async_wait([this](boost::system::error_code, int) {
        spdlog::info("gateway: stopping; ending {} sessions", m_sessions.size());
        // Set before the sessions are told to end: the callback given in signedOn() stops the loop
        // when it removes the last session, but only if it finds this flag set.
        m_stopping = true;
        // Makes the pending accept complete with an error; accept() then finds the acceptor closed
        // and does not start another.
        m_acceptor.close();
        for (auto& [key, session] : m_sessions)
            session->end();
        // Give the sessions a moment to run ZEMO:KILL, then stop whatever is left.
        auto timer = std::make_shared<boost::asio::steady_timer>(m_io, std::chrono::seconds(12));
        // The handler holds the timer itself, since destroying the timer when this lambda returns
        // would cancel the wait.
        timer->async_wait([this, timer](boost::system::error_code) { m_io.stop(); });
        // With no session there is no last one whose callback could stop the loop, so it is
        // stopped here instead of after the 12 seconds.
        if (m_sessions.empty())
            m_io.stop();
    });

    // Asked of the socket rather than taken from the settings: with port 0 the system picks a free
    // one. The host check and port() both need the real number, so they are set before the first
    // accept.
    auto bound = m_acceptor.local_endpoint(error);
    m_hosts.setPort(bound.port());
    m_port = bound.port();
    std::cout << "ZEMO escucha en " << (m_settings.tls() ? "https://" : "http://") << m_settings.address
              << ":" << bound.port() << "/" << std::endl;
    accept();
    // Blocks until something stops m_io. The thread that calls run() is therefore the I/O thread.
    m_io.run();
    return {};
}

// Handles one connection and then calls itself to wait for the next, so exactly one accept is
// pending at a time. After an error it tries again as long as the acceptor is open.
void Gateway::accept() {
    m_acceptor.async_accept(m_io, [this](boost::system::error_code error, tcp::socket socket) {
        if (error) {
            if (m_acceptor.is_open())
                accept();
            return;
        }
        // Asio opens sockets without close-on-exec; no session process may inherit a browser's.
        closeOnExec(socket.native_handle());
        // The forms that take an error code do not throw, so a browser that has already gone
        // cannot bring down the loop with an exception.
        boost::system::error_code ignored;
        std::string address = socket.remote_endpoint(ignored).address().to_string();
        // A WebSocket frame is small and answers a keypress: send it at once rather than wait for
        // the browser to acknowledge the previous segment.
        socket.set_option(tcp::no_delay(true), ignored);
        boost::beast::tcp_stream stream(std::move(socket));
        if (m_tls)
            serveTls(std::move(stream), *m_tls, *this, address);
        else
            servePlain(std::move(stream), *this, address);
        accept();
    });
}

// Finds the session through the hash of the cookie's token, since the token itself is not kept in
// the table. A session that has ended counts as none even while its entry is still there, so the
// browser is sent back to sign on.
std::shared_ptr<BrowserSession> Gateway::sessionOf(const Request& request) const {
    auto header = request.find(http::field::cookie);
    if (header == request.end())
        return nullptr;
    auto token = HttpText::cookie(view(header->value()), cookieName);
    if (!token)
        return nullptr;
    auto found = m_sessions.find(HttpText::tokenKey(*token));
    if (found == m_sessions.end() || found->second->ended())
        return nullptr;
    return found->second;
}

bool Gateway::knownHost(const Request& request) const {
    auto host = request.find(http::field::host);
    return host != request.end() && m_hosts.allows(view(host->value()));
}

// `required` says what a missing Origin header means: signOn() lets it pass, while signOff() and
// upgrade() refuse it. A header that is present must match in every case.
bool Gateway::sameOrigin(const Request& request, bool required) const {
    auto origin = request.find(http::field::origin);
    if (origin == request.end())
        return !required;
    std::string value(origin->value());
    for (const std::string& allowed : m_settings.origins) {
        if (value == allowed)
            return true;
    }
    auto host = request.find(http::field::host);
    if (host == request.end())
        return false;
    return value == (m_settings.tls() ? "https://" : "http://") + std::string(host->value());
}

// HttpOnly keeps the token from page scripts, and SameSite=Strict keeps the browser from sending
// it with requests started by other sites. Max-Age=0 makes the browser drop the cookie, which
// works only if name and path are the same as when it was set; building both forms here ensures
// that.
std::string Gateway::cookie(const std::string& token, bool expire) const {
    std::string value = std::string(cookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
    if (m_settings.secureCookie())
        value += "; Secure";
    if (expire)
        value += "; Max-Age=0";
    return value;
}

// Joins `name` to the web root without going through m_files.resolve(), so pass only fixed names,
// as handle() does. A path taken from a request belongs in file().
Response Gateway::page(const Request& request, const std::string& name) {
    auto content = readFile(m_files.root() / name);
    if (!content)
        return text(request, http::status::not_found, "No existe.");
    Response response = basic(request, http::status::ok);
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(*content);
    return response;
}

Response Gateway::file(const Request& request) {
    auto found = m_files.resolve(view(request.target()));
    if (!found)
        return text(request, http::status::not_found, "No existe.");
    auto content = readFile(*found);
    if (!content)
        return text(request, http::status::not_found, "No existe.");
    Response response = basic(request, http::status::ok);
    response.set(http::field::content_type, std::string(StaticFiles::contentType(*found)));
    // The browser may keep a copy but has to ask again before using it, so a changed file is
    // picked up at the next load.
    response.set(http::field::cache_control, "no-cache");
    if (request.method() == http::verb::head)
        response.content_length(content->size());
    else
        response.body() = std::move(*content);
    return response;
}

// The order of the tests counts. The host is checked before anything else, the two POST routes
// come before the general refusal of other methods, and static files come last. `reply` is called
// once on each path, at once or, for a sign-on, possibly much later.
void Gateway::handle(Request request, const std::string& address, std::function<void(Response)> reply) {
    std::string_view target = view(request.target());
    // Routes are compared without the query: "/?error=form" is handled as "/". With no "?" find()
    // gives npos and the whole target is taken.
    std::string_view path = target.substr(0, target.find('?'));
    bool reading = request.method() == http::verb::get || request.method() == http::verb::head;

    if (!knownHost(request))
        return reply(text(request, http::status::misdirected_request, "Nombre de servidor no permitido."));

    if (path == "/signon" && request.method() == http::verb::post)
        return signOn(std::move(request), address, std::move(reply));
    if (path == "/signoff" && request.method() == http::verb::post)
        return reply(signOff(request));
    if (!reading)
        return reply(text(request, http::status::method_not_allowed, "Método no admitido."));
    if (path == "/" || path == "/index.html")
        return reply(sessionOf(request) ? redirect(request, "/app") : page(request, "index.html"));
    if (path == "/app")
        return reply(sessionOf(request) ? page(request, "app.html") : redirect(request, "/"));
    // Sends the browser to "/app", where the session is tested before the page is served.
    if (path == "/app.html")
        return reply(redirect(request, "/app"));
    reply(file(request));
}

void Gateway::signOn(Request request, const std::string& peer, std::function<void(Response)> reply) {
    // Behind a proxy every sign-on comes from its address; only a proxy named trusted tells whom from.
    std::string const address = signOnSource(peer, forwardedFor(request), m_settings.trustedProxies);
    if (!sameOrigin(request, false))
        return reply(text(request, http::status::forbidden, "Origen no permitido."));
    auto form = HttpText::parseForm(request.body());
    if (!form || !form->contains("user") || !form->contains("password"))
        return reply(redirect(request, "/?error=form"));
    std::string user = (*form)["user"];
    std::string password = (*form)["password"];
    // Answered like a wrong password. The limits also bound what is kept in the sets below and
    // what is handed to the password check.
    if (user.empty() || user.size() > longestUser || password.size() > longestPassword)
        return reply(redirect(request, "/?error=credentials"));

    // One attempt at a time for a name and for an address: whatever else comes while one is held
    // back or being checked is refused at once, so a flood from one place queues nothing.
    if (m_signingOnUsers.contains(user) || m_signingOnFrom.contains(address)) {
        spdlog::warn("gateway: sign-on of \"{}\" from {} refused: another one is under way",
                     platform::printable(user), address);
        return reply(redirect(request, "/?error=wait"));
    }
    // Both marks stay through the wait and the check, and check() removes them. A new way out
    // between here and there must remove them too, or that user and address would be refused until
    // the gateway restarts.
    m_signingOnUsers.insert(user);
    m_signingOnFrom.insert(address);
    SignOnAttempt attempt{std::move(request), std::move(user), std::move(password), address,
                          std::move(reply)};
    // After earlier failures the attempt is held back on a timer, not on a thread, then checked.
    auto wait = m_credentials.wait(attempt.user, address);
    if (wait.count() <= 0)
        return check(std::move(attempt));
    auto timer = std::make_shared<boost::asio::steady_timer>(m_io, wait);
    timer->async_wait([this, timer, attempt = std::move(attempt)](boost::system::error_code) mutable {
        check(std::move(attempt));
    });
}

void Gateway::check(SignOnAttempt attempt) {
    // The password check is slow on purpose; it runs off the I/O thread and the answer comes back to it.
    boost::asio::post(m_checks, [this, attempt = std::move(attempt)]() mutable {
        // Runs on a pool thread, and for different users possibly on several at once, while
        // signOn() calls wait() on the I/O thread. Nothing else of the gateway's changing state
        // may be used here.
        auto verified = m_credentials.verify(attempt.user, attempt.password, attempt.address);
        sodium_memzero(attempt.password.data(), attempt.password.size());
        boost::asio::post(m_io, [this, attempt = std::move(attempt), verified = std::move(verified)] {
            // Removed before any answer goes out, so a browser that tries again straight away is
            // not told to wait.
            m_signingOnUsers.erase(attempt.user);
            m_signingOnFrom.erase(attempt.address);
            // Two kinds of failure are kept apart: an error means the check could not be carried
            // out and is logged, while a value of false means the credentials were refused.
            if (!verified) {
                spdlog::error("gateway: could not check the password of \"{}\": {}",
                              platform::printable(attempt.user), verified.error().text);
                return attempt.reply(redirect(attempt.request, "/?error=unavailable"));
            }
            if (!verified.value())
                return attempt.reply(redirect(attempt.request, "/?error=credentials"));
            attempt.reply(signedOn(attempt.request, attempt.user));
        });
    });
}

// Starts the process first, so a failure leaves no entry and no cookie behind. The token goes to
// the browser alone; the table is filed under its hash.
Response Gateway::signedOn(const Request& request, const std::string& user) {
    auto process = SessionProcess::start(m_io, m_settings.session);
    if (!process) {
        spdlog::error("gateway: {}", process.error().text);
        return redirect(request, "/?error=unavailable");
    }
    std::string token = HttpText::newToken();
    std::string key = HttpText::tokenKey(token);
    auto session = std::make_shared<BrowserSession>(m_io, user, std::move(process).value(),
                                                    m_settings.idleTimeout, m_settings.reconnectTime);
    // Entered before start(), because the callback passed there removes this very entry. The
    // callback holds the key and not the session, so it does not keep the session alive.
    m_sessions[key] = session;
    session->start([this, key] {
        m_sessions.erase(key);
        if (m_stopping && m_sessions.empty())
            m_io.stop();
    });
    spdlog::info("gateway: \"{}\" signed on", platform::printable(user));
    Response response = redirect(request, "/app");
    response.set(http::field::set_cookie, cookie(token, false));
    return response;
}

// The entry is not erased here; the callback from signedOn() does that. Without a session the
// cookie is still cleared and the browser goes to "/" as usual.
Response Gateway::signOff(const Request& request) {
    if (!sameOrigin(request, true))
        return text(request, http::status::forbidden, "Origen no permitido.");
    if (auto session = sessionOf(request)) {
        spdlog::info("gateway: \"{}\" signed off", platform::printable(session->user()));
        session->end();
    }
    Response response = redirect(request, "/");
    response.set(http::field::set_cookie, cookie("", true));
    return response;
}

// Runs the same host check as handle(), since upgrade requests do not pass through there. A
// refusal is an ordinary HTTP response, which the connection sends in place of the handshake.
std::variant<std::shared_ptr<BrowserSession>, Response> Gateway::upgrade(const Request& request) {
    std::string_view target = view(request.target());
    if (!knownHost(request))
        return text(request, http::status::misdirected_request, "Nombre de servidor no permitido.");
    if (target.substr(0, target.find('?')) != "/ws")
        return text(request, http::status::not_found, "No existe.");
    // A page of another site could open a WebSocket here with the user's cookie: only our own pages may.
    if (!sameOrigin(request, true))
        return text(request, http::status::forbidden, "Origen no permitido.");
    auto session = sessionOf(request);
    if (!session)
        return text(request, http::status::unauthorized, "Sesión no iniciada.");
    return session;
}

} // namespace host::gateway
