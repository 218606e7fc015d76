#include "libs/hunp1/HUNP1.h"

#include <spdlog/spdlog.h>

namespace HUNP1 {

// Nothing to set up yet: the library's services arrive with the screens that use them.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("HUNP1 initialised");
}

void kill() {
    spdlog::debug("HUNP1 shut down");
}

} // namespace HUNP1
