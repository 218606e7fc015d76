#pragma once

#include "host/gateway/ClientLink.h"
#include "host/gateway/SessionProcess.h"

#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::gateway {

// One signed-on user: their session process and, while the page is open, the browser connection
// it talks to. Messages pass through unchanged in content, one JSON message at a time. The session
// ends when the process ends (the frame closed), when the user signs off, when the browser stays
// away longer than the reconnect time, or when nobody used it for the idle time.
class BrowserSession : public std::enable_shared_from_this<BrowserSession> {
public:
    BrowserSession(boost::asio::io_context& io, std::string user, std::shared_ptr<SessionProcess> process,
                   std::chrono::seconds idleTimeout, std::chrono::seconds reconnectTime);

    // Starts relaying; `onEnd` runs once, when the session is over.
    void start(std::function<void()> onEnd);
    // A browser connection for this session; one that was attached before is closed.
    void attach(std::shared_ptr<ClientLink> client);
    void detach(const ClientLink* client);
    // One message from the browser, already checked to be a JSON object.
    void fromClient(std::string message);
    // Whether the session process is behind: the browser's next message is read once `ready`
    // is called.
    bool busy() const { return m_process->busy(); }
    void whenReady(std::function<void()> ready) { m_process->whenReady(std::move(ready)); }
    void end();

    const std::string& user() const { return m_user; }
    bool ended() const { return m_ended; }

private:
    void fromProcess(std::vector<std::string> lines);
    void processEnded();
    // Notes that the session was used now: the idle timer is not touched, it looks when it fires.
    void touch() { m_lastUse = std::chrono::steady_clock::now(); }
    // Waits until `due`, then ends the session if it was not used since one idle time before.
    void watchIdle(std::chrono::steady_clock::time_point due);

    std::string m_user;
    std::shared_ptr<SessionProcess> m_process;
    std::shared_ptr<ClientLink> m_client;
    boost::asio::steady_timer m_idle;
    boost::asio::steady_timer m_away;
    std::chrono::steady_clock::time_point m_lastUse;
    std::chrono::seconds m_idleTimeout;
    std::chrono::seconds m_reconnectTime;
    std::function<void()> m_onEnd;
    bool m_ended = false;
};

} // namespace host::gateway
