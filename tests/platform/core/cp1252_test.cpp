/*
 * Converts between Windows-1252 and UTF-8 in both directions and checks the results. cp1252ToUtf8
 * returns a plain string, while utf8ToCp1252 returns a result that holds either the bytes or an
 * error. The first two tests show that no byte is lost on the way out and back, the last two that
 * text with no one-byte form, or with broken UTF-8, is refused with a message.
 */
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    // The counter is an int because an unsigned char would wrap at 255 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    std::string const utf8 = cp1252ToUtf8(all);
    auto back = utf8ToCp1252(utf8);
    ASSERT_TRUE(back.ok()) << back.error().text;
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, HighBytesMapToTheirCharacters) {
    struct Case {
        unsigned char byte;
        char const* utf8;
    };
    // 0x81 and 0x9D have no printable character, so they map to the control code points of the
    // same number.
    Case const cases[] = {
        {0x80, "€"}, {0x8A, "Š"}, {0x93, "“"}, {0x99, "™"}, {0x9F, "Ÿ"},      {0xA0, "\u00A0"},
        {0xF1, "ñ"}, {0xD1, "Ñ"}, {0xE1, "á"}, {0xFF, "ÿ"}, {0x81, "\u0081"}, {0x9D, "\u009D"},
    };
    for (auto const& c : cases) {
        std::string const byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(cp1252ToUtf8(byte), c.utf8) << int{c.byte};
        auto back = utf8ToCp1252(c.utf8);
        ASSERT_TRUE(back.ok()) << c.utf8;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(cp1252ToUtf8("Compa\xF1ia 100\x80"), "Compañia 100€");
}

TEST(Cp1252, RefusesCharactersItCannotHoldNamingThem) {
    for (char const* text : {"a → b", "ok 😀", "Ω", "\u0100"}) {
        auto result = utf8ToCp1252(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error().category, ErrorCategory::InvalidValue);
        EXPECT_NE(result.error().text.find("El carácter"), std::string::npos);
    }
    // The loop above has already shown that this text is refused, so error() can be read without
    // another check.
    auto arrow = utf8ToCp1252("a → b");
    EXPECT_NE(arrow.error().text.find("\"→\" (U+2192)"), std::string::npos) << arrow.error().text;
}

TEST(Cp1252, RefusesInvalidUtf8) {
    // A lone continuation byte, a cut sequence, an overlong "/", a surrogate and a byte never used.
    for (std::string const text : {"a\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "ab\xFF"}) {
        auto result = utf8ToCp1252(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_NE(result.error().text.find("UTF-8"), std::string::npos);
    }
}
