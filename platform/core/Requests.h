#pragma once

#include <cstdint>

namespace platform {

// The request a window runs with, as carried in the request globals and a window's Request setting.
enum class Request : std::uint8_t {
    None = 0,
    Insert = 1,
    Change = 2,
    Delete = 3,
    Select = 4,
    View = 6,
};

// The response a window leaves for its caller.
enum class Response : std::uint8_t {
    None = 0,
    Completed = 1,
    Cancelled = 2,
};

} // namespace platform
