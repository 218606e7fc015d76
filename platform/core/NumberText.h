#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform {

// Numbers as Spanish users read and write them: "." groups thousands and "," starts the decimals
// ("-1.234.567,50").

// The value rounded to `decimals` places, with grouping when asked. Never shows "-0".
std::string formatNumber(double value, int decimals, bool grouped = true);

// A number as typed by the user, kept as digits so that whole numbers convert exactly.
struct NumberEntry {
    bool negative = false;
    std::string integerDigits; // without grouping dots or leading zeros; "0" for zero
    std::string decimalDigits; // without trailing zeros
    double value = 0;
};

// Reads what the user typed: optional blanks around, an optional sign, the whole part either plain
// ("1234") or grouped in threes ("1.234"), and optionally "," with decimals ("1.234,50", ",5"). A
// blank entry reads as zero. Anything else (a "." that is not a thousands group, letters, two signs)
// is refused with «"abc" no es un número.»; `shown` is the text used in that message.
Result<NumberEntry> parseNumber(std::string_view text, std::string_view shown);

} // namespace platform
