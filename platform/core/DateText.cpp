/*
 * Turns stored dates into the text a user reads, and typed text back into stored dates. Parsing
 * trims blanks, splits the text into three parts, checks their widths, converts them to numbers
 * and lets the calendar check decide. A failure at any of these steps ends in the same error
 * message.
 */
#include "platform/core/DateText.h"

#include "platform/core/Dates.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace platform {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> toInt(std::string_view digits) {
    // The limit of four digits also keeps the sum below from overflowing; signs and inner blanks
    // are refused.
    if (digits.empty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    int value = 0;
    for (char const c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// Splits "d.m.y" on any of the accepted separators; no split at all for a text without them.
std::vector<std::string_view> dateParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is stored too. "5.3." gives three parts,
    // the last one empty, which parseDate then refuses by its width.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.' || text[i] == '/' || text[i] == '-') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // A single part means no separator was found, so the positions decide: "050326" splits into
    // 05, 03 and 26.
    if (parts.size() == 1 && (text.size() == 6 || text.size() == 8))
        return {text.substr(0, 2), text.substr(2, 2), text.substr(4)};
    return parts;
}

// Appends `value` in decimal with zeros in front up to `width` digits; a wider value keeps all its
// digits.
void appendPadded(std::string& out, unsigned value, std::size_t width) {
    // Ten characters hold the largest 32-bit unsigned value; no terminator is written.
    char digits[10];
    char const* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    auto const length = static_cast<std::size_t>(end - digits);
    if (length < width)
        out.append(width - length, '0');
    out.append(digits, length);
}

} // namespace

std::string formatDate(StoredDate date, YearDigits digits, char separator) {
    if (date.empty())
        return {};
    // Every row of a list with a date column formats one, so the digits are written directly.
    std::string out;
    out.reserve(12);
    appendPadded(out, date.day, 2);
    out += separator;
    appendPadded(out, date.month, 2);
    out += separator;
    if (digits == YearDigits::Two)
        appendPadded(out, date.year % 100u, 2);
    else
        appendPadded(out, date.year, 4);
    return out;
}

int expandTwoDigitYear(int year) {
    return year <= 68 ? 2000 + year : 1900 + year;
}

Result<StoredDate> parseDate(std::string_view text, std::string_view shown) {
    std::size_t const first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return StoredDate{};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    auto const parts = dateParts(text);
    std::optional<int> day, month, year;
    // Widths are checked on the text because the numbers lose them: "26" becomes 2026, but "0026"
    // stays year 26 and is refused as too early.
    if (parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 &&
        (parts[2].size() == 2 || parts[2].size() == 4)) {
        day = toInt(parts[0]);
        month = toInt(parts[1]);
        year = toInt(parts[2]);
    }
    if (day && month && year) {
        int const fullYear = parts[2].size() == 2 ? expandTwoDigitYear(*year) : *year;
        if (isValidDate(*day, *month, fullYear))
            return StoredDate{static_cast<std::uint8_t>(*day), static_cast<std::uint8_t>(*month),
                              static_cast<std::uint16_t>(fullYear)};
    }
    return makeError(ErrorCategory::InvalidValue, "\"" + std::string(shown) + "\" no es una fecha válida.");
}

} // namespace platform
