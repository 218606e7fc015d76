#pragma once

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

// WIBE9, the equipment lookup over MAQ.
namespace WIBE9 {

// Starts the library for this process with the application's error reporter and settings-file
// object (either may be null). The module calls it once, from ZEMO:INIT.
void init(platform::ErrorClass* errors, platform::INIClass* settings);

// Shuts the library down; the module calls it once, from ZEMO:KILL.
void kill();

// WIBE9:BRWMAQ, the equipment browse. It takes its request from this thread's GlobalRequest; run
// with the select request, it leaves completed in GlobalResponse and the chosen machine as this
// thread's current MAQ record, or cancelled when the user chose none.
void BRWMAQ();

} // namespace WIBE9
