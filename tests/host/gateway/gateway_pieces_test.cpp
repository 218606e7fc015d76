/*
 * Checks the gateway's smaller parts one at a time, with no gateway running: request targets, form
 * and cookie text, host names, settings values and the address a sign-on is counted under. Most
 * tests are tables whose rows hold an input and the expected result, so a new case is usually one
 * more row. The static file tests need real files on disk, because links and folders must exist to
 * be told apart. The settings tests also capture the log, since a refused value has to leave a
 * warning as well as the default.
 */
#include "host/gateway/AllowedHosts.h"
#include "host/gateway/ForwardedFor.h"
#include "host/gateway/GatewaySettings.h"
#include "host/gateway/HttpText.h"
#include "host/gateway/StaticFiles.h"
#include "tests/support/CapturedLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using host::gateway::HttpText;
using host::gateway::StaticFiles;

class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time apart. Tests within one process
        // reuse the same path, so whatever an aborted run left there is removed before building it
        // again.
        base = std::filesystem::temp_directory_path() / ("zemo-static-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "web" / "icons");
        std::filesystem::create_directories(base / "web" / "folder");
        write(base / "web" / "app.js");
        write(base / "web" / "icons" / "a.svg");
        write(base / "web" / ".hidden");
        // Lies beside the web folder, so a target that climbs out would reach a real file. Without
        // it, a refusal could just mean that nothing was found.
        write(base / "secret.txt");
        // The link's own path is inside the folder and only its destination is outside, so it is
        // refused only if links are followed before the path is compared with the root.
        std::filesystem::create_symlink(base / "secret.txt", base / "web" / "link.txt");
    }
    void TearDown() override { std::filesystem::remove_all(base); }
    static void write(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

    std::filesystem::path base;
};

TEST_F(StaticFilesTest, ServesFilesInsideTheFolderOnly) {
    StaticFiles files(base / "web");
    // The temporary directory may itself be reached through a link, so the expected paths start
    // from the resolved root, as the returned ones do.
    auto root = std::filesystem::canonical(base / "web");
    EXPECT_EQ(files.resolve("/app.js").value(), root / "app.js");
    EXPECT_EQ(files.resolve("/app.js?v=3#x").value(), root / "app.js");
    EXPECT_EQ(files.resolve("/icons/a.svg").value(), root / "icons" / "a.svg");
    // The doubled slash counts as one and %2E decodes to a dot, so this names the same file as the
    // line above.
    EXPECT_EQ(files.resolve("/icons//a%2Esvg").value(), root / "icons" / "a.svg");

    // Parent steps are refused even when they stay inside: "/icons/../app.js" would land on an
    // existing file. The rest covers hidden names, folders, a missing leading slash, backslashes,
    // an encoded null byte, and escapes that are cut short or not hexadecimal.
    for (const char* target :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/icons/../app.js", "/icons/%2E%2E/app.js",
          "/..%2fsecret.txt", "/.hidden", "/link.txt", "/folder", "/", "", "app.js", "/missing.js",
          "/app.js%00.png", "/icons\\a.svg", "/%zz", "/%2"}) {
        EXPECT_FALSE(files.resolve(target)) << target;
    }
}

