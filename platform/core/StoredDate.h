#pragma once

#include <cstdint>

namespace platform {

// A calendar date as record buffers hold it: four bytes, day, month, year. All zero means no date.
struct StoredDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;

    bool empty() const { return day == 0 && month == 0 && year == 0; }
    friend bool operator==(const StoredDate&, const StoredDate&) = default;
};
static_assert(sizeof(StoredDate) == 4);

} // namespace platform
