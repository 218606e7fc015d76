#pragma once

#include <cstdint>

namespace platform::ui {

// What a form does when it completes in one mode (insert, change, delete) or is cancelled.
enum class CompletionAction : std::uint8_t {
    Plain = 0,          // complete (or cancel) without asking anything further
    None = 1,           // nothing: the mode makes no change
    ReturnToCaller = 2, // make the change and return to the caller
};

} // namespace platform::ui
