// The gateway served on loopback, held against a hostile signed-on browser: messages that nest too
// deep, browsers that stop reading, and names that were made to point here. The session process is
// a stand-in that echoes every line after the first, so what comes back is what the gateway let
// through.

// With the sanitizers GCC takes the response parser's optional content length for uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "host/gateway/Gateway.h"
#include "host/gateway/SessionUser.h"

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

class AnyPassword : public host::gateway::Credentials {
public:
    std::chrono::milliseconds wait(std::string_view, std::string_view) const override { return {}; }
    platform::Result<bool> verify(std::string_view, std::string_view, std::string_view) override {
        return true;
    }
};

class GatewayAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = std::filesystem::temp_directory_path() / ("zemo-attacks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(web);
        std::ofstream(web / "index.html") << "sign-on page";
        std::ofstream(web / "app.html") << "frame page";
        host::gateway::GatewaySettings settings;
        settings.webRoot = web;
        settings.port = 0;
        settings.session.program = "/bin/sh";
        settings.session.arguments = {"-c", session, "sh", (web / "claves").string()};
        settings.session.user = sessionUser;
        settings.session.filter = filter;
        gateway = std::make_unique<host::gateway::Gateway>(std::move(settings), credentials);
        server = std::thread([this] { ran = static_cast<bool>(gateway->run()); });
        for (int i = 0; i < 500 && gateway->port() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(gateway->port(), 0) << "the gateway did not listen";
        host = "127.0.0.1:" + std::to_string(gateway->port());
    }
    void TearDown() override {
        // Nothing was started when the test was skipped before it; a test may have stopped the
        // gateway itself.
        if (gateway) {
            gateway->io().stop();
            server.join();
            gateway.reset();
        }
        if (!web.empty())
            std::filesystem::remove_all(web);
    }

    http::response<http::string_body> get(http::request<http::string_body> request) {
        boost::asio::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), gateway->port()));
        request.prepare_payload();
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return response;
    }

    // Signs on and returns the session cookie ("zemo_session=...").
    std::string signOn() {
        http::request<http::string_body> request{http::verb::post, "/signon", 11};
        request.set(http::field::host, host);
        request.set(http::field::origin, "http://" + host);
        request.set(http::field::content_type, "application/x-www-form-urlencoded");
        request.body() = "user=ana&password=x";
        auto response = get(std::move(request));
        std::string cookie(response[http::field::set_cookie]);
        return cookie.substr(0, cookie.find(';'));
    }

    struct Socket {
        boost::asio::io_context io;
        websocket::stream<beast::tcp_stream> ws{io};
    };
    std::unique_ptr<Socket> connect(const std::string& cookie) {
        auto socket = std::make_unique<Socket>();
        beast::get_lowest_layer(socket->ws)
            .connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), gateway->port()));
        socket->ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& r) {
            r.set(http::field::cookie, cookie);
            r.set(http::field::origin, "http://" + host);
        }));
        socket->ws.read_message_max(64 * 1024 * 1024);
        // A read that gets nothing fails the test after a while instead of hanging it.
        timeval wait{20, 0};
        ::setsockopt(beast::get_lowest_layer(socket->ws).socket().native_handle(), SOL_SOCKET, SO_RCVTIMEO,
                     &wait, sizeof wait);
        socket->ws.handshake(host, "/ws");
        return socket;
    }
    static std::string exchange(Socket& socket, const std::string& message) {
        socket.ws.text(true);
        socket.ws.write(boost::asio::buffer(message));
        beast::flat_buffer buffer;
        socket.ws.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }

    // The first line names the user; from then on every line comes back.
    std::string session = "read -r start <&3; exec cat <&3 >&3";
    std::optional<host::gateway::SessionUser> sessionUser;
    std::shared_ptr<const host::gateway::SessionFilter> filter;
    std::filesystem::path web;
    AnyPassword credentials;
    std::unique_ptr<host::gateway::Gateway> gateway;
    std::thread server;
    bool ran = false;
    std::string host;
};

