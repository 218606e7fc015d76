#include "libs/hunp0/HUNP0.h"

#include <spdlog/spdlog.h>

namespace HUNP0 {

// Nothing to set up yet: the library's services arrive with the screens that use them.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("HUNP0 initialised");
}

void kill() {
    spdlog::debug("HUNP0 shut down");
}

} // namespace HUNP0
