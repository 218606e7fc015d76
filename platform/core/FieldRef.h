#pragma once

#include "platform/core/FixedText.h"
#include "platform/core/StoredDate.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace platform {

// The storage types of record fields and window variables.
enum class FieldType : std::uint8_t {
    Text, // Windows-1252 characters, zero-terminated, in `size` bytes (so at most size - 1 characters)
    Date, // a StoredDate
    Real, // a double
    Long, // a std::int32_t
    Byte, // a std::uint8_t
};

// Whether values of the type are whole numbers (Long and Byte).
constexpr bool isWholeNumber(FieldType type) {
    return type == FieldType::Long || type == FieldType::Byte;
}

// Whether values of the type are numbers (Real, Long and Byte).
constexpr bool isNumber(FieldType type) {
    return type == FieldType::Real || isWholeNumber(type);
}

// Where a control or a list column reads and writes its value: a field of a record buffer or a
// variable of the window. The address is the calling thread's own instance.
//
// The typed reads and writes below are the one place where a field's bytes become a value and back;
// each asserts that the field has the type it is read as. Record buffers are packed, so every access
// goes through memcpy and never through a cast pointer.
struct FieldRef {
    FieldType type = FieldType::Text;
    void* address = nullptr;
    std::size_t size = 0; // bytes at `address`, the terminator included for text

    explicit operator bool() const { return address != nullptr; }
    friend bool operator==(const FieldRef&, const FieldRef&) = default;

    // The bytes of a text field, terminator included.
    std::span<char> chars() const {
        assert(type == FieldType::Text);
        return {static_cast<char*>(address), size};
    }
    // A text field's characters up to its terminator.
    std::string_view text() const { return fieldText(chars()); }
    // Copies `value` in, cut to the field's width; returns whether all of it fitted.
    bool setText(std::string_view value) const { return copyToField(chars(), value); }

    StoredDate date() const {
        assert(type == FieldType::Date);
        return load<StoredDate>();
    }
    void setDate(StoredDate value) const {
        assert(type == FieldType::Date);
        store(value);
    }

    double real() const {
        assert(type == FieldType::Real);
        return load<double>();
    }
    void setReal(double value) const {
        assert(type == FieldType::Real);
        store(value);
    }

    // A Long or Byte field's value.
    std::int64_t whole() const {
        assert(isWholeNumber(type));
        return type == FieldType::Byte ? std::int64_t{load<std::uint8_t>()} : load<std::int32_t>();
    }
    // Stores a whole number in a Long or Byte field, converted to its width; the caller checks
    // the range where a value out of it would be wrong.
    void setWhole(std::int64_t value) const {
        assert(isWholeNumber(type));
        if (type == FieldType::Byte)
            store(static_cast<std::uint8_t>(value));
        else
            store(static_cast<std::int32_t>(value));
    }

    // A Real, Long or Byte field's value as a double.
    double number() const {
        assert(isNumber(type));
        return type == FieldType::Real ? real() : static_cast<double>(whole());
    }

    // Zero in every byte: an empty text, no date, the number 0.
    void clear() const { std::memset(address, 0, size); }

private:
    template <typename T> T load() const {
        assert(size == sizeof(T));
        T value{};
        std::memcpy(&value, address, sizeof(T));
        return value;
    }
    template <typename T> void store(T value) const {
        assert(size == sizeof(T));
        std::memcpy(address, &value, sizeof(T));
    }
};

} // namespace platform
