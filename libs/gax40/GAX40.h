#pragma once

#include "libs/gax40/Rights.h"
#include "platform/core/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

// GAX40, the security service: users, hashed passwords, rights and control rules. These are the
// operations the module calls; they work on the process database (TARV's) and create the security
// tables in it the first time they reach it. Texts are Windows-1252, fixed texts may come padded.
namespace GAX40 {

// Starts the library for this process with the application's error reporter and settings-file
// object (either may be null). The module calls it once, from ZEMO:INIT.
void init(platform::ErrorClass* errors, platform::INIClass* settings);

// Shuts the library down; the module calls it once, from ZEMO:KILL.
void kill();

// Whether `user` may run `procedure` of `application`: non-zero when allowed. An allowing call
// leaves the user's rights on the procedure in GAX::A_ADI, A_MOD, A_BOR and A_VERONLY and in the
// calling thread's lastRights(); a refusal sets all four to zero in both. A user's own grant wins
// over their group's; an unknown user, a procedure without a grant or a database failure refuses.
std::uint8_t O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure);

// The rights the calling thread's last O_VERIFI gave. The GAX right bytes are shared by every
// thread of the process, so a window reads its own call's answer here.
Rights lastRights();

// The procedure's control-security flag: a text whose first character is "1" when its control
// rules apply ("0" when none were ever set).
std::string LEERSPR(std::string_view application, std::string_view procedure);

// The rule of `control` of `procedure` for `group`: a text of two characters, SCCNOEJEC and SCCVER,
// both blank when there is no rule. The last parameter is accepted for callers that pass it and
// does not change the answer.
std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t> reserved = std::nullopt);

// Shows the technical sheet of `procedure` of `module` of `application` in a window titled with
// `sheetName`, on the calling thread until the user closes it; a message box says so when the
// procedure has no sheet.
void O_TRAERTF(std::string_view sheetName, std::string_view application, std::string_view module,
               std::string_view procedure);

// The security editor for the procedure named in GAX::PROCESO of GAX::APLICACION, listing
// `controls` (the window's GAXQUEUECTL, in order) with their rules for a group chosen in it. Saving
// writes the rules and sets the procedure's flag to "1". It opens only for a signed-on user who may
// run "GAX045". The window's field queue GAXQUEUECMP is always empty and so is not taken.
void GAX045(const std::vector<std::string>& controls);

// A calendar on the month of `date` (this month for no date, 0), today marked; returns the day the
// user picks, or `date` when they pick none.
platform::DayCount O_CALENDAR(platform::DayCount date);

} // namespace GAX40