std::string nested(std::size_t depth) {
    return R"({"type":"resync","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(GatewayAttacksTest, MessagesNestedTooDeepAreRefusedAndTheRelayGoesOn) {
    auto socket = connect(signOn());
    // What a session and a browser exchange nests a few levels; past the limit a message is refused
    // before anything parses or re-serialises it, however deep it goes.
    for (std::size_t depth : {33u, 1000u, 120000u}) {
        auto answer = nlohmann::json::parse(exchange(*socket, nested(depth)));
        EXPECT_EQ(answer["type"], "refused") << depth;
    }
    EXPECT_EQ(exchange(*socket, nested(20)), nested(20)) << "a message within the limit is relayed";
    // Brackets inside texts are not nesting.
    std::string inText = R"({"type":"accept","value":")" + std::string(5000, '[') + "\"}";
    EXPECT_EQ(exchange(*socket, inText), inText);
}

TEST_F(GatewayAttacksTest, ABrowserThatStopsReadingIsDisconnectedAndItsSessionStays) {
    std::string cookie = signOn();
    auto flooding = connect(cookie);
    // Every message comes back from the echoing session; the browser reads none of it. The gateway
    // may hold a few megabytes for it and then must let it go.
    std::string message = R"({"type":"resync","pad":")" + std::string(16 * 1024, 'x') + "\"}";
    flooding->ws.text(true);
    beast::error_code error;
    int sent = 0;
    for (; sent < 4000 && !error; ++sent)
        flooding->ws.write(boost::asio::buffer(message), error);
    // Whatever the kernel had buffered still arrives; after it the connection is closed.
    int read = 0;
    beast::flat_buffer buffer;
    while (!error && read < 4000) {
        flooding->ws.read(buffer, error);
        buffer.consume(buffer.size());
        ++read;
    }
    EXPECT_TRUE(error) << "the gateway kept relaying to a browser that did not read";
    EXPECT_LT(read, sent) << "more came back than the gateway should have held";

    // The session takes the browser back. What it still had on its way arrives first.
    auto again = connect(cookie);
    const std::string marker =
        R"({"marker":1,"type":"resync"})"; // as the gateway writes it: members in order
    std::string answer = exchange(*again, marker);
    for (int i = 0; i < 5000 && answer != marker; ++i) {
        beast::flat_buffer next;
        again->ws.read(next);
        answer = beast::buffers_to_string(next.data());
    }
    EXPECT_EQ(answer, marker);
}

TEST_F(GatewayAttacksTest, OnlyTheGatewaysOwnNamesAreServed) {
    struct Case {
        std::string host;
        std::string origin;
        bool served;
    };
    std::string port = std::to_string(gateway->port());
    const std::vector<Case> cases = {
        {"127.0.0.1:" + port, "http://127.0.0.1:" + port, true},
        {"localhost:" + port, "http://localhost:" + port, true},
        {"rebind.example:" + port, "http://rebind.example:" + port, false},
        {"rebind.example", "http://rebind.example", false},
        {"127.0.0.1:1", "http://127.0.0.1:1", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        http::request<http::string_body> request{http::verb::get, "/", 11};
        if (!c.host.empty())
            request.set(http::field::host, c.host);
        EXPECT_EQ(get(request).result() == http::status::ok, c.served) << c.host;

        http::request<http::string_body> signOnRequest{http::verb::post, "/signon", 11};
        if (!c.host.empty())
            signOnRequest.set(http::field::host, c.host);
        signOnRequest.set(http::field::origin, c.origin);
        signOnRequest.set(http::field::content_type, "application/x-www-form-urlencoded");
        signOnRequest.body() = "user=ana&password=x";
        auto answer = get(std::move(signOnRequest));
        EXPECT_EQ(answer[http::field::set_cookie].empty(), !c.served) << c.host;
    }
}

} // namespace

namespace {

// A session process that answers its first message with the descriptors it holds.
class SessionIsolationTest : public GatewayAttacksTest {
protected:
    SessionIsolationTest() {
        // ls lists its own descriptors: what it inherited, and 4 for the folder it reads.
        session = "read -r start <&3; read -r first <&3; ls -m /proc/self/fd >&3; exec cat <&3 >&3";
    }
};

TEST_F(SessionIsolationTest, ASessionHoldsNoDescriptorOfTheGatewayOrOfOtherUsers) {
    // A first user's browser is connected when the second one signs on.
    auto first = connect(signOn());
    auto second = connect(signOn());
    for (auto* socket : {first.get(), second.get()})
        EXPECT_EQ(exchange(*socket, R"({"type":"resync"})"), "0, 1, 2, 3, 4")
            << "besides standard input, output, error and its own socket";
}

} // namespace

