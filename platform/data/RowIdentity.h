#pragma once

#include <cstdint>

namespace platform::data {

// Which stored row a record buffer holds and which version of it was read. Every table has a
// hidden row id (never reused) and a row version that each change increments; a change or delete
// names both, so it fails when someone else changed or deleted the row in between.
struct RowIdentity {
    std::int64_t id = 0; // 0: the buffer holds no stored row (primed, or never read)
    std::int64_t version = 0;

    bool empty() const { return id == 0; }
    friend bool operator==(const RowIdentity&, const RowIdentity&) = default;
};

} // namespace platform::data
