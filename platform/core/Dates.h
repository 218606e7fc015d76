#pragma once

#include "platform/core/StoredDate.h"

#include <cstdint>

namespace platform {

// Dates as the framework computes with them: a day count, where day 1 is 1 January 1801 and each
// following day adds one. Day count 0 and the all-zero StoredDate both mean "no date". The last
// date that can be held is 31 December 9999.
using DayCount = std::int32_t;

inline constexpr int firstDateYear = 1801;
inline constexpr int lastDateYear = 9999;

bool isLeapYear(int year);

// Days in the month (1-12) of the year; 0 for a month out of range.
int daysInMonth(int month, int year);

// Whether day, month and year name a real calendar date between 1 January 1801 and 31 December 9999.
bool isValidDate(int day, int month, int year);
bool isValidDate(StoredDate date);

// The day count of a stored date; 0 for the empty date and for one that is not a real date.
DayCount toDayCount(StoredDate date);

// The stored form of a day count; the empty date for 0 and for counts outside the valid range.
StoredDate fromDayCount(DayCount days);

// Today in the machine's local time.
StoredDate today();

} // namespace platform
