#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Helpers for the fixed-width, zero-terminated Windows-1252 text fields of record buffers. A field
// of n bytes holds at most n - 1 characters; nothing here ever writes past the field.

// Copies `text` into the field, cut to the field's width, and zero-fills the rest so no stale bytes
// stay behind the terminator. Returns whether all of `text` fitted.
bool copyToField(std::span<char> field, std::string_view text);

template <std::size_t N> bool copyToField(char (&field)[N], std::string_view text) {
    return copyToField(std::span<char>(field, N), text);
}

// The field's text up to its terminator, or the whole field if it has none.
std::string_view fieldText(std::span<char const> field);

template <std::size_t N> std::string_view fieldText(char const (&field)[N]) {
    return fieldText(std::span<char const>(field, N));
}

// The text without its trailing blanks.
std::string_view clipTrailingBlanks(std::string_view text);

// The text cut or padded with blanks to exactly `width` characters.
std::string padToWidth(std::string_view text, std::size_t width);

// Upper case in Windows-1252: ASCII letters, the accented Latin letters and š, œ, ž, ÿ; ß and µ have
// no single-byte capital and stay as they are.
char upperCp1252(char c);
std::string upperCp1252(std::string_view text);

} // namespace platform
