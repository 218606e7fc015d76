#include "zemo/module/Siblings.h"

#include "libs/hunp0/HUNP0.h"
#include "libs/hunp1/HUNP1.h"
#include "libs/tarv/Library.h"
#include "libs/wibe9/WIBE9.h"
#include "platform/services/ErrorClass.h"

#include <spdlog/spdlog.h>

namespace ZEMO {
namespace {

// TARV opens the database when the host opened none; if that fails, the module cannot reach a
// table, and the reporter in hand (or the log) says so.
void startTarv(platform::ErrorClass* errors, platform::INIClass* settings) {
    if (auto started = TARV::init(errors, settings); !started) {
        spdlog::error("TARV: {}", started.error().text);
        if (errors)
            (void)errors->report(started.error());
    }
}

} // namespace

Siblings standardSiblings() {
    return {{
        {"WIBE9", &WIBE9::init, &WIBE9::kill},
        {"HUNP0", &HUNP0::init, &HUNP0::kill},
        {"TARV", &startTarv, &TARV::kill},
        {"HUNP1", &HUNP1::init, &HUNP1::kill},
    }};
}

} // namespace ZEMO
