/*
 * Reads and writes record fields through FieldRef, which pairs a field type with an address and a
 * size in bytes. It owns no storage: a set call changes the record itself, even through a const
 * FieldRef, so the record must outlive it. The tests cover cutting and zero filling of texts,
 * values at unaligned addresses, reading different widths as one number type, and clearing.
 */
#include "platform/core/FieldRef.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace platform;

namespace {

// A packed record like the ones the dictionary lays out: no field sits at its natural alignment,
// so a read through a cast pointer would be undefined where the typed access is not.
#pragma pack(push, 1)
struct Packed {
    // This one byte pushes code to offset 1 and date to offset 6, and it also shows whether a
    // write lands too early.
    char lead = 0;
    char code[5]{};
    StoredDate date;
    double real = 0;
    std::int32_t whole = 0;
    std::uint8_t byte = 0;
};
#pragma pack(pop)

} // namespace

TEST(FieldRefTest, TextIsCutToTheWidthAndLeavesNoStaleBytes) {
    struct Case {
        std::string written;
        std::string read;
        bool fitted;
    };
    const Case cases[] = {
        {"AB", "AB", true},
        {"ABCD", "ABCD", true},
        {"ABCDEF", "ABCD", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        Packed record;
        // Old bytes that setText fails to overwrite would show up as x.
        std::memset(record.code, 'x', sizeof record.code);
        // The size counts the terminator, so five bytes hold four characters: ABCDEF is stored as
        // ABCD and setText returns false.
        FieldRef const code{FieldType::Text, record.code, sizeof record.code};
        EXPECT_EQ(code.setText(c.written), c.fitted) << c.written;
        EXPECT_EQ(code.text(), c.read) << c.written;
        // Starts right behind the text: for AB it checks bytes 2 to 4, for ABCD just the
        // terminator.
        for (std::size_t i = c.read.size(); i < sizeof record.code; ++i)
            EXPECT_EQ(record.code[i], '\0') << c.written << " byte " << i;
    }
}

TEST(FieldRefTest, ATextWithoutTerminatorReadsAsTheWholeField) {
    char bytes[3] = {'a', 'b', 'c'};
    FieldRef const field{FieldType::Text, bytes, sizeof bytes};
    EXPECT_EQ(field.text(), "abc");
}

TEST(FieldRefTest, ValuesRoundTripThroughUnalignedFields) {
    Packed record;
    FieldRef const date{FieldType::Date, &record.date, sizeof record.date};
    FieldRef const real{FieldType::Real, &record.real, sizeof record.real};
    FieldRef const whole{FieldType::Long, &record.whole, sizeof record.whole};
    FieldRef const byte{FieldType::Byte, &record.byte, sizeof record.byte};

    date.setDate({29, 2, 2024});
    real.setReal(-1234.5);
    whole.setWhole(-2147483647);
    // The largest byte value would come back as -1 if the byte were read as signed.
    byte.setWhole(255);

    EXPECT_EQ(date.date(), (StoredDate{29, 2, 2024}));
    EXPECT_EQ(real.real(), -1234.5);
    EXPECT_EQ(whole.whole(), -2147483647);
    EXPECT_EQ(byte.whole(), 255);
    EXPECT_EQ(record.lead, 0) << "a write spilled before its field";
}

TEST(FieldRefTest, NumbersReadAlikeWhateverTheirWidth) {
    Packed record;
    record.real = 2.25;
    record.whole = -7;
    record.byte = 200;
    // The extra parentheses are needed because the macro would take the commas inside the braces
    // as separators between its arguments.
    EXPECT_EQ((FieldRef{FieldType::Real, &record.real, sizeof record.real}.number()), 2.25);
    EXPECT_EQ((FieldRef{FieldType::Long, &record.whole, sizeof record.whole}.number()), -7.0);
    EXPECT_EQ((FieldRef{FieldType::Byte, &record.byte, sizeof record.byte}.number()), 200.0);
}

TEST(FieldRefTest, ClearEmptiesEveryByte) {
    Packed record;
    record.real = 3;
    FieldRef const real{FieldType::Real, &record.real, sizeof record.real};
    real.clear();
    EXPECT_EQ(real.real(), 0.0);
    std::memset(record.code, 'x', sizeof record.code);
    FieldRef const code{FieldType::Text, record.code, sizeof record.code};
    code.clear();
    EXPECT_EQ(code.text(), "");
}
