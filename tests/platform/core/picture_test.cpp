/*
 * Parses pictures such as @s16, @d6. and @n18.2, shows field values with them and reads typed
 * entries back into fields. A Picture is parsed once and then works in both directions on a
 * FieldRef: format turns the stored value into text, and parseEntry checks a text and stores it
 * only when it is valid. The limits come from both sides, as the picture sets the width and
 * decimals while the field sets its range or its length.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/core/Picture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// A small record with one field of every type, as a window or list reaches it through FieldRefs.
struct Record {
    // Room for 20 characters and the terminator.
    char text[21] = {};
    // Not reached through field(): the test that needs a field shorter than its picture builds its
    // own FieldRef.
    char shortText[5] = {};
    StoredDate date{};
    double real = 0;
    std::int32_t whole = 0;
    std::uint8_t byte = 0;

    // The result points into this record, so it must not be used after the record is gone, and a
    // copy of the record needs a FieldRef of its own.
    FieldRef field(FieldType type) {
        switch (type) {
        case FieldType::Text:
            return {type, text, sizeof text};
        case FieldType::Date:
            return {type, &date, sizeof date};
        case FieldType::Real:
            return {type, &real, sizeof real};
        case FieldType::Long:
            return {type, &whole, sizeof whole};
        case FieldType::Byte:
            return {type, &byte, sizeof byte};
        }
        return {};
    }
};

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failure
// the test goes on with a default Picture.
Picture picture(char const* text) {
    auto parsed = Picture::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : Picture{};
}

} // namespace

TEST(Picture, ParsesTheSupportedForms) {
    struct Case {
        char const* text;
        PictureKind kind;
        std::size_t width;
        int decimals;
        char const* written;
    };
    // The written form is normalised: capital letters become small and a date without a separator
    // gets a dot. The width of a number counts all its characters, so @n18.2 has 18 with the
    // decimals included.
    Case const cases[] = {
        {"@s16", PictureKind::Text, 16, 0, "@s16"},    {"@S255", PictureKind::Text, 255, 0, "@s255"},
        {"@d6.", PictureKind::Date, 10, 0, "@d6."},    {"@d5.", PictureKind::Date, 8, 0, "@d5."},
        {"@d6/", PictureKind::Date, 10, 0, "@d6/"},    {"@d6", PictureKind::Date, 10, 0, "@d6."},
        {"@n15", PictureKind::Number, 15, 0, "@n15"},  {"@n18.2", PictureKind::Number, 18, 2, "@n18.2"},
        {"@N7.3", PictureKind::Number, 7, 3, "@n7.3"},
    };
    for (auto const& c : cases) {
        auto parsed = Picture::parse(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed->kind(), c.kind) << c.text;
        EXPECT_EQ(parsed->width(), c.width) << c.text;
        EXPECT_EQ(parsed->decimals(), c.decimals) << c.text;
        EXPECT_EQ(parsed->text(), c.written) << c.text;
    }
    EXPECT_EQ(picture("@d5.").yearDigits(), YearDigits::Two);
    EXPECT_EQ(picture("@d6-").separator(), '-');
}

TEST(Picture, RefusesMalformedPictures) {
    // In @n2.2 the two decimals alone use up the width and leave no room for the comma. @n15.
    // promises decimals but gives no number, and @s0 could show nothing.
    for (char const* text : {"", "@", "@s", "@s0", "s16", "@x5", "@d7.", "@d6,", "@d6..", "@n15.", "@n2.2",
                             "@n15x", "@s12a", "@n-5"}) {
        auto parsed = Picture::parse(text);
        ASSERT_FALSE(parsed.ok()) << text;
        EXPECT_NE(parsed.error().text.find("no es un formato válido"), std::string::npos);
    }
}

TEST(Picture, FormatsValuesForDisplay) {
    Record record;
    copyToField(record.text, "ABCDEFGHIJKLMNOPQRST");
    // A text too long for the picture is cut without a sign, unlike a number, which turns into #
    // characters.
    EXPECT_EQ(picture("@s12").format(record.field(FieldType::Text)), "ABCDEFGHIJKL");
    // A wider picture adds no blanks.
    EXPECT_EQ(picture("@s40").format(record.field(FieldType::Text)), "ABCDEFGHIJKLMNOPQRST");

    EXPECT_EQ(picture("@d6.").format(record.field(FieldType::Date)), "");
    record.date = {5, 3, 2026};
    EXPECT_EQ(picture("@d6.").format(record.field(FieldType::Date)), "05.03.2026");
    EXPECT_EQ(picture("@d5.").format(record.field(FieldType::Date)), "05.03.26");
    // A whole number can hold a date as its day count, and a date picture converts it back for
    // display.
    record.whole = toDayCount({31, 12, 1999});
    EXPECT_EQ(picture("@d6.").format(record.field(FieldType::Long)), "31.12.1999");

    struct Case {
        char const* picture;
        double value;
        char const* shown;
    };
    Case const numbers[] = {
        {"@n15", 0, "0"},
        {"@n15", 1234567.891, "1.234.568"},
        {"@n15", -999.5, "-1.000"},
        {"@n15", 999999999999.0, "999.999.999.999"},
        {"@n15", 1e12, "###############"},
        {"@n18.2", 1234567.891, "1.234.567,89"},
        {"@n18.2", -1234.5, "-1.234,50"},
        {"@n18.2", -0.004, "0,00"},
        {"@n18.2", 0.5, "0,50"},
        {"@n5.2", 123.456, "#####"},
        {"@n15", std::numeric_limits<double>::quiet_NaN(), "###############"},
    };
    for (auto const& c : numbers) {
        record.real = c.value;
        EXPECT_EQ(picture(c.picture).format(record.field(FieldType::Real)), c.shown)
            << c.picture << " " << c.value;
    }
    record.whole = -1234567;
    EXPECT_EQ(picture("@n15").format(record.field(FieldType::Long)), "-1.234.567");
    record.byte = 255;
    EXPECT_EQ(picture("@n3").format(record.field(FieldType::Byte)), "255");
}

TEST(Picture, EntriesRoundTripOrAreRefusedLeavingTheFieldUnchanged) {
    struct Case {
        char const* picture;
        FieldType type;
        char const* entry;      // UTF-8, converted to Windows-1252 as a control would hand it over
        char const* shownAfter; // the field shown with the same picture, when accepted
        char const* errorPart;  // part of the message, when refused
    };
    // Dates may use a dot, slash or hyphen whatever the picture shows, or eight digits with no
    // separator, and blanks around them are ignored. In numbers the comma starts the decimals and
    // a dot must stand before a group of three digits, so 1.234 is accepted and 12.5 is not. Zeros
    // after the comma do not count as extra decimals: 12,00 fits @n15, but 1,5 does not. The width
    // is checked with the dots added, so 13 digits need 17 characters.
    Case const cases[] = {
        {"@d6.", FieldType::Date, "5.3.2026", "05.03.2026", nullptr},
        {"@d6.", FieldType::Date, " 05/03/26 ", "05.03.2026", nullptr},
        {"@d6.", FieldType::Date, "29-02-2024", "29.02.2024", nullptr},
        {"@d6.", FieldType::Date, "05032026", "05.03.2026", nullptr},
        {"@d5.", FieldType::Date, "1.1.68", "01.01.68", nullptr},
        {"@d6.", FieldType::Date, "", "", nullptr},
        {"@d6.", FieldType::Long, "31.12.1999", "31.12.1999", nullptr},
        {"@d6.", FieldType::Date, "31.02.2026", nullptr, "\"31.02.2026\" no es una fecha válida."},
        {"@d6.", FieldType::Date, "29.02.2023", nullptr, "no es una fecha válida"},
        {"@d6.", FieldType::Date, "1.2.3", nullptr, "no es una fecha válida"},
        {"@d6.", FieldType::Date, "hoy", nullptr, "\"hoy\" no es una fecha válida."},
        {"@d6.", FieldType::Date, "01.13.2026", nullptr, "no es una fecha válida"},
        {"@n15", FieldType::Real, "abc", nullptr, "\"abc\" no es un número."},
        {"@n15", FieldType::Real, "1.234", "1.234", nullptr},
        {"@n15", FieldType::Real, "-12", "-12", nullptr},
        {"@n15", FieldType::Real, "999.999.999.999", "999.999.999.999", nullptr},
        {"@n15", FieldType::Real, "1234567890123", nullptr, "no cabe en este campo (15 caracteres"},
        {"@n15", FieldType::Real, "1,5", nullptr, "más decimales"},
        {"@n18.2", FieldType::Real, "1234,5", "1.234,50", nullptr},
        {"@n18.2", FieldType::Real, "1.234,50", "1.234,50", nullptr},
        {"@n18.2", FieldType::Real, "+0,5", "0,50", nullptr},
        {"@n18.2", FieldType::Real, ",75", "0,75", nullptr},
        {"@n18.2", FieldType::Real, "", "0,00", nullptr},
        {"@n18.2", FieldType::Real, "1,234", nullptr, "más decimales de los que admite este campo (2)"},
        {"@n18.2", FieldType::Real, "1.23,5", nullptr, "no es un número"},
        {"@n18.2", FieldType::Real, "12.5", nullptr, "no es un número"},
        {"@n18.2", FieldType::Real, "1,", nullptr, "no es un número"},
        {"@n18.2", FieldType::Real, "--1", nullptr, "no es un número"},
        {"@n18.2", FieldType::Real, "1 234", nullptr, "no es un número"},
        {"@n15", FieldType::Long, "12,00", "12", nullptr},
        {"@n15", FieldType::Long, "-2.147.483.648", "-2.147.483.648", nullptr},
        {"@n15", FieldType::Long, "2.147.483.648", nullptr, "fuera del rango"},
        {"@n8.2", FieldType::Long, "1,5", nullptr, "debe ser un número entero"},
        {"@n3", FieldType::Byte, "255", "255", nullptr},
        {"@n3", FieldType::Byte, "300", nullptr, "fuera del rango de este campo (0 a 255)"},
        {"@n3", FieldType::Byte, "-1", nullptr, "fuera del rango"},
        {"@s12", FieldType::Text, "Compañía 1", "Compañía 1", nullptr},
        {"@s12", FieldType::Text, "ABCDEFGHIJKL", "ABCDEFGHIJKL", nullptr},
        {"@s12", FieldType::Text, "ABCDEFGHIJKLM", nullptr,
         "tiene 13 caracteres y aquí caben 12 como máximo"},
        {"@s40", FieldType::Text, "123456789012345678901", nullptr, "caben 20 como máximo"},
        {"@n15", FieldType::Text, "12", nullptr, "no sirve para este campo"},
        {"@s4", FieldType::Real, "12", nullptr, "no sirve para este campo"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " \"" + c.entry + "\"");
        Record record;
        // Every field that field() can reach gets a value of its own first, so a refused entry
        // that cleared or changed one would be noticed.
        copyToField(record.text, "sin cambio");
        record.date = {1, 2, 2003};
        record.real = 7.25;
        record.whole = 77;
        record.byte = 7;
        Record const before = record;

        Picture const format = picture(c.picture);
        FieldRef const field = record.field(c.type);
        auto result = format.parseEntry(utf8ToCp1252(c.entry).value(), field);
        if (c.errorPart) {
            ASSERT_FALSE(result.ok());
            EXPECT_NE(result.error().text.find(c.errorPart), std::string::npos) << result.error().text;
            // Compares the whole record, so a write into a neighbouring field fails the test too.
            EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
        } else {
            ASSERT_TRUE(result.ok()) << result.error().text;
            // Showing the stored value again proves what was stored: an empty entry replaces the
            // earlier date with no date, and the earlier 7.25 with 0,00.
            EXPECT_EQ(cp1252ToUtf8(format.format(field)), c.shownAfter);
        }
    }
}

TEST(Picture, TextEntryWithAZeroByteIsRefusedNotCut) {
    Record record;
    copyToField(record.text, "sin cambio");
    FieldRef const field = record.field(FieldType::Text);
    // The length is given because the string would otherwise end at the zero byte.
    std::string const entry("Pa\0so", 5);
    // Five bytes fit both @s8 and the field, so the zero byte is the one reason left to refuse.
    auto const result = picture("@s8").parseEntry(entry, field);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().text.find("carácter nulo"), std::string::npos) << result.error().text;
    EXPECT_EQ(field.text(), "sin cambio");
}

TEST(Picture, TwoDigitYearsAndTheFieldsOwnLimit) {
    Record record;
    // Two-digit years up to 68 belong to the 2000s and those from 69 on to the 1900s, so the two
    // entries sit on either side of the change.
    ASSERT_TRUE(picture("@d5.").parseEntry("31.12.68", record.field(FieldType::Date)).ok());
    EXPECT_EQ(record.date, (StoredDate{31, 12, 2068}));
    ASSERT_TRUE(picture("@d5.").parseEntry("01.01.69", record.field(FieldType::Date)).ok());
    EXPECT_EQ(record.date, (StoredDate{1, 1, 1969}));

    // A picture wider than the field: the field's four characters are the limit.
    FieldRef const shortField{FieldType::Text, record.shortText, sizeof record.shortText};
    ASSERT_TRUE(picture("@s16").parseEntry("ABCD", shortField).ok());
    EXPECT_EQ(fieldText(record.shortText), "ABCD");
    // Five characters fit the picture's 16 but not the field, which keeps its fifth byte for the
    // terminator.
    auto refused = picture("@s16").parseEntry("ABCDE", shortField);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text.find("caben 4"), std::string::npos);
    // The text accepted before is still there after the refusal.
    EXPECT_EQ(fieldText(record.shortText), "ABCD");
}
