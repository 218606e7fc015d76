#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace TARV {

// A fixed text of exactly N characters, padded with trailing blanks and not zero-terminated, as
// the security service exchanges names and codes.
template <std::size_t N> struct PaddedText {
    char chars[N];

    PaddedText() { std::fill(chars, chars + N, ' '); }

    // Takes `text` cut or padded to N characters.
    void assign(std::string_view text) {
        const std::size_t length = std::min(text.size(), N);
        std::copy_n(text.data(), length, chars);
        std::fill(chars + length, chars + N, ' ');
    }
    PaddedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // All N characters, blanks included.
    std::string_view view() const { return {chars, N}; }
    // The text without its trailing blanks.
    std::string_view clipped() const {
        std::size_t length = N;
        while (length > 0 && chars[length - 1] == ' ')
            --length;
        return {chars, length};
    }

    static constexpr std::size_t size() { return N; }
};

} // namespace TARV
