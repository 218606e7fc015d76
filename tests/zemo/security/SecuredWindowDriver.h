#pragma once

#include "RecordingSecurity.h"
#include "SecuredWindow.h"
#include "libs/tarv/SecurityGlobals.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"

#include <cstring>
#include <string>

namespace fixture {

// A signed-on user ("ana" of group "ADM" in application "EQUIPOS"), a recording security service and
// the scripted user that drives the test window. A fixture mixes it in beside its gtest base, so a
// suite can run on a plain test or once per database engine.
class SecuredWindowDriver {
protected:
    SecuredWindowDriver() {
        std::strcpy(GAX::USUARIO, "ana");
        GAX::APLICACION = "EQUIPOS";
        GAX::GRUPO = "ADM";
        GAX::CNFOPCION = "3.1 Seguros";
        GAX::PROCESO = "";
    }

    test_support::ScriptedRun start(SecuredSetup setup = {}) {
        if (!setup.service)
            setup.service = &service;
        setup.trace = &trace;
        return user.start([setup] { return runSecuredWindow(setup); });
    }

    static std::string application() { return std::string(GAX::APLICACION.view()); }
    static std::string group() { return std::string(GAX::GRUPO.view()); }

    RecordingSecurity service;
    Trace trace;
    test_support::ScriptedUser user;
};

} // namespace fixture
