#include "libs/wibe9/WIBE9.h"

#include <spdlog/spdlog.h>

namespace WIBE9 {

// Nothing to set up yet: the library's services arrive with the screens that use them.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("WIBE9 initialised");
}

void kill() {
    spdlog::debug("WIBE9 shut down");
}

} // namespace WIBE9
