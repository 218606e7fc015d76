#pragma once

#include <string_view>

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

// HUNP1, lookups into the business partners (PRO) by category.
namespace HUNP1 {

// The category of the partners who are insurance brokers.
inline constexpr std::string_view brokers = "CORR";

// Starts the library for this process with the application's error reporter and settings-file
// object (either may be null). The module calls it once, from ZEMO:INIT.
void init(platform::ErrorClass* errors, platform::INIClass* settings);

// Shuts the library down; the module calls it once, from ZEMO:KILL.
void kill();

// The partners of one category, in name order, positioned by name. Called with the select request
// in GlobalRequest and the code to start from in PRO:TERCERO, it leaves completed in GlobalResponse
// when the user picked a partner, that partner then being the current PRO record of the calling
// thread; cancelled otherwise. Runs on the calling thread.
void SLCPROCATG(std::string_view category);

} // namespace HUNP1
