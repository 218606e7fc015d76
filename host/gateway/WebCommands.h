#pragma once

#include "host/DataOptions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace host {

// The program's web commands: `zemo serve`, the gateway, and the hidden `zemo session`, the session
// process the gateway starts for each signed-on user.
class WebCommands {
public:
    explicit WebCommands(CLI::App& app);

    bool parsed() const;
    int run(const std::filesystem::path& module, bool verbose);

private:
    int serve(const std::filesystem::path& module, bool verbose);

    CLI::App* m_serve = nullptr;
    CLI::App* m_session = nullptr;
    DataOptions m_serveData;
    DataOptions m_sessionData;
    std::string m_listen = "127.0.0.1:8080";
    std::filesystem::path m_web;
    std::filesystem::path m_tlsCertificate;
    std::filesystem::path m_tlsKey;
    std::vector<std::string> m_origins;
    int m_channel = 3;
};

} // namespace host
