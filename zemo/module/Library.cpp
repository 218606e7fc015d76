#include "zemo/module/Module.h"
#include "zemo/module/Procedures.h"

#include <cstdlib>

namespace ZEMO {
namespace {

Module* g_module = nullptr;

std::filesystem::path dataFolder() {
    if (const char* folder = std::getenv("ZEMO_DATA"); folder && *folder)
        return folder;
    return ".";
}

// Process attach and detach. The attach runs before the library's other static objects are made
// (the browses' views register their thread-end hooks after the module's own), the detach after
// they are gone.
[[gnu::constructor(101)]] void processAttach() {
    g_module = new Module(dataFolder(), standardLinks(dataFolder()));
}

[[gnu::destructor(101)]] void processDetach() {
    delete g_module;
    g_module = nullptr;
}

} // namespace

Module& Module::loaded() {
    return *g_module;
}

void ZEMO_INIT(platform::ErrorClass* errors, platform::INIClass* settings) {
    Module::loaded().init(errors, settings);
}

void ZEMO_KILL() {
    Module::loaded().kill();
}

} // namespace ZEMO
