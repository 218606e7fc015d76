/*
 * Relays messages between one user's session process and whichever browser connection is attached,
 * and decides when the session is over. Two timers watch it: m_away runs while no browser is
 * attached, m_idle looks at the time of last use. Both only call end, which asks the process to
 * finish; the real closing happens in processEnded, when the process reports back. The object must
 * be owned by a shared_ptr before start, because the callbacks hold weak references to it.
 */
#include "host/gateway/BrowserSession.h"

#include "platform/core/JsonDepth.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace host::gateway {

BrowserSession::BrowserSession(boost::asio::io_context& io, std::string user,
                               std::shared_ptr<SessionProcess> process, std::chrono::seconds idleTimeout,
                               std::chrono::seconds reconnectTime)
    : m_user(std::move(user)), m_process(std::move(process)), m_idle(io), m_away(io),
      m_idleTimeout(idleTimeout), m_reconnectTime(reconnectTime) {}

void BrowserSession::start(std::function<void()> onEnd) {
    m_onEnd = std::move(onEnd);
    // Weak, because this object owns the process: a strong reference kept in the process's
    // callbacks would form a cycle and keep both alive.
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    m_process->run(
        [weak](std::vector<std::string> lines) {
            if (auto self = weak.lock())
                self->fromProcess(std::move(lines));
        },
        [weak] {
            if (auto self = weak.lock())
                self->processEnded();
        });
    m_process->send(nlohmann::json{{"type", "start"}, {"user", m_user}}.dump());
    // Sets m_lastUse before the next line reads it.
    touch();
    watchIdle(m_lastUse + m_idleTimeout);
    // Until the page connects, the session waits as it does for a dropped connection.
    detach(nullptr);
}

void BrowserSession::attach(std::shared_ptr<ClientLink> client) {
    if (m_ended) {
        client->close("ended");
        return;
    }
    // m_client is replaced right after this, so when the old link later calls detach, its pointer
    // no longer matches and the new connection stays.
    if (m_client && m_client != client)
        m_client->close("replaced");
    m_client = std::move(client);
    m_away.cancel();
    touch();
}

void BrowserSession::detach(const ClientLink* client) {
    // A null client skips this test and detaches whatever is there, which start uses to begin the
    // waiting time.
    if (client && m_client.get() != client)
        return;
    m_client.reset();
    if (m_ended)
        return;
    // Setting a new expiry cancels a wait still pending, so a repeated detach starts the reconnect
    // time afresh.
    m_away.expires_after(m_reconnectTime);
    m_away.async_wait([weak = weak_from_this()](boost::system::error_code error) {
        auto self = weak.lock();
        // m_client is tested too because cancel cannot recall a handler already queued when a
        // browser attaches.
        if (error || !self || self->m_client)
            return;
        spdlog::info("gateway: the browser of {} did not come back; ending the session", self->m_user);
        self->end();
    });
}

void BrowserSession::fromClient(std::string message) {
    if (m_ended)
        return;
    touch();
    m_process->send(std::move(message));
}

void BrowserSession::fromProcess(std::vector<std::string> lines) {
    // Only a failed start is worth a look; every other line passes through unread.
    for (const auto& line : lines) {
        // A cheap text search comes first, so that ordinary lines are neither depth-checked nor
        // parsed; the type test below weeds out lines that merely contain the word.
        if (line.find(R"("failed")") == std::string::npos ||
            !platform::jsonNestsWithin(line, platform::deepestMessage))
            continue;
        nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
        auto reason = message.is_object() ? message.find("reason") : message.end();
        if (message.is_object() && message.value("type", nlohmann::json()) == "failed")
            spdlog::warn("gateway: the session of {} could not start: {}", m_user,
                         reason != message.end() && reason->is_string() ? reason->get<std::string>() : "");
    }
    if (m_client)
        m_client->sendTogether(std::move(lines));
}

// The timer is set once per idle time rather than at every message (each setting is a system call
// and a cancelled wait on the gateway's one thread); a message sent meanwhile moves the end on.
void BrowserSession::watchIdle(std::chrono::steady_clock::time_point due) {
    m_idle.expires_at(due);
    m_idle.async_wait([weak = weak_from_this()](boost::system::error_code error) {
        auto self = weak.lock();
        if (error || !self)
            return;
        auto const idleUntil = self->m_lastUse + self->m_idleTimeout;
        // With an idle time of 600 s and a last message at 400 s, the timer fires at 600, finds
        // the end moved to 1000 and waits until then.
        if (std::chrono::steady_clock::now() < idleUntil) {
            self->watchIdle(idleUntil);
            return;
        }
        spdlog::info("gateway: the session of {} was idle too long; ending it", self->m_user);
        self->end();
    });
}

void BrowserSession::end() {
    if (m_ended)
        return;
    m_process->end();
}

void BrowserSession::processEnded() {
    if (m_ended)
        return;
    // Set before the link is closed, so that a detach caused by the closing does not start the
    // reconnect timer again.
    m_ended = true;
    m_idle.cancel();
    m_away.cancel();
    if (m_client) {
        m_client->send(R"({"type":"ended"})");
        m_client->close("ended");
        m_client.reset();
    }
    spdlog::info("gateway: the session of {} ended", m_user);
    if (m_onEnd) {
        // Moved out of the member, so whatever the callback captured is released once it has run.
        auto onEnd = std::move(m_onEnd);
        onEnd();
    }
}

} // namespace host::gateway
