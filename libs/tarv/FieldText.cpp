/*
 * Converts between the text form of data files and the values held in record fields. Storing picks
 * a converter by field type; each one checks the whole text before it touches the field, so a
 * refused text leaves the old value in place. Empty text is accepted throughout and stores an
 * empty text, no date or zero.
 */
#include "libs/tarv/FieldText.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Dates.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace TARV {

namespace {

platform::Error invalid(std::string text) {
    return platform::makeError(platform::ErrorCategory::InvalidValue, std::move(text));
}

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

platform::Result<void> storeText(platform::FieldRef field, std::string_view text) {
    auto converted = platform::utf8ToCp1252Text(text);
    if (!converted)
        return converted.error();
    const std::string& bytes = converted.value();
    // One byte is kept back from the text. The length is compared after conversion, when "ñ" takes
    // one byte instead of its two in UTF-8.
    const std::size_t room = field.size - 1;
    if (bytes.size() > room) {
        return invalid("el texto tiene " + std::to_string(bytes.size()) + " caracteres y el campo admite " +
                       std::to_string(room));
    }
    field.setText(bytes);
    return {};
}

// The number must use up the whole text: "12x", " 12" and "+12" all fail, and so does an empty
// text, which callers handle first.
template <typename T> bool parseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

platform::Result<void> storeDate(platform::FieldRef field, std::string_view text) {
    platform::StoredDate date;
    if (!text.empty()) {
        int year = 0;
        int month = 0;
        int day = 0;
        // The length is tested first, which keeps the indexing in range; "2025-2-3" is refused for
        // having 8 characters.
        const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                            parseWhole(text.substr(0, 4), year) && parseWhole(text.substr(5, 2), month) &&
                            parseWhole(text.substr(8, 2), day);
        if (!shaped || !platform::isValidDate(day, month, year))
            return invalid(quoted(text) + " no es una fecha válida (aaaa-mm-dd)");
        date.day = static_cast<std::uint8_t>(day);
        date.month = static_cast<std::uint8_t>(month);
        date.year = static_cast<std::uint16_t>(year);
    }
    field.setDate(date);
    return {};
}

platform::Result<void> storeReal(platform::FieldRef field, std::string_view text) {
    double value = 0;
    // from_chars also reads "inf" and "nan", so these are turned away separately.
    if (!text.empty() && (!parseWhole(text, value) || !std::isfinite(value)))
        return invalid(quoted(text) + " no es un número (se escribe con punto decimal)");
    field.setReal(value);
    return {};
}

template <typename T> platform::Result<void> storeInteger(platform::FieldRef field, std::string_view text) {
    // The type sets the range: for a Byte field "255" is stored and "256" is refused as out of
    // range.
    T value = 0;
    if (!text.empty() && !parseWhole(text, value)) {
        return invalid(quoted(text) + " no es un número entero entre " +
                       std::to_string(std::numeric_limits<T>::min()) + " y " +
                       std::to_string(std::numeric_limits<T>::max()));
    }
    field.setWhole(value);
    return {};
}

} // namespace

platform::Result<void> storeFieldText(platform::FieldRef field, std::string_view text) {
    switch (field.type) {
    case platform::FieldType::Text:
        return storeText(field, text);
    case platform::FieldType::Date:
        return storeDate(field, text);
    case platform::FieldType::Real:
        return storeReal(field, text);
    case platform::FieldType::Long:
        return storeInteger<std::int32_t>(field, text);
    case platform::FieldType::Byte:
        return storeInteger<std::uint8_t>(field, text);
    }
    return invalid("tipo de campo desconocido");
}

std::string isoDate(platform::StoredDate date) {
    if (date.empty())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.year}, unsigned{date.month},
                  unsigned{date.day});
    return text;
}

std::string plainNumber(double value) {
    char text[512]; // room for the longest double in fixed notation
    // Without a precision this writes the fewest digits that read back as the same double: 0.1
    // gives "0.1". No terminator is added, so the string is built up to `end`.
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace TARV
