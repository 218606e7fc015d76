#include "zemo/module/Module.h"
#include "zemo/module/Procedures.h"

#include <cstdlib>

namespace ZEMO {
namespace {

std::filesystem::path dataFolder() {
    if (const char* folder = std::getenv("ZEMO_DATA"); folder && *folder)
        return folder;
    return ".";
}

// Process attach and detach: the module exists while this object does. It is made before the
// library's other static objects (the browses' views register their thread-end hooks after the
// module's own) and destroyed after them. As a static object, rather than a load-time function, it
// is also destroyed before the static objects it started using in the libraries below it, such as
// the registry of thread hooks.
[[gnu::init_priority(101)]] Module g_module{dataFolder(), standardLinks(dataFolder())};

} // namespace

Module& Module::loaded() {
    return g_module;
}

void ZEMO_INIT(platform::ErrorClass* errors, platform::INIClass* settings) {
    Module::loaded().init(errors, settings);
}

void ZEMO_KILL() {
    Module::loaded().kill();
}

} // namespace ZEMO
