#pragma once

#include "host/gateway/Outbox.h"
#include "host/gateway/SessionFilter.h"
#include "host/gateway/SessionUser.h"
#include "platform/core/Result.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host::gateway {

// How the gateway starts a session process: the program and the arguments before "session", the
// environment entries to add, each in place of the gateway's own of that name (the database URL
// travels there, never on the command line, where every user of the machine could read it), and
// the system user it runs as when the gateway runs as root, and the system calls it may make.
struct SessionCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments; // after the program name, ending with the subcommand's options
    std::vector<std::string> environment;
    std::optional<SessionUser> user;
    std::shared_ptr<const SessionFilter> filter; // none: every call
};

// One session process and the socket to it: one JSON message a line each way. Lives on the gateway's
// I/O thread; `onLines` gets the lines from the process, in order, every complete line one read brought
// together, `onExit` once, when the process is gone.
class SessionProcess : public std::enable_shared_from_this<SessionProcess> {
public:
    static platform::Result<std::shared_ptr<SessionProcess>> start(boost::asio::io_context& io,
                                                                   const SessionCommand& command);
    ~SessionProcess();

    void run(std::function<void(std::vector<std::string>)> onLines, std::function<void()> onExit);
    // Queues a line for the process.
    void send(std::string line);
    // Whether the process has let as much pile up unread as the gateway holds for it: whoever feeds
    // it from outside stops reading until `whenReady` calls back, so nothing is lost or held beyond
    // one message more.
    bool busy() const { return m_outbox.bytes() >= Outbox::mostBytes; }
    void whenReady(std::function<void()> ready);
    // Asks the process to end; kills it if it has not ended after a while.
    void end();
    pid_t pid() const { return m_pid; }

    // The longest line a browser can send (a WebSocket message, re-serialised).
    static constexpr std::size_t longestMessage = 256 * 1024;

private:
    SessionProcess(boost::asio::io_context& io, int fd, pid_t pid);
    void read();
    // The length of the next complete line waiting in the input, newline included, or 0.
    std::size_t completeLine() const;
    // Takes the next `size` bytes of the input, a line and its newline, and gives the line.
    std::string takeLine(std::size_t size);
    void write();
    void exited();
    void reap(int attempt);

    boost::asio::local::stream_protocol::socket m_socket;
    boost::asio::streambuf m_input;
    // Room for one message past the point where the process counts as busy.
    Outbox m_outbox{Outbox::mostBytes + longestMessage};
    std::function<void()> m_ready;
    boost::asio::steady_timer m_killTimer;
    pid_t m_pid;
    bool m_gone = false;
    std::function<void(std::vector<std::string>)> m_onLines;
    std::function<void()> m_onExit;
};

} // namespace host::gateway
