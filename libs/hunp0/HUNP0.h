#pragma once

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

// HUNP0, lookups into the business partners (PRO).
namespace HUNP0 {

// Starts the library for this process with the application's error reporter and settings-file
// object (either may be null). The module calls it once, from ZEMO:INIT.
void init(platform::ErrorClass* errors, platform::INIClass* settings);

// Shuts the library down; the module calls it once, from ZEMO:KILL.
void kill();

// The partner lookup: every business partner, in code order, positioned by code. Called with the
// select request in GlobalRequest and the code to start from in PRO:TERCERO, it leaves completed in
// GlobalResponse when the user picked a partner, that partner then being the current PRO record of
// the calling thread; cancelled otherwise. Runs on the calling thread.
void BRWPRO();

} // namespace HUNP0
