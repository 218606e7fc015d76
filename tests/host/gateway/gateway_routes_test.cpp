/*
 * Drives a complete gateway inside the test process, without opening a client connection.
 * Hand-built requests go into handle or upgrade, and the test thread itself runs the gateway's I/O
 * until the answer arrives through a callback. The fake credentials decide who may sign on, record
 * what they were asked, and can hold a password check open so that other requests can be tried
 * meanwhile. The fixture prepares the web folder and settings before creating the gateway, and
 * releases held checks before destroying it.
 */
#include "host/gateway/Gateway.h"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace http = boost::beast::http;
using host::gateway::BrowserSession;
using host::gateway::Gateway;
using host::gateway::Request;
using host::gateway::Response;

// Accepts one user and password; counts the checks it was asked for. A check of a name starting
// with "slow" takes until the test lets it go.
class FakeCredentials : public host::gateway::Credentials {
public:
    // Asked before the password check. Zero lets the check go ahead at once, and 300 milliseconds
    // makes the gateway hold the sign-on back first.
    std::chrono::milliseconds wait(std::string_view user, std::string_view from) const override {
        waitedFrom = from;
        return user == "throttled" ? std::chrono::milliseconds(300) : std::chrono::milliseconds(0);
    }
    platform::Result<bool> verify(std::string_view user, std::string_view password,
                                  std::string_view) override {
        // Atomic because password checks run away from the test thread, which reads this count
        // while one may still be blocked below.
        ++checks;
        if (user.starts_with("slow"))
            released.wait();
        return user == "ana" && password == "clave buena";
    }
    std::atomic<int> checks = 0;
    // The address the last sign-on was counted under (asked on the gateway's thread).
    mutable std::string waitedFrom;
    // Must be declared before the future below, whose initializer takes it from this promise.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

class GatewayRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = std::filesystem::temp_directory_path() / ("zemo-routes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(web);
        std::ofstream(web / "index.html") << "sign-on page";
        std::ofstream(web / "app.html") << "frame page";
        host::gateway::GatewaySettings settings;
        settings.webRoot = web;
        // Stands in for the session process: it echoes what it is sent on its socket.
        settings.session.program = "/bin/sh";
        // The command uses descriptor 3 for both input and output. With exec, cat replaces the
        // shell, so no second process is left between the gateway and the echo.
        settings.session.arguments = {"-c", "exec cat <&3 >&3"};
        // Copied before the gateway is built, so a fixture that trusts a proxy has to fill the
        // list in its constructor. A change made in a test body would come too late.
        settings.trustedProxies = trustedProxies;
        gateway = std::make_unique<Gateway>(std::move(settings), credentials);
    }
    void TearDown() override {
        // Comes first, since a check still waiting would otherwise stay blocked while the gateway
        // is taken down. A promise can be set only once, so a test that has already released it
        // must put a new one in its place.
        credentials.release.set_value();
        gateway.reset();
        std::filesystem::remove_all(web);
    }

    // Host and the default origin agree, as they would for a page the gateway served itself. An
    // empty origin leaves the header out altogether, which is a case of its own for upgrades.
    static Request request(http::verb verb, std::string target,
                           std::string origin = "http://127.0.0.1:8080") {
        Request r{verb, target, 11};
        r.set(http::field::host, "127.0.0.1:8080");
        if (!origin.empty())
            r.set(http::field::origin, origin);
        return r;
    }
    static Request signOnRequest(std::string body, std::string origin = "http://127.0.0.1:8080") {
        Request r = request(http::verb::post, "/signon", std::move(origin));
        r.set(http::field::content_type, "application/x-www-form-urlencoded");
        r.body() = std::move(body);
        // Sets the content length from the body, so it has to follow the assignment.
        r.prepare_payload();
        return r;
    }

    // The callback may run inside handle or later from the I/O loop; both work, because runUntil
    // tests its condition before running anything. If nothing arrives, the test is marked failed
    // and an empty response returned, so the caller can carry on.
    Response answer(Request r, const std::string& from = "127.0.0.1") {
        std::optional<Response> got;
        gateway->handle(std::move(r), from, [&](Response response) { got = std::move(response); });
        runUntil([&] { return got.has_value(); });
        EXPECT_TRUE(got) << "no answer";
        return got.value_or(Response{});
    }

    // Runs the gateway's I/O until `done` or a generous while has passed.
    void runUntil(const std::function<bool()>& done) {
        // The context stops whenever it runs out of work between two requests.
        gateway->io().restart();
        // Keeps the context from running out of work while the only thing pending is a password
        // check on another thread. Each pass then waits up to 20 milliseconds before the condition
        // is looked at again.
        auto guard = boost::asio::make_work_guard(gateway->io());
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            gateway->io().run_for(std::chrono::milliseconds(20));
    }

    // A missing header reads as an empty string, which lets the tables expect "" for an absent
    // location or cookie.
    static std::string header(const Response& r, http::field field) {
        auto found = r.find(field);
        return found == r.end() ? std::string() : std::string(found->value());
    }

