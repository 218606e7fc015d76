/*
 * Splits a location text by fixed positions and refuses it whole if one part is out of form.
 */
#include "zemo/data/MachineLocation.h"

namespace ZEMO {

namespace {

bool isCode(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

std::optional<MachineLocation> parseMachineLocation(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Six is 2 + 1 + 3, the shortest full form; it also keeps the substr calls below in range.
    if (text.size() < 6 || text[2] != ' ')
        return std::nullopt;
    std::string_view department = text.substr(0, 2);
    std::string_view area = text.substr(3, 3);
    std::string_view rest = text.substr(6);
    if (!isCode(department) || !isCode(area))
        return std::nullopt;
    // "05 MEDX" fails for want of a space, "05 MED  X" for having two.
    if (!rest.empty() && (rest.size() < 2 || rest[0] != ' ' || rest[1] == ' '))
        return std::nullopt;
    return MachineLocation{std::string(department), std::string(area),
                           rest.empty() ? std::string() : std::string(rest.substr(1))};
}

} // namespace ZEMO
