/*
 * Declares the serve, session and check-password subcommands and runs whichever was parsed. The
 * constructor ties options to members, so the command line has to be parsed between construction
 * and run. serve is a chain of steps that each need the ones before: check the options, prepare
 * the data folder, describe how a session process is started, ready the database and its users,
 * give the session user access, and only then run the gateway. The first step that fails prints
 * one line on standard error and makes the exit code 1.
 */
#include "host/gateway/WebCommands.h"

#include "host/AdminCommands.h"
#include "host/SignOnOptions.h"
#include "host/gateway/Gateway.h"
#include "host/gateway/PasswordCheckProcess.h"
#include "host/gateway/SessionData.h"
#include "host/gateway/StoredCredentials.h"
#include "host/session/SessionCommand.h"
#include "libs/gax40/ProcessStore.h"
#include "libs/gax40/SessionRole.h"
#include "libs/tarv/Library.h"
#include "platform/core/LogText.h"
#include "platform/data/Database.h"
#include "platform/services/INIClass.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace host {

namespace {

int fail(const std::string& text) {
    std::cerr << "zemo: " << text << '\n';
    return 1;
}

// "HOST:PORT", "[IPv6]:PORT", ":PORT" (loopback) or "PORT".
bool parseListen(const std::string& listen, std::string& address, unsigned short& port) {
    std::string_view text = listen;
    // The last colon splits the text, so "[::1]:8080" gives "[::1]" and "8080"; with no colon the
    // whole text is the port.
    std::size_t colon = text.rfind(':');
    std::string_view portText = colon == std::string_view::npos ? text : text.substr(colon + 1);
    std::string_view host = colon == std::string_view::npos ? std::string_view{} : text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // from_chars refuses an empty port and one above 65535; the end check refuses trailing text,
    // as in "80x".
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc{} || end != portText.data() + portText.size())
        return false;
    address = host.empty() ? "127.0.0.1" : std::string(host);
    return true;
}

std::filesystem::path defaultWebRoot() {
    if (const char* web = std::getenv("ZEMO_WEB"))
        return web;
    return ZEMO_SOURCE_WEB_DIR;
}

} // namespace

// The data is handed over before access is checked, because the check asks for rights that the
// handover may have to give first.
platform::Result<void> WebCommands::sessionsReach(const gateway::SessionUser& user,
                                                  const std::filesystem::path& program,
                                                  const std::filesystem::path& module) const {
    std::filesystem::path const folder = std::filesystem::absolute(m_serveData.folder);
    std::string const url = m_serveData.url();
    bool const sqlite = !url.starts_with("postgresql://") && !url.starts_with("postgres://");
    // On PostgreSQL there is no file to hand over, and handDataTo gets an empty path.
    std::filesystem::path const database = sqlite ? std::filesystem::absolute(url) : std::filesystem::path();
    if (auto handed = gateway::handDataTo(user, folder, database); !handed)
        return handed;
    std::vector<gateway::Reach> paths{
        {program, X_OK}, {std::filesystem::absolute(module), R_OK}, {folder, R_OK | W_OK | X_OK}};
    // SQLite creates its journal files beside the database, so write access to the file alone is
    // not enough: its folder must allow creating entries too.
    if (sqlite)
        paths.insert(paths.end(), {{database, R_OK | W_OK}, {database.parent_path(), W_OK | X_OK}});
    return gateway::checkSessionReaches(user, paths);
}

