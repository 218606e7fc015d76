#pragma once

#include <string_view>

namespace ZEMO {

// The Insert, Change and Delete buttons of one list of a maintenance browse, by control name
// ("?Insert:3", "?Change:3", "?Delete:3"). A window with two lists has one set for each.
struct ButtonSet {
    std::string_view insert;
    std::string_view change;
    std::string_view remove;
};

} // namespace ZEMO
