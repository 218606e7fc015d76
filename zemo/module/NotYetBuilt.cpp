/*
 * Lets a procedure without a window return to its caller just as a refused one does.
 */
#include "zemo/module/NotYetBuilt.h"

#include "libs/tarv/RequestGlobals.h"
#include "zemo/module/Procedures.h"

#include <spdlog/spdlog.h>

namespace ZEMO {

void notYetBuilt(const char* procedure) {
    spdlog::info("{}: not yet built, no window opened", procedure);
    GlobalResponse = platform::Response::Cancelled;
}

} // namespace ZEMO
