/*
 * Translates values between record fields and statement parameters or columns. bind and read
 * choose the conversion by field type, and both test text for ASCII first, since ASCII bytes are
 * the same in Windows-1252 and UTF-8 and need no conversion. Other text goes through encodeInto on
 * the way out and appendCp1252 on the way in. Dates pass through storedDate and dateOf, which undo
 * each other.
 */
#include "platform/data/FieldCodec.h"

#include "platform/core/Cp1252.h"
#include "platform/core/StoredDate.h"

#include <cstdint>
#include <cstring>

namespace platform::data::codec {

namespace {

// Eight bytes at a time: a text is ASCII when no byte of it has its top bit set.
bool isAscii(std::string_view text) {
    // The bytes are merged with OR and tested once at the end, since a top bit set anywhere
    // survives the merging. A text of 11 bytes takes one word of eight and then three single
    // bytes. The memcpy allows a start address that is not aligned for a 64-bit read.
    char const* bytes = text.data();
    std::size_t const size = text.size();
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        seen |= word;
    }
    for (; i < size; ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & 0x8080808080808080u) == 0;
}

// The limit shown is one less than the field's size, because a byte is kept for the terminator: a
// field of 31 bytes reports 30 characters.
Error tooLong(std::string_view name, std::size_t size) {
    return makeError(ErrorCategory::InvalidValue, "El texto de " + std::string(name) +
                                                      " no cabe en el campo (" + std::to_string(size - 1) +
                                                      " caracteres como máximo).");
}

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits alone decide.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Decodes the UTF-8 of characters that Windows-1252 holds (all below U+10000) straight into `out`;
// false at anything else, which the core conversion then explains.
bool decodeInto(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto const lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() && continuation(utf8[i + 1])) {
            // Five bits come from the lead byte and six from the next: C3 A9 gives 3 << 6 | 0x29 =
            // 0xE9, the letter é.
            codePoint = (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            i += 2;
            // A character written in more bytes than it needs is not valid UTF-8: C1 81 would
            // decode to 0x41, which fits in one byte. The three-byte form has the same test at
            // 0x800.
            if (codePoint < 0x80)
                return false;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size() && continuation(utf8[i + 1]) &&
                   continuation(utf8[i + 2])) {
            // Four, six and six bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC, the euro sign.
            codePoint = (char32_t{lead} & 0x0F) << 12 |
                        (static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                        (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            i += 3;
            if (codePoint < 0x800)
                return false;
        } else {
            return false;
        }
        // A valid character that Windows-1252 lacks also ends the decoding. Whatever was appended
        // before it stays in `out`, so the caller must cut it off.
        auto const byte = codePointToCp1252(codePoint);
        if (!byte)
            return false;
        out += *byte;
    }
    return true;
}

// Encodes Windows-1252 as UTF-8 into `out` (replacing what it held).
void encodeInto(std::string& out, std::string_view cp1252) {
    out.clear();
    for (char const byte : cp1252) {
        char32_t const codePoint = cp1252ToCodePoint(byte);
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            // The euro sign, 0x20AC, becomes E2 82 AC: its top four bits, the middle six and the
            // last six.
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
}

} // namespace

ColumnKind columnKind(FieldType type) {
    switch (type) {
    case FieldType::Text:
        return ColumnKind::Text;
    case FieldType::Real:
        return ColumnKind::Real;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Byte:
        return ColumnKind::Integer;
    }
    return ColumnKind::Integer;
}

// The year is the most significant part, so integer order is date order: 7 March 2024 is stored as
// 20240307. A date with all parts zero gives 0.
std::int64_t storedDate(StoredDate date) {
    return std::int64_t{date.year} * 10000 + std::int64_t{date.month} * 100 + date.day;
}

// The inverse by division: 20240307 / 10000 is 2024, 20240307 / 100 % 100 is 3, and 20240307 % 100
// is 7.
StoredDate dateOf(std::int64_t stored) {
    StoredDate date;
    date.year = static_cast<std::uint16_t>(stored / 10000);
    date.month = static_cast<std::uint8_t>(stored / 100 % 100);
    date.day = static_cast<std::uint8_t>(stored % 100);
    return date;
}

Result<void> appendCp1252(std::string& out, std::string_view utf8, std::string_view name) {
    if (isAscii(utf8)) {
        out += utf8;
        return {};
    }
    std::size_t const before = out.size();
    if (decodeInto(out, utf8))
        return {};
    // Removes what decodeInto had appended, so `out` is unchanged on failure. The second
    // conversion runs for its error message; should it succeed, the text is still refused, with a
    // general message.
    out.resize(before);
    auto converted = utf8ToCp1252(utf8);
    Error error = converted ? makeError(ErrorCategory::InvalidValue, "texto no válido") : converted.error();
    if (!name.empty())
        error.text = std::string(name) + ": " + error.text;
    return error;
}

Result<void> bind(Statement& statement, int index, FieldRef value, std::string_view name,
                  std::string& scratch) {
    switch (value.type) {
    case FieldType::Text: {
        // A field without its terminator holds more than its width allows.
        std::string_view const cp1252 = value.text();
        if (cp1252.size() == value.size)
            return tooLong(name, value.size);
        if (isAscii(cp1252)) {
            statement.bindText(index, cp1252);
        } else {
            encodeInto(scratch, cp1252);
            statement.bindText(index, scratch);
        }
        return {};
    }
    case FieldType::Date:
        statement.bindInteger(index, storedDate(value.date()));
        return {};
    case FieldType::Real:
        statement.bindReal(index, value.real());
        return {};
    case FieldType::Long:
    case FieldType::Byte:
        statement.bindInteger(index, value.whole());
        return {};
    }
    return {};
}

Result<void> read(const Statement& statement, int column, FieldRef value, std::string_view name) {
    if (statement.isNull(column)) {
        value.clear();
        return {};
    }
    switch (value.type) {
    case FieldType::Text: {
        std::string_view cp1252 = statement.text(column);
        // Declared outside the block below because cp1252 may come to view it and must stay valid
        // until setText.
        std::string converted;
        if (!isAscii(cp1252)) {
            if (auto appended = appendCp1252(converted, cp1252, name); !appended)
                return appended;
            cp1252 = converted;
        }
        // The width is tested after conversion, since the UTF-8 form can be longer: é takes two
        // bytes in the column and one in the field. Equal size is refused too, leaving room for
        // the terminator: a field of 10 bytes takes at most 9.
        if (cp1252.size() >= value.size)
            return tooLong(name, value.size);
        value.setText(cp1252);
        return {};
    }
    case FieldType::Date:
        value.setDate(dateOf(statement.integer(column)));
        return {};
    case FieldType::Real:
        value.setReal(statement.real(column));
        return {};
    case FieldType::Long:
    case FieldType::Byte:
        value.setWhole(statement.integer(column));
        return {};
    }
    return {};
}

} // namespace platform::data::codec
