/*
 * Parses pictures and uses them to show field values and to read entries back. parse() reads the
 * letter and the count, then readDate() or readNumber() takes what follows. format() and
 * parseEntry() each choose by kind and check that the field's type suits it. Entries go through
 * all their checks before the field is set, which is why a refused entry leaves it unchanged.
 * Field text and entries are Windows-1252, while messages are built in UTF-8.
 */
#include "platform/core/Picture.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Pictures wider than this are surely typing mistakes; it also keeps number text within what a
// double can say exactly enough to be useful.
constexpr std::size_t maxWidth = 1024;
constexpr int maxDecimals = 15;

// Takes the leading digits off `text` and leaves the remainder for the caller. Nothing is taken
// when there is no digit or the value overflows.
std::optional<std::size_t> readCount(std::string_view& text) {
    std::size_t value = 0;
    auto const [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::string quoted(std::string_view cp1252) {
    return "\"" + cp1252ToUtf8(cp1252) + "\"";
}

} // namespace

Result<Picture> Picture::parse(std::string_view text) {
    auto const refused = [&] {
        return makeError(ErrorCategory::InvalidValue, quoted(text) + " no es un formato válido.");
    };
    if (text.size() < 3 || text[0] != '@')
        return refused();
    Picture picture;
    std::string_view rest = text.substr(2);
    // Setting bit 0x20 turns an ASCII capital into its small letter: "S" (0x53) becomes "s"
    // (0x73).
    char const letter = static_cast<char>(text[1] | 0x20);
    auto const count = readCount(rest);
    if (!count || *count == 0 || *count > maxWidth)
        return refused();

    // Stays false for an unknown letter, which is then refused below.
    bool read = false;
    if (letter == 's') {
        read = rest.empty();
        picture.m_kind = PictureKind::Text;
        picture.m_width = *count;
        // Rebuilt from the parsed count instead of copied, so that "@S016" and "@s16" compare
        // equal.
        picture.m_text = "@s" + std::to_string(*count);
    } else if (letter == 'd') {
        read = picture.readDate(*count, rest);
    } else if (letter == 'n') {
        read = picture.readNumber(*count, rest);
    }
    if (!read)
        return refused();
    return picture;
}

// Here the count selects the form of the year and is not a width: 5 gives dd.mm.yy with 8
// characters, 6 gives dd.mm.yyyy with 10. A false return may leave members already changed;
// parse() then drops the picture.
bool Picture::readDate(std::size_t digits, std::string_view rest) {
    if ((digits != 5 && digits != 6) || rest.size() > 1)
        return false;
    m_kind = PictureKind::Date;
    m_separator = rest.empty() ? '.' : rest[0];
    if (m_separator != '.' && m_separator != '/' && m_separator != '-')
        return false;
    m_yearDigits = digits == 5 ? YearDigits::Two : YearDigits::Four;
    m_width = digits == 5 ? 8 : 10;
    m_text = "@d" + std::to_string(digits) + m_separator;
    return true;
}

bool Picture::readNumber(std::size_t width, std::string_view rest) {
    m_kind = PictureKind::Number;
    m_width = width;
    m_text = "@n" + std::to_string(width);
    if (rest.empty())
        return true;
    if (rest[0] != '.')
        return false;
    rest.remove_prefix(1);
    auto const decimals = readCount(rest);
    // The width must hold the decimals, the comma and one whole digit: "@n4.2" has room for
    // "1,23", "@n3.2" is refused. A "." with no digits after it is refused too.
    if (!decimals || !rest.empty() || *decimals > maxDecimals || *decimals + 2 > width)
        return false;
    m_decimals = static_cast<int>(*decimals);
    m_text += "." + std::to_string(*decimals);
    return true;
}

std::string Picture::format(FieldRef const& field) const {
    if (!field)
        return {};
    switch (m_kind) {
    case PictureKind::Text:
        if (field.type != FieldType::Text)
            return {};
        // Longer text is cut to the width without a sign of it, unlike numbers, which are never
        // shown in part.
        return std::string(field.text().substr(0, m_width));
    case PictureKind::Date:
        if (field.type == FieldType::Date)
            return formatDate(field.date(), m_yearDigits, m_separator);
        // A Long holds a day count, the form in which parseDateEntry() stores it.
        if (field.type == FieldType::Long)
            return formatDate(fromDayCount(static_cast<std::int32_t>(field.whole())), m_yearDigits,
                              m_separator);
        return {};
    case PictureKind::Number: {
        if (!isNumber(field.type))
            return {};
        double const value = field.number();
        std::string shown = std::isfinite(value) ? formatNumber(value, m_decimals) : std::string{};
        // The width counts the sign, dots and comma as well. Under "@n6", 12345 shows as "12.345",
        // but 123456 would need 7 characters and shows as "######". Infinities and NaN arrive here
        // as empty text and get the same filling.
        if (shown.empty() || shown.size() > m_width)
            return std::string(m_width, '#');
        return shown;
    }
    }
    return {};
}

Result<void> Picture::parseEntry(std::string_view entry, FieldRef const& field) const {
    if (!field)
        return mismatch();
    switch (m_kind) {
    case PictureKind::Text:
        return parseTextEntry(entry, field);
    case PictureKind::Date:
        return parseDateEntry(entry, field);
    case PictureKind::Number:
        return parseNumberEntry(entry, field);
    }
    return mismatch();
}

Result<void> Picture::parseTextEntry(std::string_view entry, FieldRef const& field) const {
    if (field.type != FieldType::Text || field.size == 0)
        return mismatch();
    // One byte of the field is kept for the closing zero, so a field of size 11 under "@s16" takes
    // 10 characters. The test for size 0 above keeps this subtraction from wrapping.
    std::size_t const limit = std::min(m_width, field.size - 1);
    if (entry.size() > limit) {
        return makeError(ErrorCategory::InvalidValue,
                         quoted(entry) + " tiene " + std::to_string(entry.size()) +
                             " caracteres y aquí caben " + std::to_string(limit) + " como máximo.");
    }
    // A field ends at its first zero byte: what came after it would be lost without a word.
    if (entry.find('\0') != std::string_view::npos)
        return makeError(ErrorCategory::InvalidValue,
                         "El texto contiene un carácter nulo que no se puede guardar.");
    field.setText(entry);
    return {};
}

Result<void> Picture::parseDateEntry(std::string_view entry, FieldRef const& field) const {
    if (field.type != FieldType::Date && field.type != FieldType::Long)
        return mismatch();
    auto date = parseDate(entry, cp1252ToUtf8(entry));
    if (!date)
        return date.error();
    // A Long receives the day count that format() turns back into a date.
    if (field.type == FieldType::Date)
        field.setDate(*date);
    else
        field.setWhole(toDayCount(*date));
    return {};
}

Result<void> Picture::parseNumberEntry(std::string_view entry, FieldRef const& field) const {
    if (!isNumber(field.type))
        return mismatch();
    auto number = parseNumber(entry, cp1252ToUtf8(entry));
    if (!number)
        return number.error();
    // Trailing zeros are already gone from decimalDigits, so "1,50" passes with one decimal
    // allowed. Checking first means that the formatting below does not round away decimals the
    // user typed.
    if (number->decimalDigits.size() > static_cast<std::size_t>(m_decimals)) {
        std::string const allowed = m_decimals == 0 ? "ninguno" : std::to_string(m_decimals);
        return makeError(ErrorCategory::InvalidValue,
                         quoted(entry) + " tiene más decimales de los que admite este campo (" + allowed +
                             ").");
    }
    // Measures the text as it will be shown, not as it was typed: "123456" has 6 characters but
    // shows as "123.456", so "@n6" refuses it. Otherwise an accepted entry could come back as "#"
    // characters.
    if (formatNumber(number->value, m_decimals).size() > m_width) {
        return makeError(ErrorCategory::InvalidValue, quoted(entry) + " no cabe en este campo (" +
                                                          std::to_string(m_width) +
                                                          " caracteres como máximo).");
    }
    if (field.type == FieldType::Real) {
        field.setReal(number->value);
        return {};
    }
    // Needed even when the picture allows decimals, since the remaining types hold whole numbers.
    // "1,00" passes because its zeros were dropped.
    if (!number->decimalDigits.empty())
        return makeError(ErrorCategory::InvalidValue, quoted(entry) + " debe ser un número entero.");
    // A double holds these 8-bit and 32-bit limits exactly, so the comparisons are exact at the
    // edges: a Byte takes 255 and refuses 256.
    double const lowest = field.type == FieldType::Byte ? 0 : std::numeric_limits<std::int32_t>::min();
    double const highest = field.type == FieldType::Byte ? std::numeric_limits<std::uint8_t>::max()
                                                         : std::numeric_limits<std::int32_t>::max();
    if (number->value < lowest || number->value > highest) {
        return makeError(ErrorCategory::InvalidValue,
                         quoted(entry) + " está fuera del rango de este campo (" + formatNumber(lowest, 0) +
                             " a " + formatNumber(highest, 0) + ").");
    }
    // The conversion must follow the range check, because casting a double that does not fit the
    // integer type is undefined.
    field.setWhole(static_cast<std::int64_t>(number->value));
    return {};
}

// m_text needs no conversion to UTF-8: parse() builds it from ASCII letters, digits and separators
// alone.
Error Picture::mismatch() const {
    return makeError(ErrorCategory::Internal, "El formato \"" + m_text + "\" no sirve para este campo.");
}

} // namespace platform
