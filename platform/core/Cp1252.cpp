/*
 * Converts text between single-byte Windows-1252 and UTF-8, with Unicode code points as the middle
 * step in both directions. Going out, each byte becomes a code point and is appended as one to
 * three bytes of UTF-8. Coming in, a strict decoder yields one code point at a time, which is then
 * looked up as a byte. One table of high characters serves both directions, so they mirror each
 * other. The first character that fails ends an inward conversion with an error, and the output
 * built so far is dropped.
 */
#include "platform/core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The characters of bytes 0x80-0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at `pos`, advancing it; nullopt for a malformed, overlong or surrogate
// sequence, leaving `pos` on the offending byte.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    // The caller guarantees `pos` is inside the text; an empty rest is not checked here.
    auto const lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The smallest code point that needs this many bytes. A smaller result is an overlong form: C0
    // 80 decodes to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Tested before the loop reads on, so a sequence cut short by the end of the text fails
    // instead of reading past it.
    if (pos + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        auto const next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each following byte adds six bits. For the euro sign, E2 82 AC, the value goes 0x2,
        // 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return codePoint;
}

std::string codePointName(char32_t codePoint) {
    char buffer[16];
    // Four digits is a minimum, not a limit: 0x81 gives "U+0081" and 0x1F600 gives "U+1F600".
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

} // namespace

char32_t cp1252ToCodePoint(char byte) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and miss the range
    // test.
    auto const value = static_cast<unsigned char>(byte);
    if (value >= 0x80 && value <= 0x9F)
        return highControls[value - 0x80];
    return value;
}

std::optional<char> codePointToCp1252(char32_t codePoint) {
    // Code points 0x80-0x9F must not take this shortcut, as most of those bytes stand for other
    // characters. They go through the table, where 0x81 is found as itself but 0x80 is not found
    // at all.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// The lead byte carries the length and the top bits, each later byte six more: é (0xE9) becomes C3
// A9. The code point is taken as valid; surrogates and values past 0x10FFFF are not checked.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char const byte : text)
        appendUtf8(out, cp1252ToCodePoint(byte));
    return out;
}

Result<std::string> utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoding advances `pos`, and the messages below still need where the character began.
        std::size_t const start = pos;
        auto const codePoint = decodeUtf8(text, pos);
        if (!codePoint) {
            char buffer[96];
            // The position counts bytes from 1. The inner cast keeps a byte such as 0xE9 from
            // being sign-extended and printed as FFFFFFE9.
            std::snprintf(buffer, sizeof buffer,
                          "El texto no es UTF-8 válido (byte 0x%02X en la posición %zu).",
                          static_cast<unsigned>(static_cast<unsigned char>(text[start])), start + 1);
            return makeError(ErrorCategory::InvalidValue, buffer);
        }
        auto const byte = codePointToCp1252(*codePoint);
        if (!byte) {
            return makeError(ErrorCategory::InvalidValue,
                             "El carácter \"" + std::string(text.substr(start, pos - start)) + "\" (" +
                                 codePointName(*codePoint) +
                                 ") no existe en Windows-1252 y no se puede guardar en este texto.");
        }
        out += *byte;
    }
    return out;
}

Result<std::string> utf8ToCp1252Text(std::string_view text) {
    auto converted = utf8ToCp1252(text);
    if (!converted)
        return converted;
    // Counts characters from 1, since the converted text has one byte for each. A NUL after "é" is
    // reported at position 2, although it is the third byte of the UTF-8.
    std::size_t position = 1;
    for (char const byte : converted.value()) {
        char32_t const codePoint = cp1252ToCodePoint(byte);
        // Testing the code point rather than the byte lets the euro sign pass: its byte 0x80
        // becomes 0x20AC, while an undefined byte such as 0x81 stays in the control range.
        bool const control =
            (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r') ||
            (codePoint >= 0x7F && codePoint <= 0x9F);
        if (control)
            return makeError(ErrorCategory::InvalidValue, "El texto contiene un carácter de control (" +
                                                              codePointName(codePoint) + ", en la posición " +
                                                              std::to_string(position) +
                                                              ") que no se puede guardar.");
        ++position;
    }
    return converted;
}

} // namespace platform
