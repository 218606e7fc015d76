#pragma once

#include <array>
#include <cstddef>

namespace platform::data {

// Where a view row stands: enough to read its record again and to page on from it. A list row
// carries it as 1024 opaque bytes. It holds the row id and, when they fit, the row's values of the
// view's key, so paging on from a row needs no extra read. All zero means no position.
struct Position {
    static constexpr std::size_t Size = 1024;
    std::array<unsigned char, Size> bytes{};

    bool empty() const { return bytes[0] == 0; }
    friend bool operator==(const Position&, const Position&) = default;
};
static_assert(sizeof(Position) == Position::Size);

} // namespace platform::data