    std::vector<boost::asio::ip::address> trustedProxies;
    std::filesystem::path web;
    FakeCredentials credentials;
    // Declared after the credentials, so it is destroyed before them even if TearDown did not
    // reset it.
    std::unique_ptr<Gateway> gateway;
};

TEST_F(GatewayRoutesTest, WrongOrThrottledSignOnsStartNothing) {
    struct Case {
        Request request;
        http::status status;
        std::string location;
        // How many password checks the request may cost. Zero shows that it was turned away before
        // the credentials were asked.
        int checks;
    };
    std::vector<Case> cases;
    cases.push_back(
        {signOnRequest("user=ana&password=mala"), http::status::see_other, "/?error=credentials", 1});
    cases.push_back({signOnRequest("user=nadie&password=clave+buena"), http::status::see_other,
                     "/?error=credentials", 1});
    // Held back on a timer after earlier failures, then checked.
    cases.push_back(
        {signOnRequest("user=throttled&password=x"), http::status::see_other, "/?error=credentials", 1});
    // With no password field the form is incomplete, so the browser is sent back with the form
    // error and nothing is checked. The next case has the right password but a foreign origin, and
    // is refused outright with no redirect.
    cases.push_back({signOnRequest("user=ana"), http::status::see_other, "/?error=form", 0});
    cases.push_back({signOnRequest("user=ana&password=clave+buena", "http://evil.example"),
                     http::status::forbidden, "", 0});
    for (Case& c : cases) {
        // The fixture's counter is shared by all the cases, so it starts again for each one.
        credentials.checks = 0;
        Response r = answer(std::move(c.request));
        EXPECT_EQ(r.result(), c.status) << c.location;
        EXPECT_EQ(header(r, http::field::location), c.location);
        EXPECT_EQ(header(r, http::field::set_cookie), "") << c.location;
        EXPECT_EQ(credentials.checks, c.checks) << c.location;
    }
}

TEST_F(GatewayRoutesTest, AFloodOfSignOnsFromOneAddressHoldsUpNobodyElse) {
    // Forty wrong sign-ons for made-up names from one address, all at once: one is checked, the
    // rest are refused at once instead of queueing for the password checks.
    std::vector<std::optional<Response>> flood(40);
    // Every name is different, so a limit per user name could not explain the refusals; only the
    // shared address can.
    for (std::size_t i = 0; i < flood.size(); ++i) {
        std::string name = "slow" + std::to_string(i);
        gateway->handle(signOnRequest("user=" + name + "&password=x"), "10.0.0.1",
                        [&flood, i](Response r) { flood[i] = std::move(r); });
    }
    auto answered = [&] {
        return std::count_if(flood.begin(), flood.end(), [](auto& r) { return r.has_value(); });
    };
    // Waits for both conditions, because the refusals can all arrive before the one admitted check
    // has started on its own thread.
    runUntil([&] { return answered() == 39 && credentials.checks == 1; });
    ASSERT_EQ(answered(), 39);
    EXPECT_EQ(credentials.checks, 1);
    for (auto& r : flood) {
        // The one slot still empty belongs to the sign-on whose check is being held.
        if (r) {
            EXPECT_EQ(header(*r, http::field::location), "/?error=wait");
        }
    }

    // Someone else, from elsewhere, signs on while that check still runs.
    Response other = answer(signOnRequest("user=ana&password=clave+buena"), "10.0.0.2");
    EXPECT_EQ(header(other, http::field::location), "/app");

    // Lets the held check finish, which brings the fortieth answer.
    credentials.release.set_value();
    runUntil([&] { return answered() == 40; });
    EXPECT_EQ(answered(), 40);
    credentials.release = std::promise<void>(); // TearDown lets go once more
}

// Behind a proxy named trusted: sign-ons count under the address it forwarded them for.
class TrustedProxyRoutesTest : public GatewayRoutesTest {
protected:
    // Runs before SetUp, which copies the list into the gateway's settings.
    TrustedProxyRoutesTest() { trustedProxies = {boost::asio::ip::make_address("127.0.0.1")}; }
};

// The base fixture trusts no proxy, so the header is ignored and the sign-on counts under the
// connecting address.
TEST_F(GatewayRoutesTest, ForwardedForIsNotBelievedUnlessItsProxyIsTrusted) {
    Request r = signOnRequest("user=ana&password=mala");
    r.insert("X-Forwarded-For", "203.0.113.7");
    answer(std::move(r), "127.0.0.1");
    EXPECT_EQ(credentials.waitedFrom, "127.0.0.1");
}

