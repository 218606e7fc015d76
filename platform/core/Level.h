#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// What an operation of the framework returns to its caller. A non-benign level from an
// initialisation keeps the window from opening; notify from an event handler ends that event.
// clang-format off
enum class [[nodiscard]] Level : std::uint8_t {
    Benign = 0,
    Fatal = 3,
    Notify = 5,
};
// clang-format on

// The level's name, for logs.
std::string_view levelName(Level level);

} // namespace platform