// Only the name is looked at, so none of these files has to exist. A name without an extension
// gets the generic binary type.
TEST(StaticFiles, ContentTypesByExtension) {
    EXPECT_EQ(StaticFiles::contentType("a/index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(StaticFiles::contentType("app.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(StaticFiles::contentType("style.css"), "text/css; charset=utf-8");
    EXPECT_EQ(StaticFiles::contentType("A.svg"), "image/svg+xml");
    EXPECT_EQ(StaticFiles::contentType("file"), "application/octet-stream");
}

TEST(HttpText, FormFieldsAreDecoded) {
    // Fields are split before they are decoded, so "a%26b%3Dc" stays one value, "a&b=c". The empty
    // piece between the two ampersands is skipped, and a plus sign becomes a space.
    auto form = HttpText::parseForm("user=ana+mar%C3%ADa&password=a%26b%3Dc&&empty=&password=second");
    ASSERT_TRUE(form);
    EXPECT_EQ((*form)["user"], "ana maría");
    EXPECT_EQ((*form)["password"], "a&b=c") << "the first value of a repeated field wins";
    EXPECT_EQ((*form)["empty"], "");
    // One broken escape rejects the whole form instead of passing on a half-decoded value.
    EXPECT_FALSE(HttpText::parseForm("user=%G1"));
    EXPECT_FALSE(HttpText::parseForm("user=abc%4"));
}

TEST(HttpText, CookiesAreFoundByExactName) {
    EXPECT_EQ(HttpText::cookie("a=1; zemo_session=abc; b=2", "zemo_session"), "abc");
    // The first name merely ends in the wanted one, so a plain substring search would return
    // "bad". The space after the semicolon is optional.
    EXPECT_EQ(HttpText::cookie("xzemo_session=bad;zemo_session=good", "zemo_session"), "good");
    EXPECT_FALSE(HttpText::cookie("other=1", "zemo_session"));
    EXPECT_FALSE(HttpText::cookie("", "zemo_session"));
}

TEST(HttpText, TokensAreRandomAndFiledUnderTheirHash) {
    std::string a = HttpText::newToken();
    std::string b = HttpText::newToken();
    EXPECT_EQ(a.size(), 64u) << "256 bits in hex";
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    // The same token must give the same key every time or a session could not be found again, and
    // the key must not contain the token.
    EXPECT_EQ(HttpText::tokenKey(a), HttpText::tokenKey(a));
    EXPECT_NE(HttpText::tokenKey(a), HttpText::tokenKey(b));
    EXPECT_EQ(HttpText::tokenKey(a).find(a), std::string::npos);
}

} // namespace

namespace {

TEST(AllowedHosts, NamesOfTheGatewayAndOfItsOriginsOnly) {
    using host::gateway::AllowedHosts;
    // Holds the hosts by reference, so the three objects below must outlive the table.
    struct Case {
        const AllowedHosts& hosts;
        const char* host;
        bool allowed;
    };
    // The https origin brings its default port with it: "zemo.example.com" passes with :443 or
    // with no port, but not with the gateway's own 8080. Letter case in names does not matter.
    const AllowedHosts loopback("127.0.0.1", 8080, false,
                                {"https://zemo.example.com", "http://Proxy.example:81"});
    const AllowedHosts everywhere("0.0.0.0", 443, true, {});
    const AllowedHosts v6("::1", 8080, false, {});
    const Case cases[] = {
        {loopback, "127.0.0.1:8080", true},
        {loopback, "LocalHost:8080", true},
        {loopback, "zemo.example.com", true},
        {loopback, "zemo.example.com:443", true},
        {loopback, "proxy.example:81", true},
        {loopback, "zemo.example.com:8080", false},
        {loopback, "127.0.0.1", false},
        {loopback, "127.0.0.2:8080", false},
        {loopback, "rebind.example:8080", false},
        {loopback, "127.0.0.1:8080x", false},
        {loopback, "127.0.0.1:", false},
        {loopback, "", false},
        {everywhere, "192.168.1.5", true},
        {everywhere, "[fe80::1]:443", true},
        {everywhere, "intranet.example", false},
        {v6, "[::1]:8080", true},
        {v6, "[::1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hosts.allows(c.host), c.allowed) << c.host;
}

} // namespace

namespace {

TEST(GatewaySettings, TimesOutsideTheirRangeAreRefusedWithAWarning) {
    using namespace std::chrono_literals;
    struct Case {
        std::string idle;
        std::string reconnect;
        std::chrono::seconds idleTimeout;
        std::chrono::seconds reconnectTime;
        bool warned;
    };
    // An empty text keeps the defaults, 30 minutes and 60 seconds, silently. The upper limits
    // themselves are accepted, 1440 minutes and 3600 seconds; 3601 falls back to 60 seconds with a
    // warning and is not cut down to 3600.
    const Case cases[] = {
        {"", "", 30min, 60s, false},
        {"45", "5", 45min, 5s, false},
        {"1440", "3600", 1440min, 3600s, false},
        {"200000000", "", 30min, 60s, true}, // would overflow the timer and end every session at once
        {"0", "", 30min, 60s, true},
        {"-5", "", 30min, 60s, true},
        {"10 minutos", "", 30min, 60s, true},
        {"", "99999999999999999999", 30min, 60s, true},
        {"", "3601", 30min, 60s, true},
    };
    for (const Case& c : cases) {
        // A new log and new settings for each row, so that a warning or value from one cannot
        // satisfy the next.
        zemotest::CapturedLog log;
        host::gateway::GatewaySettings settings;
        settings.readTimes(
            [&](const char* key) { return std::string(key) == "IdleMinutes" ? c.idle : c.reconnect; });
        EXPECT_EQ(settings.idleTimeout, c.idleTimeout) << c.idle;
        EXPECT_EQ(settings.reconnectTime, c.reconnectTime) << c.reconnect;
        EXPECT_EQ(log.text().find("[Gateway]") != std::string::npos, c.warned) << c.idle << c.reconnect;
    }
}

TEST(ForwardedFor, OnlyWhatTrustedProxiesWroteIsBelieved) {
    auto address = [](const char* text) { return boost::asio::ip::make_address(text); };
    const std::vector<boost::asio::ip::address> one = {address("127.0.0.1")};
    const std::vector<boost::asio::ip::address> two = {address("127.0.0.1"), address("10.0.0.2")};
    struct Case {
        std::string peer;
        std::string forwardedFor;
        const std::vector<boost::asio::ip::address>& trusted;
        std::string source;
    };
    const std::vector<boost::asio::ip::address> none;
    const Case cases[] = {
        {"127.0.0.1", "203.0.113.7", none, "127.0.0.1"},
        {"10.0.0.9", "203.0.113.7", one, "10.0.0.9"},
        {"127.0.0.1", "203.0.113.7", one, "203.0.113.7"},
        {"::ffff:127.0.0.1", "203.0.113.7", one, "203.0.113.7"},
        {"127.0.0.1", " 198.51.100.1 ,203.0.113.7 ", one, "203.0.113.7"},
        {"127.0.0.1", "203.0.113.7, 10.0.0.2", two, "203.0.113.7"},
        {"127.0.0.1", "203.0.113.7, 10.0.0.2", one, "10.0.0.2"},
        {"127.0.0.1", "10.0.0.2", two, "10.0.0.2"},
        {"127.0.0.1", "2001:db8::1", one, "2001:db8::1"},
        {"127.0.0.1", "", one, "127.0.0.1"},
        {"127.0.0.1", "203.0.113.7, basura", one, "127.0.0.1"},
        {"127.0.0.1", "203.0.113.7:4711", one, "127.0.0.1"},
        {"127.0.0.1", "basura, 10.0.0.2", two, "10.0.0.2"},
        {"127.0.0.1", ",,,", one, "127.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::gateway::signOnSource(c.peer, c.forwardedFor, c.trusted), c.source)
            << c.peer << " / " << c.forwardedFor;
}

TEST(GatewaySettings, TrustedProxiesAreAddressesAndAnythingElseIsLeftOutWithAWarning) {
    struct Case {
        std::string text;
        std::vector<std::string> trusted;
        bool warned;
    };
    // Commas and spaces both separate entries. A host name or a network range is dropped with a
    // warning, while the valid addresses around it are kept.
    const Case cases[] = {
        {"", {}, false},
        {"127.0.0.1", {"127.0.0.1"}, false},
        {"127.0.0.1, 10.0.0.2 ::1", {"127.0.0.1", "10.0.0.2", "::1"}, false},
        {"127.0.0.1, proxy.example", {"127.0.0.1"}, true},
        {"10.0.0.0/8", {}, true},
    };
    for (const Case& c : cases) {
        zemotest::CapturedLog log;
        host::gateway::GatewaySettings settings;
        settings.readTrustedProxies(c.text);
        std::vector<std::string> read;
        for (auto const& address : settings.trustedProxies)
            read.push_back(address.to_string());
        EXPECT_EQ(read, c.trusted) << c.text;
        EXPECT_EQ(log.text().find("TrustedProxies") != std::string::npos, c.warned) << c.text;
    }
}

} // namespace