// An empty string is a success, not an error: it tells serve to set no ZEMO_DATABASE for the
// sessions. The option wins over the environment variable, which is read only when the option is
// empty.
platform::Result<std::string> WebCommands::sessionDatabase(platform::data::Database& database) const {
    std::string url = m_sessionDatabase;
    if (url.empty())
        if (const char* named = std::getenv("ZEMO_SESSION_DATABASE"); named)
            url = named;
    // A session URL on another engine is refused rather than ignored, also when it came from
    // ZEMO_SESSION_DATABASE.
    if (database.engine() != platform::data::Engine::Postgres) {
        if (!url.empty())
            return platform::makeError(platform::ErrorCategory::InvalidValue,
                                       "--session-database solo sirve con una base PostgreSQL.");
        return std::string();
    }
    if (url.empty()) {
        spdlog::warn("gateway: the sessions connect with the gateway's own database role and can read the "
                     "password hashes; give them a role of their own with --session-database");
        return m_serveData.url();
    }
    auto role = GAX40::prepareSessionRole(database, url);
    if (!role)
        return role.error();
    // Only the role's name is logged, never the URL, which can carry its password.
    spdlog::info("gateway: the sessions connect as role {}", platform::printable(role.value()));
    return url;
}

// The options write straight into this object's members during parsing, so it must stay alive and
// at the same address until parsing is done.
WebCommands::WebCommands(CLI::App& app) {
    m_serve =
        app.add_subcommand("serve", "Serve the browser client: sign-on, and one session process per user");
    m_serveData.addTo(*m_serve);
    m_serve->add_option("--listen", m_listen, "Address and port to listen on (default 127.0.0.1:8080)");
    m_serve->add_option("--web", m_web,
                        "Folder of the browser client (default: ZEMO_WEB, else the source web/)");
    // The file checks run while the command line is parsed, so a wrong certificate or key path is
    // reported before serve starts.
    m_serve->add_option("--tls-cert", m_tlsCertificate, "TLS certificate chain (PEM): serve HTTPS")
        ->check(CLI::ExistingFile);
    m_serve->add_option("--tls-key", m_tlsKey, "TLS private key (PEM)")->check(CLI::ExistingFile);
    m_serve->add_option("--origin", m_origins,
                        "An origin browsers reach the gateway under through a reverse proxy "
                        "(https://zemo.example.com); may be repeated");
    m_serve->add_option("--session-database", m_sessionDatabase,
                        "With PostgreSQL: the URL the sessions connect with, a role of their own that the "
                        "gateway grants every table but the password hashes (else ZEMO_SESSION_DATABASE)");
    m_serve->add_flag("--seccomp", m_filterCalls,
                      "Session processes may make only the system calls the session program needs; any "
                      "other fails");
    m_serve->add_option("--user", m_sessionUser,
                        "When run as root: the system user session processes run as (default zemo)");

    // Started by the gateway only; not shown in the help.
    m_session = app.add_subcommand("session", "");
    // The empty group name is what hides a subcommand from CLI11's help.
    m_session->group("");
    m_sessionData.addTo(*m_session);
    m_session->add_option("--channel", m_channel, "The socket to the gateway");

    // Started by the gateway only, with the hash and the password on standard input.
    m_checkPassword = app.add_subcommand("check-password", "");
    m_checkPassword->group("");
}

bool WebCommands::parsed() const {
    return m_serve->parsed() || m_session->parsed() || m_checkPassword->parsed();
}

// serve is the fallback, not a checked case, so call this only when parsed() is true; otherwise a
// command line that named none of the three would start the gateway.
int WebCommands::run(const std::filesystem::path& module, bool verbose) {
    if (m_session->parsed())
        return runSession(module, m_sessionData, m_channel);
    if (m_checkPassword->parsed())
        return gateway::checkPasswordFromInput(STDIN_FILENO);
    return serve(module, verbose);
}

