/*
 * Copies text into fixed character arrays, reads it back, trims, pads and upper-cases it. A field
 * keeps one byte for the terminator when written, yet reading also accepts a field filled to its
 * last byte.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

TEST(FixedText, CopyIsBoundedTerminatedAndClearsOldBytes) {
    struct Record {
        char code[5];
        // Lies directly behind code, so a copy that runs too far changes these bytes.
        char guard[4];
    } record;
    std::memset(&record, 'x', sizeof record);

    EXPECT_FALSE(copyToField(record.code, "ABCDEFGH"));
    // The explicit length keeps the zero bytes in the comparison.
    EXPECT_EQ(std::string_view(record.code, 5), std::string_view("ABCD\0", 5));
    EXPECT_EQ(std::string_view(record.guard, 4), "xxxx");

    EXPECT_TRUE(copyToField(record.code, "AB"));
    EXPECT_EQ(std::string_view(record.code, 5), std::string_view("AB\0\0\0", 5));
    EXPECT_EQ(fieldText(record.code), "AB");

    EXPECT_TRUE(copyToField(record.code, "ABCD"));
    EXPECT_EQ(fieldText(record.code), "ABCD");
}

TEST(FixedText, ReadingAFieldWithoutTerminatorStopsAtItsEnd) {
    char const field[3] = {'a', 'b', 'c'};
    EXPECT_EQ(fieldText(field), "abc");
}

TEST(FixedText, ClipAndPad) {
    EXPECT_EQ(clipTrailingBlanks("POL 1   "), "POL 1");
    EXPECT_EQ(clipTrailingBlanks("    "), "");
    EXPECT_EQ(padToWidth("AB", 5), "AB   ");
    EXPECT_EQ(padToWidth("ABCDEF", 4), "ABCD");
}

TEST(FixedText, UpperCaseInWindows1252) {
    auto const upper = [](char const* utf8) { return cp1252ToUtf8(upperCp1252(utf8ToCp1252(utf8).value())); };
    EXPECT_EQ(upper("compañía ñandú"), "COMPAÑÍA ÑANDÚ");
    EXPECT_EQ(upper("œuvre šž ÿ"), "ŒUVRE ŠŽ Ÿ");
    // ß and µ have no capital in Windows-1252, and ÷ sits among the small letters but is not one.
    EXPECT_EQ(upper("straße µ ÷ 12"), "STRAßE µ ÷ 12");
}
