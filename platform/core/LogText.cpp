/*
 * Copies UTF-8 text, writing the bytes that could disturb a log line as visible escapes.
 * printable() walks the text once: it judges ASCII bytes itself and asks sequenceLength() about
 * the others. A good sequence is copied whole; otherwise escape() writes a single byte and reading
 * resumes at the next one.
 */
#include "platform/core/LogText.h"

namespace platform {

namespace {

void escape(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    switch (byte) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    // Doubled so that a typed backslash followed by "n" cannot be mistaken for an escaped line
    // break.
    case '\\':
        out += "\\\\";
        return;
    default:
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t sequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    // `text` must not be empty. Leads 80 to C1 and F5 to FF match no branch below, so they give 0.
    unsigned char const lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // Overlong, or above U+10FFFF.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto const c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F || c == '\\')
                escape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t const length = sequenceLength(text.substr(i));
        // U+0080 to U+009F (C2 80 .. C2 9F) are controls too.
        bool const c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // Only the first byte is escaped here. For C2 85, the 85 is then met as a stray
        // continuation, and the output is \xc2\x85.
        if (length == 0 || c1) {
            escape(out, c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace platform