TEST_F(TrustedProxyRoutesTest, ASignOnCountsUnderTheAddressATrustedProxyForwardedItFor) {
    struct Case {
        std::string peer;
        std::vector<std::string> forwardedFor; // one header each
        std::string countedUnder;
    };
    const Case cases[] = {
        {"127.0.0.1", {"203.0.113.7"}, "203.0.113.7"},
        {"127.0.0.1", {"198.51.100.1, 203.0.113.7"}, "203.0.113.7"}, // the first the client wrote
        {"127.0.0.1", {"198.51.100.1", "203.0.113.7"}, "203.0.113.7"},
        {"127.0.0.1", {}, "127.0.0.1"},
        {"127.0.0.1", {"no es una dirección"}, "127.0.0.1"},
        {"10.0.0.9", {"203.0.113.7"}, "10.0.0.9"}, // not from the proxy
    };
    for (const Case& c : cases) {
        Request r = signOnRequest("user=ana&password=mala");
        // Uses insert because set would replace the earlier header of the same name.
        for (const std::string& forwarded : c.forwardedFor)
            r.insert("X-Forwarded-For", forwarded);
        // Cleared so that an address left by the previous case cannot pass for this one's.
        credentials.waitedFrom.clear();
        Response answered = answer(std::move(r), c.peer);
        EXPECT_EQ(header(answered, http::field::location), "/?error=credentials") << c.countedUnder;
        EXPECT_EQ(credentials.waitedFrom, c.countedUnder) << c.peer;
    }
}

TEST_F(GatewayRoutesTest, ASignedOnBrowserReachesItsSessionAndOnlyFromItsOrigin) {
    // Without a session the application page redirects to the sign-on page. With one, further
    // down, the sign-on page redirects to the application, so the two never point at each other
    // for the same browser.
    Response pageWithout = answer(request(http::verb::get, "/app"));
    EXPECT_EQ(header(pageWithout, http::field::location), "/");
    EXPECT_EQ(answer(request(http::verb::get, "/")).body(), "sign-on page");

    Response signedOn = answer(signOnRequest("user=ana&password=clave+buena"));
    ASSERT_EQ(header(signedOn, http::field::location), "/app");
    std::string cookie = header(signedOn, http::field::set_cookie);
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP cannot keep a Secure cookie";
    // A browser sends back only the name and value, so the attributes after the first semicolon
    // are cut off. What remains is the name, the equals sign and a token of 64 characters.
    std::string pair = cookie.substr(0, cookie.find(';'));
    ASSERT_EQ(pair.size(), std::string("zemo_session=").size() + 64);

    auto withCookie = [&](http::verb verb, std::string target, std::string origin = "http://127.0.0.1:8080") {
        Request r = request(verb, std::move(target), std::move(origin));
        // Another cookie stands in front, so the session has to be found by name and not by
        // position.
        r.set(http::field::cookie, "theme=x; " + pair);
        return r;
    };
    EXPECT_EQ(answer(withCookie(http::verb::get, "/app")).body(), "frame page");
    EXPECT_EQ(header(answer(withCookie(http::verb::get, "/")), http::field::location), "/app");

    // Returns either the session to attach to or a response that refuses. Asking for the wrong
    // alternative with std::get throws, so a session handed out by mistake also fails the test.
    auto upgrade = [&](Request r) { return gateway->upgrade(r); };
    EXPECT_TRUE(
        std::holds_alternative<std::shared_ptr<BrowserSession>>(upgrade(withCookie(http::verb::get, "/ws"))));
    EXPECT_EQ(std::get<Response>(upgrade(withCookie(http::verb::get, "/ws", "http://evil.example"))).result(),
              http::status::forbidden);
    // A missing origin is refused just like a foreign one, even though the cookie is valid.
    EXPECT_EQ(std::get<Response>(upgrade(withCookie(http::verb::get, "/ws", ""))).result(),
              http::status::forbidden);
    EXPECT_EQ(std::get<Response>(upgrade(request(http::verb::get, "/ws"))).result(),
              http::status::unauthorized);
    // Has the right name and length but was not issued by the gateway, so it is answered like a
    // request with no cookie: unauthorized, where a wrong origin gets forbidden.
    Request forged = request(http::verb::get, "/ws");
    forged.set(http::field::cookie, "zemo_session=" + std::string(64, 'a'));
    EXPECT_EQ(std::get<Response>(upgrade(forged)).result(), http::status::unauthorized);

    // Signing off needs the gateway's own origin too. This comes before the real sign-off, so the
    // refusal happens while the session still exists.
    EXPECT_EQ(answer(withCookie(http::verb::post, "/signoff", "http://evil.example")).result(),
              http::status::forbidden);
    Response off = answer(withCookie(http::verb::post, "/signoff"));
    EXPECT_EQ(header(off, http::field::location), "/");
    // A maximum age of zero tells the browser to delete its cookie at once.
    EXPECT_NE(header(off, http::field::set_cookie).find("Max-Age=0"), std::string::npos);
}

TEST_F(GatewayRoutesTest, OnlyReadingMethodsReachFiles) {
    // The file exists, so the refusal is due to the method alone.
    EXPECT_EQ(answer(request(http::verb::put, "/index.html")).result(), http::status::method_not_allowed);
    EXPECT_EQ(answer(request(http::verb::get, "/../index.html")).result(), http::status::not_found);
    Response page = answer(request(http::verb::get, "/index.html"));
    EXPECT_EQ(page.result(), http::status::ok);
    EXPECT_EQ(header(page, http::field::content_type), "text/html; charset=utf-8");
    // Looks for one directive only, so the rest of the policy can change without breaking this
    // test.
    EXPECT_NE(std::string(page["Content-Security-Policy"]).find("default-src 'self'"), std::string::npos);
}

} // namespace
