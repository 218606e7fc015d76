#pragma once

#include <cstdint>

namespace GAX40 {

// What a user may do in a procedure they may run: add, change, delete, and view only. Each byte is
// 0 or 1.
struct Rights {
    std::uint8_t add = 0;
    std::uint8_t change = 0;
    std::uint8_t remove = 0;
    std::uint8_t viewOnly = 0;

    static constexpr Rights all() { return {1, 1, 1, 0}; }
    friend bool operator==(const Rights&, const Rights&) = default;
};

} // namespace GAX40
