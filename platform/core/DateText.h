#pragma once

#include "platform/core/Result.h"
#include "platform/core/StoredDate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Dates as the user reads and types them: day, month, year in that order.

enum class YearDigits : std::uint8_t {
    Two,  // dd.mm.yy
    Four, // dd.mm.yyyy
};

// "05.03.2026" (four digits) or "05.03.26" (two); the empty date shows as an empty text. A stored
// date that is not a real date is still shown digit for digit, so bad data stays visible.
std::string formatDate(StoredDate date, YearDigits digits, char separator = '.');

// Two-digit years 00-68 read as 2000-2068 and 69-99 as 1969-1999.
int expandTwoDigitYear(int year);

// Reads a typed date: day, month and year separated by ".", "/" or "-" ("5.3.26", "05/03/2026"), or
// six or eight digits with no separator ("050326", "05032026"); the year has two or four digits. A
// blank entry is the empty date. Anything else, and any day that does not exist, is refused with
// «"31.02.2026" no es una fecha válida.»; `shown` is the text used in that message.
Result<StoredDate> parseDate(std::string_view text, std::string_view shown);

} // namespace platform
