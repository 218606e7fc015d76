/*
 * Carries messages over a socket as lines ended by a newline. readLine gathers bytes in m_buffer
 * and hands out one line a call, keeping what follows the newline for the next; it takes no lock,
 * while writeLine is serialised by m_writing.
 */
#include "host/session/Channel.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host::session {

namespace {
platform::Error hungUp(std::string text) {
    return platform::makeError(platform::ErrorCategory::ConnectionLost, std::move(text));
}
} // namespace

Channel::Channel(int fd) : m_fd(fd) {}

Channel::~Channel() {
    if (m_fd >= 0)
        ::close(m_fd);
}

platform::Result<std::optional<std::string>> Channel::readLine(std::chrono::milliseconds timeout) {
    // A fixed deadline: interrupted calls and partial lines loop again without lengthening the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer comes before the clock, so a line already received is returned even with a
        // timeout of 0.
        if (auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return std::optional<std::string>(std::move(line));
        }
        // An unfinished line cannot grow the buffer beyond longestLine plus one chunk.
        if (m_buffer.size() > longestLine)
            return hungUp("La pasarela envió un mensaje demasiado largo.");
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() < 0)
            return std::optional<std::string>();
        pollfd p{m_fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return hungUp("No se pudo leer de la pasarela.");
        if (ready == 0)
            return std::optional<std::string>();
        char chunk[16384];
        ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is the end of the stream; an unfinished line in the buffer is not returned.
        if (got <= 0)
            return hungUp("La pasarela cerró la conexión.");
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

bool Channel::writeLine(std::string_view line) {
    // Held for the whole line, because send may take it in pieces and another thread's message
    // must not land between them.
    std::lock_guard lock(m_writing);
    std::string out(line);
    out += '\n';
    std::size_t done = 0;
    while (done < out.size()) {
        // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the
        // process.
        ssize_t wrote = ::send(m_fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace host::session
