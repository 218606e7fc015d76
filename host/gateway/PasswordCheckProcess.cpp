#include "host/gateway/PasswordCheckProcess.h"

#include "libs/gax40/Password.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace host::gateway {

namespace {

// A request is a hash (under 128 bytes) and a password; anything near this size is no request.
constexpr std::size_t largestRequest = std::size_t{64} * 1024;

enum class ChildAnswer { Matches, DoesNotMatch, None };

// Sends all of `bytes`; false when the child is gone. A socket rather than a pipe, so that a child
// that died early gives an error (MSG_NOSIGNAL) instead of a SIGPIPE.
bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

ChildAnswer waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return ChildAnswer::None;
    if (!WIFEXITED(status))
        return ChildAnswer::None;
    switch (WEXITSTATUS(status)) {
    case 0:
        return ChildAnswer::Matches;
    case 1:
        return ChildAnswer::DoesNotMatch;
    default:
        return ChildAnswer::None;
    }
}

ChildAnswer askChild(const std::filesystem::path& program, std::string_view storedHash,
                     std::string_view password) {
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
        return ChildAnswer::None;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard input is its end of the socket (dup2 clears close-on-exec on the copy);
    // its output goes nowhere; its standard error stays the gateway's, for a crash report.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string const path = program.string();
    std::array<char*, 3> argv{const_cast<char*>(path.c_str()), const_cast<char*>("check-password"), nullptr};
    pid_t child = 0;
    int const spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return ChildAnswer::None;
    }
    std::string request;
    request.reserve(storedHash.size() + 1 + password.size());
    request.append(storedHash).append(1, '\n').append(password);
    bool const sent = sendAll(ends[0], request);
    GAX40::Password::wipe(request);
    ::close(ends[0]);
    ChildAnswer const answer = waitFor(child);
    return sent ? answer : ChildAnswer::None;
}

} // namespace

PasswordCheckProcess::PasswordCheckProcess(std::filesystem::path program) : m_program(std::move(program)) {}

bool PasswordCheckProcess::operator()(std::string_view storedHash, std::string_view password) const {
    switch (askChild(m_program, storedHash, password)) {
    case ChildAnswer::Matches:
        return true;
    case ChildAnswer::DoesNotMatch:
        return false;
    case ChildAnswer::None:
        break;
    }
    spdlog::warn("gateway: a password check could not run in a process of its own; it runs in the gateway");
    return GAX40::Password::matches(storedHash, password);
}

int checkPasswordFromInput(int input) {
    std::string request;
    request.reserve(4096);
    std::string buffer(4096, '\0');
    for (;;) {
        ssize_t got = ::read(input, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        request.append(buffer.data(), static_cast<std::size_t>(got));
        if (request.size() > largestRequest)
            break;
    }
    GAX40::Password::wipe(buffer);
    std::size_t const lineEnd = request.find('\n');
    if (lineEnd == std::string::npos || request.size() > largestRequest) {
        GAX40::Password::wipe(request);
        return 2;
    }
    std::string_view const text = request;
    bool const matches = GAX40::Password::matches(text.substr(0, lineEnd), text.substr(lineEnd + 1));
    GAX40::Password::wipe(request);
    return matches ? 0 : 1;
}

} // namespace host::gateway
