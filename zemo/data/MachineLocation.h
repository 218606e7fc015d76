#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZEMO {

// A machine's location (MAQ:AREA, 20 characters) in its documented form: a two-character department
// code, a space, a three-character area code, then optionally a space and free text, as in
// "05 MED Planta norte". The codes are capital letters and digits.
struct MachineLocation {
    std::string department; // "05"
    std::string area;       // "MED"
    std::string place;      // "Planta norte", may be empty
};

// The parts of `text` (trailing blanks ignored), or nothing when it is not in that form.
std::optional<MachineLocation> parseMachineLocation(std::string_view text);

} // namespace ZEMO
