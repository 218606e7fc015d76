#pragma once

#include <cstdint>

namespace platform::ui {

// What a list offers to do with its rows, besides the buttons of the window. A window withdraws an
// action the user may not take, and the runtime then refuses it however it is asked for.
enum class ListAction : std::uint8_t {
    Insert = 1,
    Change = 2,
    Delete = 4,
    Select = 8,
    Export = 16,  // every row of the list, in its order and range, as a file
    History = 32, // the record of changes of the highlighted row
};

constexpr std::uint8_t allListActions = 1 | 2 | 4 | 8 | 16 | 32;

} // namespace platform::ui
