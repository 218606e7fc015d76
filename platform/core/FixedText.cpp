/*
 * Reads, fills and compares-ready the fixed-width text of record fields, working byte by byte
 * since each Windows-1252 character is one byte.
 */
#include "platform/core/FixedText.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool copyToField(std::span<char> field, std::string_view text) {
    if (field.empty())
        return text.empty();
    // One byte is kept for the terminator: a 5-byte field takes "Madr" from "Madrid", and the
    // function returns false.
    std::size_t const count = std::min(text.size(), field.size() - 1);
    // An empty view may have no data at all, which memcpy must not be given even for no bytes.
    if (count != 0)
        std::memcpy(field.data(), text.data(), count);
    // At least one byte is left here, so this also writes the terminator.
    std::memset(field.data() + count, 0, field.size() - count);
    return count == text.size();
}

std::string_view fieldText(std::span<char const> field) {
    auto const end = std::find(field.begin(), field.end(), '\0');
    // The view points into the field itself and changes with it.
    return {field.data(), static_cast<std::size_t>(end - field.begin())};
}

std::string_view clipTrailingBlanks(std::string_view text) {
    std::size_t const last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string padToWidth(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

char upperCp1252(char c) {
    auto const byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<char>(byte - 0x20);
    // Capitals sit 0x20 lower, é (0xE9) to É (0xC9); 0xF7 is the division sign, not a letter.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return static_cast<char>(byte - 0x20);
    switch (byte) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<char>(byte - 0x10);
    case 0xFF: // ÿ
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

std::string upperCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upperCp1252(c);
    return out;
}

} // namespace platform
