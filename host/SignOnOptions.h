#pragma once

#include "libs/gax40/SignOn.h"

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace host {

// The application code and the configured option a sign-on sets (GAX::APLICACION, GAX::CNFOPCION):
// from the command line when given, else from the settings file ZEMO.INI of the data folder
// (section "Seguridad", keys "Aplicacion" and "Configuracion"), else "ZEMO" and blank.
struct SignOnOptions {
    std::string application;
    std::string configuration;

    // Adds --application and --configuration to a command.
    void addTo(CLI::App& command);

    // Fills what the command line left out from the settings file of `folder`, converted to
    // Windows-1252. Fails on a value that does not fit its global.
    platform::Result<void> complete(const std::filesystem::path& folder);

    // The settings as the sign-on takes them; valid while this object lives.
    GAX40::SignOnSettings settings() const { return {application, configuration}; }
};

} // namespace host