int WebCommands::serve(const std::filesystem::path& module, bool verbose) {
    gateway::GatewaySettings settings;
    if (!parseListen(m_listen, settings.address, settings.port))
        return fail("--listen no es HOST:PUERTO: " + m_listen);
    // The two must be both empty or both set; just one of them makes the comparison true and is
    // refused.
    if (m_tlsCertificate.empty() != m_tlsKey.empty())
        return fail("--tls-cert y --tls-key van juntos");
    settings.tlsCertificate = m_tlsCertificate;
    settings.tlsKey = m_tlsKey;
    settings.origins = m_origins;
    settings.webRoot = m_web.empty() ? defaultWebRoot() : m_web;
    // A wrong folder stops the start here instead of showing up later as a missing page in the
    // browser.
    if (!std::filesystem::is_regular_file(settings.webRoot / "index.html"))
        return fail("no se encuentra el cliente web en " + settings.webRoot.string());

    if (auto prepared = m_serveData.prepare(); !prepared)
        return fail(prepared.error().text);
    // A failed Init does not end serve: the times and the trusted proxies are still asked for,
    // with "" as the fallback handed to Fetch.
    platform::INIClass ini;
    (void)ini.Init(m_serveData.folder / "ZEMO.INI");
    settings.readTimes([&ini](const char* key) { return ini.Fetch("Gateway", key, ""); });
    settings.readTrustedProxies(ini.Fetch("Gateway", "TrustedProxies", ""));

    std::error_code error;
    // The kernel's link names the running executable whatever argv[0] or PATH say, so the child
    // processes run this same program.
    settings.session.program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return fail("no se encuentra el propio programa: " + error.message());
    settings.session.arguments = {"--module", std::filesystem::absolute(module).string()};
    if (verbose)
        settings.session.arguments.push_back("--verbose");
    // Order matters: --channel belongs to the session subcommand and must follow its name, while
    // --module and --verbose stand before it, as in "--module /srv/m --verbose session --data
    // /srv/data --channel 3". The 3 has to equal sessionChannelFd, where spawnSession puts the
    // socket.
    settings.session.arguments.insert(
        settings.session.arguments.end(),
        {"session", "--data", std::filesystem::absolute(m_serveData.folder).string(), "--channel", "3"});
    auto sessionUser = gateway::chooseSessionUser(m_sessionUser);
    if (!sessionUser)
        return fail(sessionUser.error().text);
    // An empty optional is a valid outcome here: the sessions then keep the gateway's own user,
    // and the access step further down is skipped.
    settings.session.user = *sessionUser;
    // Built once before any session exists, so a filter that cannot be built stops the start
    // rather than the first sign-on.
    if (m_filterCalls) {
        auto filter = gateway::SessionFilter::build();
        if (!filter)
            return fail(filter.error().text);
        settings.session.filter = std::move(filter.value());
    }

    // Messages to a browser that has gone must not end the gateway.
    std::signal(SIGPIPE, SIG_IGN);
    spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    SignOnOptions signOn;
    if (auto completed = signOn.complete(m_serveData.folder); !completed)
        return fail(completed.error().text);
    // A fresh database gets its administrator here, so that the first person at the terminal can
    // sign on; the password goes to standard output once and is never logged.
    auto security = GAX40::ProcessStore::open();
    if (!security)
        return fail(security.error().text);
    // Must come before sessionDatabase: the session role is granted the other tables, so the
    // hashes have to be in their own place by then.
    if (auto moved = security->store().moveHashesOut(); !moved)
        return fail(moved.error().text);
    if (auto first = createFirstAdministrator(security->store(), signOn.application); !first)
        return fail(first.error().text);
    auto sessionUrl = sessionDatabase(*TARV::database());
    if (!sessionUrl)
        return fail(sessionUrl.error().text);
    // The URL may hold a password: the environment keeps it off the command line.
    if (!sessionUrl->empty())
        settings.session.environment.push_back("ZEMO_DATABASE=" + *sessionUrl);
    // Comes after the steps that write to the database, so that the files they leave behind are
    // already there when the data is handed to the session user.
    if (settings.session.user)
        if (auto ready = sessionsReach(*settings.session.user, settings.session.program, module); !ready)
            return fail(ready.error().text);
    // Takes the program's path out of settings, so it must be built before the next line moves
    // settings away. Being declared before server, it is also destroyed after it.
    gateway::StoredCredentials credentials{gateway::PasswordCheckProcess(settings.session.program)};
    gateway::Gateway server(std::move(settings), credentials);
    if (auto ran = server.run(); !ran)
        return fail(ran.error().text);
    return 0;
}

} // namespace host
