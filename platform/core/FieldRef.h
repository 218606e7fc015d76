#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The storage types of record fields and window variables.
enum class FieldType : std::uint8_t {
    Text, // Windows-1252 characters, zero-terminated, in `size` bytes (so at most size - 1 characters)
    Date, // a StoredDate
    Real, // a double
    Long, // a std::int32_t
    Byte, // a std::uint8_t
};

// Where a control or a list column reads and writes its value: a field of a record buffer or a
// variable of the window. The address is the calling thread's own instance.
struct FieldRef {
    FieldType type = FieldType::Text;
    void* address = nullptr;
    std::size_t size = 0; // bytes at `address`, the terminator included for text

    explicit operator bool() const { return address != nullptr; }
    friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

} // namespace platform
