/*
 * Converts control names to and from the fixed-width queue record; both directions drop trailing
 * blanks, so padding never becomes part of a name.
 */
#include "zemo/security/ControlQueue.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace ZEMO {

namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

GAXQUEUECTLRecord controlRecord(std::string_view name) {
    GAXQUEUECTLRecord record;
    const std::size_t width = sizeof record.NOMBRECONTROL - 1;
    name = withoutTrailingBlanks(name);
    name = name.substr(0, std::min(name.size(), width));
    // The record starts uninitialised, so the whole array is blanked before the copy: "?Ok" ends
    // up as 3 characters, 38 blanks and the zero byte at index 41.
    std::fill(std::begin(record.NOMBRECONTROL), std::end(record.NOMBRECONTROL), ' ');
    std::copy(name.begin(), name.end(), record.NOMBRECONTROL);
    record.NOMBRECONTROL[width] = '\0';
    return record;
}

std::string_view controlName(const GAXQUEUECTLRecord& record) {
    return withoutTrailingBlanks(
        {record.NOMBRECONTROL, strnlen(record.NOMBRECONTROL, sizeof record.NOMBRECONTROL)});
}

} // namespace ZEMO
