/*
 * Converts between calendar dates and day counts, and checks dates against the calendar. Both
 * conversions go through a civil day number whose years start in March and repeat in eras of 400
 * years, or 146097 days; `epoch` shifts that number to the framework's own count. Dates and counts
 * outside the valid range are turned away before the arithmetic, so it sees only real dates.
 */
#include "platform/core/Dates.h"

#include <ctime>

namespace platform {

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar; counting from March puts the leap
// day at the end of the cycle, so the arithmetic needs no special case for it.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February belong to the year that began the March before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down; year -1
    // falls in era -1, as its year 399.
    std::int64_t const era = (year >= 0 ? year : year - 399) / 400;
    auto const yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    unsigned const dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned const dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra);
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t days) {
    std::int64_t const era = (days >= 0 ? days : days - 146096) / 146097;
    auto const dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 is exact. The era's last day,
    // 146096, gives 145999 / 365 = 399, not 400.
    unsigned const yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula in daysFromCivil: day 30 gives month 0 (31 March), day 31 gives
    // month 1 (1 April).
    unsigned const shiftedMonth = (5 * dayOfYear + 2) / 153;
    unsigned const day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    unsigned const month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    std::int64_t const year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The civil day number that day count 0 stands for (31 December 1800).
std::int64_t const epoch = daysFromCivil(firstDateYear, 1, 1) - 1;
DayCount const lastDayCount = static_cast<DayCount>(daysFromCivil(lastDateYear, 12, 31) - epoch);

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidDate(int day, int month, int year) {
    if (year < firstDateYear || year > lastDateYear)
        return false;
    // A month out of range has 0 days, so no day passes.
    return day >= 1 && day <= daysInMonth(month, year);
}

bool isValidDate(StoredDate date) {
    return isValidDate(date.day, date.month, date.year);
}

DayCount toDayCount(StoredDate date) {
    if (!isValidDate(date))
        return 0;
    return static_cast<DayCount>(daysFromCivil(date.year, date.month, date.day) - epoch);
}

StoredDate fromDayCount(DayCount days) {
    if (days < 1 || days > lastDayCount)
        return {};
    Civil const civil = civilFromDays(epoch + days);
    return StoredDate{static_cast<std::uint8_t>(civil.day), static_cast<std::uint8_t>(civil.month),
                      static_cast<std::uint16_t>(civil.year)};
}

StoredDate today() {
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts months from 0 and years from 1900: March 2026 arrives as 2 and 126.
    return StoredDate{static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_mon + 1),
                      static_cast<std::uint16_t>(local.tm_year + 1900)};
}

} // namespace platform
