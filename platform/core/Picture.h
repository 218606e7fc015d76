#pragma once

#include "platform/core/DateText.h"
#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class PictureKind : std::uint8_t {
    Text,   // @sN: up to N characters
    Date,   // @d6. (dd.mm.yyyy) or @d5. (dd.mm.yy); the last character is the separator
    Number, // @nW or @nW.D: W characters at most, D decimals, Spanish grouping
};

// A display and entry format. It turns a field's value into the text a control or list cell shows
// and reads what the user typed back into the field.
//
// What each kind accepts:
// - Text fields take @s; an entry longer than the picture or the field is refused.
// - Date fields take @d; so do Long fields, which then hold a day count (see Dates.h).
// - Real, Long and Byte fields take @n. Whole numbers are exact; a number whose display text would
//   not fit in W characters, or with more decimals than D, is refused.
// Any other pairing is a mistake in a window definition: it shows nothing and refuses every entry.
class Picture {
public:
    // "@s16", "@d6.", "@d5.", "@n15", "@n18.2" and, generally, "@s<n>", "@d5"/"@d6" with an optional
    // separator (".", "/" or "-"; "." when none is given) and "@n<width>[.<decimals>]". Letters may
    // be capitals.
    static Result<Picture> parse(std::string_view text);

    PictureKind kind() const { return m_kind; }
    // Characters the value may take on screen: N for text, W for numbers, 8 or 10 for dates.
    std::size_t width() const { return m_width; }
    int decimals() const { return m_decimals; }
    YearDigits yearDigits() const { return m_yearDigits; }
    char separator() const { return m_separator; }
    // The picture in its written form, letters in lower case ("@n18.2").
    std::string const& text() const { return m_text; }

    // The value of the field as Windows-1252 display text. Numbers are trimmed (no padding: the
    // column or control aligns them); a number too wide for the picture shows as W "#" characters.
    std::string format(FieldRef const& field) const;

    // Reads the Windows-1252 entry into the field. On failure the field is left as it was and the
    // error holds a Spanish message for the user.
    Result<void> parseEntry(std::string_view entry, FieldRef const& field) const;

    friend bool operator==(Picture const&, Picture const&) = default;

private:
    // The rest of a date or number picture after its count; false when it is not one.
    bool readDate(std::size_t digits, std::string_view rest);
    bool readNumber(std::size_t width, std::string_view rest);
    Result<void> parseTextEntry(std::string_view entry, FieldRef const& field) const;
    Result<void> parseDateEntry(std::string_view entry, FieldRef const& field) const;
    Result<void> parseNumberEntry(std::string_view entry, FieldRef const& field) const;
    Error mismatch() const;

    PictureKind m_kind = PictureKind::Text;
    std::size_t m_width = 0;
    int m_decimals = 0;
    YearDigits m_yearDigits = YearDigits::Four;
    char m_separator = '.';
    std::string m_text;
};

} // namespace platform
