/*
 * Runs a session program at the far end of a socket pair and exchanges newline-ended messages with
 * it. After start() comes run(), whose read loop delivers lines and is also what notices the
 * process going away. Outgoing lines wait in the outbox, with one write in flight at a time.
 * Pending callbacks hold a shared pointer, so the object outlives them, and state is unlocked
 * because everything happens on one thread. Every ending passes through exited(), which closes the
 * socket, collects the process and reports once.
 */
#include "host/gateway/SessionProcess.h"

#include "host/gateway/SpawnSession.h"

#include <algorithm>
#include <boost/asio/buffers_iterator.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace host::gateway {

namespace {

// The cap of the input buffer: if it fills without a newline, the read fails and the session ends
// as if the process had gone.
constexpr std::size_t longestLine = 1 << 20;
constexpr auto killAfter = std::chrono::seconds(10);

// Reads errno, so call it straight after the failing call.
platform::Error failed(const char* what) {
    return platform::makeError(platform::ErrorCategory::Internal,
                               std::string("No se pudo iniciar la sesión: ") + what + ": " +
                                   std::strerror(errno),
                               std::to_string(errno));
}

} // namespace

SessionProcess::SessionProcess(boost::asio::io_context& io, int fd, pid_t pid)
    : m_socket(io, boost::asio::local::stream_protocol(), fd), m_input(longestLine), m_killTimer(io),
      m_pid(pid) {}

// Pending reads hold a reference, so a process still marked as running here was, for example,
// never given to run(), or its io_context was destroyed.
SessionProcess::~SessionProcess() {
    if (!m_gone)
        ::kill(m_pid, SIGKILL);
}

platform::Result<std::shared_ptr<SessionProcess>> SessionProcess::start(boost::asio::io_context& io,
                                                                        const SessionCommand& command) {
    // Close-on-exec keeps both ends out of other programs the gateway starts; a stray copy of the
    // child's end would hide the end of file from the reader.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return failed("socketpair");
    std::vector<std::string> args{command.program.string()};
    args.insert(args.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which must not change or go away before the
    // spawn.
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(command.environment);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env)
        envp.push_back(e.data());
    // An entry given replaces the gateway's own of that name, which never reaches the session: the
    // gateway's database URL, for one, when the sessions connect with a role of their own.
    auto given = [&env](std::string_view entry) {
        // The name keeps its '=', so a given "PATH=/bin" replaces "PATH=..." but not "PATHS=...".
        std::string_view const name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(env.begin(), env.end(),
                           [name](const std::string& e) { return e.starts_with(name); });
    };
    for (char** e = environ; *e; ++e)
        if (!given(*e))
            envp.push_back(*e);
    envp.push_back(nullptr);

    // The gateway's copy of the child's end is closed whether or not the spawn worked; while it
    // stayed open, the process's exit would not show as end of file.
    auto pid = spawnSession(argv.data(), envp.data(), fds[1], command.user, command.filter.get());
    ::close(fds[1]);
    if (!pid) {
        ::close(fds[0]);
        return pid.error();
    }
    return std::shared_ptr<SessionProcess>(new SessionProcess(io, fds[0], *pid));
}

void SessionProcess::run(std::function<void(std::vector<std::string>)> onLines,
                         std::function<void()> onExit) {
    m_onLines = std::move(onLines);
    m_onExit = std::move(onExit);
    read();
}

// Keeps one read outstanding, and asks for the next only after onLines returns, which preserves
// the order of lines. `size` reaches just past the first newline; the buffer may already hold
// more.
void SessionProcess::read() {
    boost::asio::async_read_until(
        m_socket, m_input, '\n',
        [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
            if (error) {
                self->exited();
                return;
            }
            std::vector<std::string> lines;
            lines.push_back(self->takeLine(size));
            // The process writes an input's answer back to back (its update, then its taken): the
            // lines the same read brought in go on together.
            while (std::size_t more = self->completeLine())
                lines.push_back(self->takeLine(more));
            if (self->m_onLines)
                self->m_onLines(std::move(lines));
            self->read();
        });
}

