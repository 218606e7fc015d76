#pragma once

#include "libs/gax40/Rights.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace GAX40
