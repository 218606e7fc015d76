#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// Copies UTF-8 text into a Windows-1252 record field of `size` bytes, clearing the rest of the
// field; fails the test when the text cannot be converted or does not fit.
void setText(char* field, std::size_t size, std::string_view utf8);
template <std::size_t N> void setText(char (&field)[N], std::string_view utf8) {
    setText(field, N, utf8);
}

// Windows-1252 text (a record field, a page's column) as UTF-8, for comparing with test literals.
std::string utf8(std::string_view cp1252);

} // namespace test_support
