#pragma once

#include "libs/gax40/SecurityStore.h"
#include "platform/core/Result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace GAX40 {

// The first user of a database and what it may do.
inline constexpr std::string_view administratorName = "admin";
inline constexpr std::string_view administratorGroup = "ADM";

// Every procedure of the insurance module a user can be granted, by its security name, and the
// security editor.
// "qel900" is the record of changes of a record, opened from the maintenance browses; "qel830" to
// "qel860" are the reports.
inline constexpr std::array<std::string_view, 25> moduleProcedures{
    "qel020f", "qel020", "seguros", "qel010f", "qel015f", "qel015", "qel010",  "qel011f", "qel800",
    "qel030c", "qel815", "qel025c", "qel810",  "qel015c", "qel820", "qel210f", "qel210",  "qel200",
    "qel201f", "qel900", "qel830",  "qel840",  "qel850",  "qel860", "GAX045",
};

// On a database without users, creates the administrator with a random password and grants its
// group every right on every procedure of `application`. Returns the password, which exists
// nowhere else and must be shown to whoever runs the program, once; nothing when the database has
// users already (also when another process made the administrator at the same moment).
platform::Result<std::optional<std::string>> ensureAdministrator(SecurityStore& store,
                                                                 std::string_view application);

} // namespace GAX40
