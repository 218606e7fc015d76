/*
 * Collects the application code and configured option for a sign-on and brings them into the form
 * the security globals can hold. addTo must run before the command line is parsed, since it binds
 * the parser to the members; complete then fills the gaps, converts and checks, and settings is
 * meant to be read after that.
 */
#include "host/SignOnOptions.h"

#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/Cp1252.h"
#include "platform/services/INIClass.h"

#include <CLI/CLI.hpp>

namespace host {

void SignOnOptions::addTo(CLI::App& command) {
    command.add_option("--application", application,
                       "Application code users are signed on to (default: ZEMO.INI [Seguridad] Aplicacion, "
                       "else ZEMO)");
    command.add_option("--configuration", configuration,
                       "Configured option shown in the security editor's caption (default: ZEMO.INI "
                       "[Seguridad] Configuracion)");
}

platform::Result<void> SignOnOptions::complete(const std::filesystem::path& folder) {
    // The file is opened only when something is missing; an option given as empty text counts as
    // missing.
    if (application.empty() || configuration.empty()) {
        platform::INIClass file;
        (void)file.Init(folder / "ZEMO.INI");
        if (application.empty())
            application = file.Fetch("Seguridad", "Aplicacion", "ZEMO");
        if (configuration.empty())
            configuration = file.Fetch("Seguridad", "Configuracion", "");
    }
    // Conversion comes before the length checks because size counts bytes: ñ takes two in UTF-8
    // but one in Windows-1252.
    for (std::string* value : {&application, &configuration}) {
        auto converted = platform::utf8ToCp1252(*value);
        if (!converted)
            return converted.error();
        *value = std::move(converted.value());
    }
    if (application.empty() || application.size() > GAX::APLICACION.size())
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "El código de aplicación debe tener de 1 a 12 caracteres.");
    if (configuration.size() > GAX::CNFOPCION.size())
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "La opción de configuración no puede pasar de 60 caracteres.");
    return {};
}

} // namespace host
