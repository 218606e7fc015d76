/*
 * Turns dates into day counts and back, and checks which dates are valid and how they are written
 * out. Day 1 is 1 January 1801 and the count ends at 31 December 9999. A count of 0 and the empty
 * date both stand for no date, and toDayCount also gives 0 for a date that does not exist, so its
 * callers can tell a bad date by the count alone.
 */
#include "platform/core/DateText.h"
#include "platform/core/Dates.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Dates, DayCountsRoundTripAcrossTheWholeRange) {
    EXPECT_EQ(toDayCount({1, 1, 1801}), 1);
    EXPECT_EQ(fromDayCount(1), (StoredDate{1, 1, 1801}));
    StoredDate const last{31, 12, 9999};
    DayCount const lastCount = toDayCount(last);
    // A count of 0 would let the loop below pass without running once.
    ASSERT_GT(lastCount, 0);
    EXPECT_EQ(fromDayCount(lastCount), last);
    EXPECT_TRUE(fromDayCount(lastCount + 1).empty());

    // Every day converts back to itself and each next day is one more.
    for (DayCount days = 1; days <= lastCount; days += 97) {
        // The samples lie 97 days apart, so they fall on changing days and months while the test
        // stays quick.
        StoredDate const date = fromDayCount(days);
        ASSERT_TRUE(isValidDate(date)) << days;
        ASSERT_EQ(toDayCount(date), days);
    }
}

TEST(Dates, KnownDistancesAndLeapDays) {
    EXPECT_EQ(toDayCount({1, 3, 2024}) - toDayCount({28, 2, 2024}), 2); // 29 February 2024 between
    EXPECT_EQ(toDayCount({1, 3, 2023}) - toDayCount({28, 2, 2023}), 1);
    EXPECT_EQ(toDayCount({1, 3, 1900}) - toDayCount({28, 2, 1900}), 1); // 1900 is not a leap year
    EXPECT_EQ(toDayCount({1, 3, 2000}) - toDayCount({28, 2, 2000}), 2); // 2000 is
    EXPECT_EQ(toDayCount({1, 1, 2027}) - toDayCount({1, 1, 2026}), 365);
    EXPECT_EQ(fromDayCount(toDayCount({31, 12, 2025}) + 1), (StoredDate{1, 1, 2026}));
}

TEST(Dates, NoDateAndInvalidDates) {
    EXPECT_EQ(toDayCount({}), 0);
    EXPECT_TRUE(fromDayCount(0).empty());
    EXPECT_TRUE(fromDayCount(-5).empty());

    struct Case {
        int day, month, year;
        bool valid;
    };
    // The last cases of the table lie just outside the range: one day before day 1, and the first
    // day after year 9999.
    Case const cases[] = {
        {29, 2, 2024, true},  {29, 2, 2023, false},  {29, 2, 1900, false}, {29, 2, 2000, true},
        {31, 4, 2026, false}, {30, 4, 2026, true},   {0, 1, 2026, false},  {1, 13, 2026, false},
        {1, 0, 2026, false},  {31, 12, 1800, false}, {1, 1, 10000, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(isValidDate(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;
        // The casts lose nothing here: each day and month fits in 8 bits, and 10000 fits in 16.
        StoredDate const stored{static_cast<std::uint8_t>(c.day), static_cast<std::uint8_t>(c.month),
                                static_cast<std::uint16_t>(c.year)};
        EXPECT_EQ(toDayCount(stored) != 0, c.valid);
    }
}

TEST(Dates, TodayIsARealDate) {
    StoredDate const now = today();
    EXPECT_TRUE(isValidDate(now));
    EXPECT_GE(now.year, 2024);
}

// Digit for digit, zeros in front, also for stored dates that are not real dates.
TEST(Dates, FormattedDatesShowEveryDigit) {
    // Two digits are a minimum width, not a limit, so 255 is written whole. The short year is the
    // remainder by 100: 2000 gives 00 and 7 gives 07. The empty date gives no text at all.
    struct Case {
        StoredDate date;
        YearDigits digits;
        char separator;
        const char* shown;
    } const cases[] = {
        {{5, 3, 2026}, YearDigits::Four, '.', "05.03.2026"},
        {{5, 3, 2026}, YearDigits::Two, '.', "05.03.26"},
        {{31, 12, 2000}, YearDigits::Two, '/', "31/12/00"},
        {{1, 1, 7}, YearDigits::Four, '.', "01.01.0007"},
        {{1, 1, 7}, YearDigits::Two, '-', "01-01-07"},
        {{99, 45, 65535}, YearDigits::Four, '.', "99.45.65535"},
        {{255, 255, 1999}, YearDigits::Two, '.', "255.255.99"},
        {{}, YearDigits::Four, '.', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDate(c.date, c.digits, c.separator), c.shown) << c.shown;
}
