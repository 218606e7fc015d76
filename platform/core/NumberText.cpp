/*
 * Converts between doubles and Spanish number text by way of plain digit strings. The numeric work
 * is left to to_chars and from_chars, which use "." and ignore the locale; the code around them
 * adds or removes the grouping dots and the decimal comma. parseNumber() trims, takes the sign,
 * splits at the comma and checks both parts before it computes a value.
 */
#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace platform {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    std::size_t const first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits of the whole part, with or without thousands dots; empty if the dots are misplaced.
std::optional<std::string> wholeDigits(std::string_view text) {
    if (text.find('.') == std::string_view::npos)
        return std::all_of(text.begin(), text.end(), isDigit) ? std::optional<std::string>(text)
                                                              : std::nullopt;
    std::string digits;
    std::size_t pos = 0;
    bool first = true;
    // With "<=" a trailing dot brings one more, empty group, which the size test refuses: "1."
    // fails, while "1.234.567" yields "1234567".
    while (pos <= text.size()) {
        std::size_t const dot = std::min(text.find('.', pos), text.size());
        std::string_view const group = text.substr(pos, dot - pos);
        bool const sizeOk = first ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
        if (!sizeOk || !std::all_of(group.begin(), group.end(), isDigit))
            return std::nullopt;
        digits += group;
        first = false;
        pos = dot + 1;
    }
    return digits;
}

} // namespace

// The sign is kept out of the conversion and added only if a nonzero digit survives the rounding:
// -0.004 with 2 decimals gives "0,00". The result is empty when the digits do not fit the buffer.
std::string formatNumber(double value, int decimals, bool grouped) {
    char buffer[400];
    auto const [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string_view const plain(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t const point = std::min(plain.find('.'), plain.size());
    std::string_view const whole = plain.substr(0, point);

    std::string out;
    bool const isZero = std::all_of(plain.begin(), plain.end(), [](char c) { return c == '0' || c == '.'; });
    if (value < 0 && !isZero)
        out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A dot goes in where a multiple of three digits remains: 1234567 gets one before index 1
        // (6 left) and one before index 4 (3 left).
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            out += '.';
        out += whole[i];
    }
    if (point < plain.size()) {
        out += ',';
        out += plain.substr(point + 1);
    }
    return out;
}

Result<NumberEntry> parseNumber(std::string_view text, std::string_view shown) {
    auto const refused = [&] {
        return makeError(ErrorCategory::InvalidValue, "\"" + std::string(shown) + "\" no es un número.");
    };
    std::string_view rest = trimBlanks(text);
    NumberEntry entry;
    if (rest.empty()) {
        entry.integerDigits = "0";
        return entry;
    }
    // Takes one sign at most; a second one stays in the whole part and is refused there as a
    // non-digit.
    if (rest.front() == '-' || rest.front() == '+') {
        entry.negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::size_t const comma = std::min(rest.find(','), rest.size());
    std::string_view const whole = rest.substr(0, comma);
    std::string_view const fraction = comma < rest.size() ? rest.substr(comma + 1) : std::string_view{};
    // A comma needs digits behind it: "5," is refused, ",5" passes.
    if (comma < rest.size() && (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), isDigit)))
        return refused();
    // Catches a lone sign.
    if (whole.empty() && fraction.empty())
        return refused();

    auto digits = whole.empty() ? std::optional<std::string>("0") : wholeDigits(whole);
    if (!digits)
        return refused();
    std::size_t const significant = digits->find_first_not_of('0');
    entry.integerDigits = significant == std::string::npos ? "0" : digits->substr(significant);
    // With no decimals, or only zeros, find_last_not_of gives npos and adding 1 wraps to 0, which
    // leaves an empty string. "50" leaves "5".
    entry.decimalDigits = std::string(fraction.substr(0, fraction.find_last_not_of('0') + 1));

    std::string const plain =
        entry.integerDigits + "." + (entry.decimalDigits.empty() ? "0" : entry.decimalDigits);
    auto const [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), entry.value);
    // Refuses digits beyond the range of a double, which from_chars reports as an error.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(entry.value))
        return refused();
    // "-0" loses its sign here, so zero has a single form.
    if (entry.value == 0)
        entry.negative = false;
    if (entry.negative)
        entry.value = -entry.value;
    return entry;
}

} // namespace platform
