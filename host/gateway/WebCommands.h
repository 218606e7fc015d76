#pragma once

#include "host/DataOptions.h"
#include "host/gateway/SessionUser.h"

#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace platform::data {
class Database;
}

namespace host {

// The program's web commands: `zemo serve`, the gateway, and two hidden commands the gateway starts:
// `zemo session`, the session process of each signed-on user, and `zemo check-password`, one password
// check in a process of its own.
class WebCommands {
public:
    explicit WebCommands(CLI::App& app);

    bool parsed() const;
    int run(const std::filesystem::path& module, bool verbose);

private:
    int serve(const std::filesystem::path& module, bool verbose);
    // Hands the data sessions write to their system user and checks that it reaches what a session
    // opens: the program, the module, the data folder and an SQLite database.
    platform::Result<void> sessionsReach(const gateway::SessionUser& user,
                                         const std::filesystem::path& program,
                                         const std::filesystem::path& module) const;

    // The URL the sessions connect with: on PostgreSQL the session role's, once it is granted what a
    // session uses and checked to be refused the password hashes, else the gateway's own (with a
    // warning); nothing on SQLite, whose file the session finds in the data folder.
    platform::Result<std::string> sessionDatabase(platform::data::Database& database) const;

    CLI::App* m_serve = nullptr;
    CLI::App* m_session = nullptr;
    CLI::App* m_checkPassword = nullptr;
    DataOptions m_serveData;
    DataOptions m_sessionData;
    std::string m_listen = "127.0.0.1:8080";
    std::filesystem::path m_web;
    std::filesystem::path m_tlsCertificate;
    std::filesystem::path m_tlsKey;
    std::vector<std::string> m_origins;
    std::string m_sessionUser;
    std::string m_sessionDatabase;
    bool m_filterCalls = false;
    int m_channel = 3;
};

} // namespace host
