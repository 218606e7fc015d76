/*
 * Writes a JSON message as compact text at the end of the caller's string. append walks the value
 * recursively and writes containers, whole numbers and booleans itself, leaving texts, reals and
 * null to the library's dump. At a binary value it calls the caller's RowsWriter, which can use
 * appendString for its Windows-1252 texts. Keys and those texts share one set of escapes.
 */
#include "host/session/MessageText.h"

#include "platform/core/Cp1252.h"

#include <charconv>

namespace host::session {

using nlohmann::json;

namespace {

// The escapes the library writes for the characters below U+0020, the quote and the backslash.
void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

// Bytes from 0x80 up are not covered here: keys pass them through, and appendString converts them.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\';
}

// A key of the message's own (UTF-8 already): only the ASCII characters above need escaping.
void appendKey(std::string& out, std::string_view utf8) {
    out += '"';
    for (char const c : utf8) {
        if (needsEscape(static_cast<unsigned char>(c)))
            appendEscape(out, static_cast<unsigned char>(c));
        else
            out += c;
    }
    out += '"';
}

template <typename Number> void appendNumber(std::string& out, Number number) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and its error code needs no test.
    char digits[24];
    auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

} // namespace

void MessageText::appendString(std::string& out, std::string_view cp1252) {
    out += '"';
    // Runs of plain ASCII go in at once; the other bytes one by one.
    std::size_t run = 0;
    // `run` is the first byte not yet written. For ab"c the quote at 2 first flushes ab, then its
    // escape is added and `run` becomes 3; the append after the loop writes c.
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        auto const byte = static_cast<unsigned char>(cp1252[i]);
        if (byte < 0x80 && !needsEscape(byte))
            continue;
        out.append(cp1252.data() + run, i - run);
        // One byte may become several: 0x80, the euro sign, is U+20AC and takes three bytes in
        // UTF-8.
        if (byte >= 0x80)
            platform::appendUtf8(out, platform::cp1252ToCodePoint(static_cast<char>(byte)));
        else
            appendEscape(out, byte);
        run = i + 1;
    }
    // Writes the tail, or the whole text when no byte needed treatment; an empty text leaves just
    // the two quotes.
    out.append(cp1252.data() + run, cp1252.size() - run);
    out += '"';
}

void MessageText::append(std::string& out, const json& message, const RowsWriter& rows) {
    switch (message.type()) {
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto member = message.begin(); member != message.end(); ++member) {
            if (!first)
                out += ',';
            first = false;
            appendKey(out, member.key());
            out += ':';
            append(out, member.value(), rows);
        }
        out += '}';
        return;
    }
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json& item : message) {
            if (!first)
                out += ',';
            first = false;
            append(out, item, rows);
        }
        out += ']';
        return;
    }
    case json::value_t::binary:
        // Only the subtype matters; the bytes of the binary value are not read. The writer must
        // append one complete JSON value, since the key and colon, or the comma, are already out.
        rows.write(message.get_binary().subtype(), out);
        return;
    case json::value_t::number_integer:
        appendNumber(out, message.get<std::int64_t>());
        return;
    case json::value_t::number_unsigned:
        appendNumber(out, message.get<std::uint64_t>());
        return;
    case json::value_t::boolean:
        out += message.get<bool>() ? "true" : "false";
        return;
    default:
        // Texts, reals and null, as the library writes them.
        out += message.dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    }
}

} // namespace host::session