namespace {

// A gateway run as root, whose session stand-in answers its first message with its process id and
// whether it could read a file only root may read, as the password file is kept, and one that
// everyone may read (so that a refusal is the file's mode, not a folder on the way).
class SessionUserTest : public GatewayAttacksTest {
protected:
    SessionUserTest() {
        session = "read -r start <&3; read -r first <&3; "
                  "{ printf '%s ' $$; for f in \"$1\" \"$1.publico\"; do "
                  "if cat \"$f\" >/dev/null 2>&1; then printf 'leido '; else printf 'negado '; fi; done; "
                  "echo; } >&3; exec cat <&3 >&3";
    }
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs only as root: sessions change user only when the gateway runs as root";
        auto chosen = host::gateway::chooseSessionUser("nobody");
        ASSERT_TRUE(chosen.ok()) << chosen.error().text;
        sessionUser = *chosen;
        // A supplementary group for the gateway, which its sessions must not keep.
        savedGroups.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        ASSERT_GE(::getgroups(static_cast<int>(savedGroups.size()), savedGroups.data()), 0);
        gid_t const extra = 4;
        ASSERT_EQ(::setgroups(1, &extra), 0);
        changedGroups = true;
        GatewayAttacksTest::SetUp();
        namespace fs = std::filesystem;
        std::ofstream(web / "claves") << "ana:$argon2id$...";
        fs::permissions(web / "claves", fs::perms::owner_read | fs::perms::owner_write);
        std::ofstream(web / "claves.publico") << "nada";
        fs::permissions(web, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(web / "claves.publico", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    }

    void TearDown() override {
        GatewayAttacksTest::TearDown();
        if (changedGroups) {
            EXPECT_EQ(::setgroups(savedGroups.size(), savedGroups.data()), 0);
        }
    }

    // The named fields of /proc/<pid>/status, each with what follows its colon, spaces squeezed.
    static std::map<std::string, std::string> status(const std::string& pid) {
        std::ifstream file("/proc/" + pid + "/status");
        std::map<std::string, std::string> fields;
        for (std::string line; std::getline(file, line);) {
            auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::istringstream values(line.substr(colon + 1));
            std::string joined;
            for (std::string value; values >> value;)
                joined += (joined.empty() ? "" : " ") + value;
            fields[line.substr(0, colon)] = joined;
        }
        return fields;
    }

    std::vector<gid_t> savedGroups;
    bool changedGroups = false;
};

TEST_F(SessionUserTest, ASessionOfARootGatewayRunsAsItsUserWithoutGroupsOrAWayBack) {
    auto socket = connect(signOn());
    std::istringstream answer(exchange(*socket, R"({"type":"resync"})"));
    std::string pid, secret, open;
    answer >> pid >> secret >> open;
    ASSERT_FALSE(pid.empty());
    auto fields = status(pid);
    ASSERT_FALSE(fields.empty()) << "no process " << pid;
    std::string const uid = std::to_string(sessionUser->uid);
    std::string const gid = std::to_string(sessionUser->gid);
    // Real, effective, saved and file-system ids alike: nothing of root is left to return to.
    EXPECT_EQ(fields["Uid"], uid + " " + uid + " " + uid + " " + uid);
    EXPECT_EQ(fields["Gid"], gid + " " + gid + " " + gid + " " + gid);
    EXPECT_EQ(fields["Groups"], "") << "root's supplementary groups were kept";
    EXPECT_EQ(fields["NoNewPrivs"], "1");
    EXPECT_EQ(fields["CapEff"], "0000000000000000");
    EXPECT_EQ(fields["CapPrm"], "0000000000000000");
    EXPECT_EQ(secret, "negado") << "the session read a file only root may read";
    EXPECT_EQ(open, "leido") << "the session could not read a file open to everyone";
}

TEST(SessionUser, ARootGatewayNeedsAnUnprivilegedUserForItsSessions) {
    if (::geteuid() != 0) {
        EXPECT_TRUE(host::gateway::chooseSessionUser("nobody").error().text.find("--user") !=
                    std::string::npos)
            << "naming a user without root is refused";
        EXPECT_FALSE(host::gateway::chooseSessionUser("").value().has_value())
            << "sessions run as the gateway's user";
        return;
    }
    auto missing = host::gateway::chooseSessionUser("no-such-user-zemo");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().text.find("no-such-user-zemo"), std::string::npos) << missing.error().text;
    auto root = host::gateway::chooseSessionUser("root");
    ASSERT_FALSE(root.ok());
    EXPECT_NE(root.error().text.find("root"), std::string::npos) << root.error().text;
}

} // namespace