std::size_t SessionProcess::completeLine() const {
    auto data = m_input.data();
    auto begin = boost::asio::buffers_begin(data);
    auto end = boost::asio::buffers_end(data);
    auto newline = std::find(begin, end, '\n');
    return newline == end ? 0 : static_cast<std::size_t>(newline - begin) + 1;
}

// `size` must be at least 1 and end on a newline: for 3 bytes "ab\n" it copies "ab" and discards
// the newline.
std::string SessionProcess::takeLine(std::size_t size) {
    std::string line(size - 1, '\0');
    m_input.sgetn(line.data(), static_cast<std::streamsize>(size - 1));
    m_input.consume(1);
    return line;
}

void SessionProcess::send(std::string line) {
    if (m_gone)
        return;
    line += '\n';
    if (!m_outbox.push(std::move(line))) {
        spdlog::warn("gateway: session process {} is not reading; a message was dropped", m_pid);
        return;
    }
    // A message stays in the outbox until it is fully written, so a count of 1 means no write was
    // running. With more, the running write goes on to this one when it finishes.
    if (m_outbox.count() == 1)
        write();
}

// Holds a single callback: a second call while busy replaces the first. Otherwise `ready` runs at
// once, inside this call.
void SessionProcess::whenReady(std::function<void()> ready) {
    if (busy() && !m_gone)
        m_ready = std::move(ready);
    else
        ready();
}

// The buffer points into the front message, so that message is popped only on completion. Pushing
// more behind it does not move it, as a deque keeps references valid when it grows at the back.
void SessionProcess::write() {
    boost::asio::async_write(m_socket, boost::asio::buffer(m_outbox.front()),
                             [self = shared_from_this()](boost::system::error_code error, std::size_t) {
                                 if (error)
                                     return; // the read side notices the process is gone
                                 self->m_outbox.pop();
                                 if (!self->m_outbox.empty())
                                     self->write();
                                 // Cleared before it is called, so the callback may itself call
                                 // whenReady() again.
                                 if (self->m_ready && !self->busy())
                                     std::exchange(self->m_ready, nullptr)();
                             });
}

void SessionProcess::end() {
    if (m_gone)
        return;
    send(R"({"type":"end"})");
    // Started whether or not the outbox took the end message, so a process that has stopped
    // reading is killed too.
    m_killTimer.expires_after(killAfter);
    m_killTimer.async_wait([self = shared_from_this()](boost::system::error_code error) {
        // Cancelling cannot recall a handler already queued without error, so m_gone is checked
        // too; by then the pid may belong to another process.
        if (!error && !self->m_gone) {
            spdlog::warn("gateway: session process {} did not end; killing it", self->m_pid);
            ::kill(self->m_pid, SIGKILL);
        }
    });
}

void SessionProcess::exited() {
    if (m_gone)
        return;
    m_gone = true;
    // A waiting callback is released without being called.
    m_ready = nullptr;
    m_killTimer.cancel();
    boost::system::error_code ignored;
    m_socket.close(ignored);
    reap(0);
    if (m_onExit) {
        // Moved out first, so the handler runs once and what it captured is freed when this block
        // ends.
        auto onExit = std::move(m_onExit);
        m_onExit = nullptr;
        onExit();
    }
}

void SessionProcess::reap(int attempt) {
    // The socket closes as the process ends; it may take a moment more to finish exiting.
    int status = 0;
    // Zero means still running; otherwise the process has been collected or there is nothing to
    // wait for.
    if (::waitpid(m_pid, &status, WNOHANG) != 0)
        return;
    // After 40 waits of 50 ms, about 2 seconds, it is killed, and the blocking wait then collects
    // it.
    if (attempt >= 40) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        return;
    }
    // The kill timer is free for reuse: exited() cancelled it, and end() does nothing once m_gone
    // is set.
    m_killTimer.expires_after(std::chrono::milliseconds(50));
    m_killTimer.async_wait(
        [self = shared_from_this(), attempt](boost::system::error_code) { self->reap(attempt + 1); });
}

} // namespace host::gateway
