#pragma once

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

// HUNP1, lookups into the business partners (PRO).
namespace HUNP1 {

// Starts the library for this process with the application's error reporter and settings-file
// object (either may be null). The module calls it once, from ZEMO:INIT.
void init(platform::ErrorClass* errors, platform::INIClass* settings);

// Shuts the library down; the module calls it once, from ZEMO:KILL.
void kill();

} // namespace HUNP1