namespace {

// A session process that answers its first message with its process id, then echoes.
class GatewayShutdownTest : public GatewayAttacksTest {
protected:
    GatewayShutdownTest() { session = "read -r start <&3; read -r first <&3; echo $$ >&3; exec cat <&3 >&3"; }

    // Whether the process has ended within a generous while: reaped here, or already by the gateway.
    static bool endsWithin(pid_t pid, std::chrono::seconds most) {
        auto const deadline = std::chrono::steady_clock::now() + most;
        do {
            int status = 0;
            pid_t const reaped = ::waitpid(pid, &status, WNOHANG);
            if (reaped == pid || (reaped < 0 && errno == ECHILD))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
};

TEST_F(GatewayShutdownTest, AGatewayStoppedWithABrowserConnectedFreesItsSessionAndEndsItsProcess) {
    // The browser stays connected while the gateway stops: its link is still attached to the
    // session then. Whatever the gateway leaves behind at that moment keeps the session, and with it
    // the socket its process reads, which then never ends.
    auto browser = connect(signOn());
    pid_t const pid = std::stoi(exchange(*browser, R"({"type":"resync"})"));
    ASSERT_GT(pid, 0);
    gateway->io().stop();
    server.join();
    gateway.reset();
    bool const ended = endsWithin(pid, std::chrono::seconds(10));
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(ended) << "the session process " << pid << " was still running";
}

} // namespace

namespace {

// A session stand-in that answers its first message with its process id, whether it could make a
// new user namespace and whether it could start a process, with the system-call filter or without.
class SessionFilterTest : public GatewayAttacksTest, public ::testing::WithParamInterface<bool> {
protected:
    SessionFilterTest() {
        session = "read -r start <&3; read -r first <&3; "
                  "{ printf '%s ' $$; if unshare -U true 2>/dev/null; then printf 'espacio '; "
                  "else printf 'negado '; fi; if (exit 0); then echo proceso; else echo ninguno; fi; } >&3; "
                  "exec cat <&3 >&3";
    }
    void SetUp() override {
        if (GetParam()) {
            auto built = host::gateway::SessionFilter::build();
            ASSERT_TRUE(built.ok()) << built.error().text;
            filter = built.value();
        }
        GatewayAttacksTest::SetUp();
    }
};

TEST_P(SessionFilterTest, AFilteredSessionMakesNoNamespaceAndStillWorks) {
    bool const filtered = GetParam();
    auto socket = connect(signOn());
    std::istringstream answer(exchange(*socket, R"({"type":"resync"})"));
    std::string pid, namespaceMade, process;
    answer >> pid >> namespaceMade >> process;
    std::ifstream status("/proc/" + pid + "/status");
    std::string line, mode;
    while (std::getline(status, line))
        if (line.starts_with("Seccomp:"))
            mode = line.substr(line.find_first_not_of(" \t", 8));
    EXPECT_EQ(mode, filtered ? "2" : "0") << "the filter mode of the session process";
    EXPECT_EQ(namespaceMade, filtered ? "negado" : "espacio");
    EXPECT_EQ(process, "proceso") << "a process without new namespaces starts either way";
    EXPECT_EQ(exchange(*socket, R"({"type":"resync","n":2})"), R"({"n":2,"type":"resync"})")
        << "the session relays as before";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, SessionFilterTest, ::testing::Bool());

} // namespace
