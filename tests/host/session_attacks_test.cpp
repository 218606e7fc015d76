// A session process fed what a hostile browser can send through the gateway: each bad message is
// refused on its own and the session goes on serving the user.
#include "HostTest.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using hosttest::runZemo;

// `zemo session` on a socket pair, as the gateway starts it.
class SessionProcess {
public:
    // With a user id, the child takes it first, as a gateway run as root has its sessions do.
    explicit SessionProcess(const std::filesystem::path& data, std::optional<uid_t> user = std::nullopt) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(*user, *user, *user) != 0 ||
                         ::setresuid(*user, *user, *user) != 0))
                ::_exit(126);
            ::dup2(fds[1], 3);
            ::execl(ZEMO_PROGRAM, ZEMO_PROGRAM, "session", "--data", data.c_str(), "--channel", "3",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~SessionProcess() {
        if (m_pid > 0) {
            send(R"({"type":"end"})");
            for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
                ::usleep(50000);
            if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void send(const std::string& line) {
        std::string out = line + "\n";
        for (std::size_t done = 0; done < out.size();) {
            ssize_t wrote = ::send(m_fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (wrote <= 0)
                return;
            done += static_cast<std::size_t>(wrote);
        }
    }
    // The next message of one of `types`, skipping others; nothing when the process said nothing of
    // the kind within a few seconds or went away.
    nlohmann::json next(std::initializer_list<std::string_view> types) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto end = m_buffer.find('\n'); end != std::string::npos; end = m_buffer.find('\n')) {
                auto message = nlohmann::json::parse(m_buffer.substr(0, end), nullptr, false);
                m_buffer.erase(0, end + 1);
                for (auto type : types) {
                    if (message.is_object() && message.value("type", "") == type)
                        return message;
                }
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            char chunk[65536];
            ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got <= 0)
                return {};
            m_buffer.append(chunk, static_cast<std::size_t>(got));
        }
        return {};
    }

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_buffer;
};

class SessionAttacks : public hosttest::HostTest {
protected:
    // A demo database in "d" with user ana.
    void makeData() {
        ASSERT_EQ(runZemo("demo " + data("d")).status, 0);
        std::ofstream(root / "password") << "clave\n";
        ASSERT_EQ(runZemo("admin " + data("d") + " user add ana --group ADM --password-stdin < '" +
                          (root / "password").string() + "'")
                      .status,
                  0);
    }
};

TEST_F(SessionAttacks, EachBadMessageIsRefusedAndTheSessionGoesOn) {
    ASSERT_NO_FATAL_FAILURE(makeData());
    SessionProcess session(root / "d");
    session.send(R"({"type":"start","user":"ana"})");
    ASSERT_FALSE(session.next({"started"}).is_null()) << "the session did not start";

    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const std::string attacks[] = {
        R"({"type":["accept"]})",
        R"({"type":7})",
        R"({"type":null})",
        R"({"type":{"type":"resync"}})",
        R"({"type":"accept","window":"1","control":1})",
        R"({"type":"accept","window":1,"control":1,"value":["x"]})",
        R"({"type":"select","window":1,"control":1,"row":1.5})",
        R"({"type":"resync","x":)" + deep + "}",
        deep,
        "not json",
    };
    for (const std::string& attack : attacks) {
        session.send(attack);
        EXPECT_FALSE(session.next({"refused"}).is_null()) << attack.substr(0, 60);
        // Still there, and still the user's: a resync is answered with what the browser shows.
        session.send(R"({"type":"resync"})");
        EXPECT_FALSE(session.next({"open", "noFrame"}).is_null()) << "after " << attack.substr(0, 60);
    }
}

// Sessions run as one user; another process of that user, another session say, may not read a
// session's memory (its user's data, its socket) through /proc/<pid>/mem or trace it.
TEST_F(SessionAttacks, NoOtherProcessOfItsUserReadsASessionsMemory) {
    ASSERT_NO_FATAL_FAILURE(makeData());
    // As root the session runs as nobody, who is given its data; otherwise as the test's own user.
    std::optional<uid_t> user;
    if (::geteuid() == 0) {
        user = 65534;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            ASSERT_EQ(::lchown(entry.path().c_str(), *user, *user), 0) << entry.path();
        ASSERT_EQ(::chown(root.c_str(), *user, *user), 0);
    }
    uid_t const sessionUid = user.value_or(::geteuid());
    SessionProcess session(root / "d", user);
    session.send(R"({"type":"start","user":"ana"})");
    ASSERT_FALSE(session.next({"started"}).is_null()) << "the session did not start";

    pid_t reader = ::fork();
    if (reader == 0) {
        if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(*user, *user, *user) != 0 ||
                     ::setresuid(*user, *user, *user) != 0))
            ::_exit(2);
        std::string const mem = "/proc/" + std::to_string(session.pid()) + "/mem";
        int fd = ::open(mem.c_str(), O_RDONLY);
        ::_exit(fd < 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a process of user " << sessionUid << " opened the session's memory";
}

} // namespace
