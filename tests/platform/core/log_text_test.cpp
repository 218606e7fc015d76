#include "platform/core/LogText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LogText, ControlsBackslashesAndBrokenUtf8AreEscaped) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"ana maría", "ana maría"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31mrojo", "\\x1b[31mrojo"},
        {"a\x7f", "a\\x7f"},
        {"\\n", "\\\\n"},                                 // a typed backslash cannot pass for an escape
        {"\xc2\x85", "\\xc2\\x85"},                       // U+0085, a C1 line break
        {"\xc2\xa0\xe2\x82\xac", "\xc2\xa0\xe2\x82\xac"}, // no-break space and euro sign stay
        {"\xff\xc3", "\\xff\\xc3"},                       // not UTF-8, and a sequence cut short
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},              // a surrogate
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::printable(c.text), c.logged) << c.logged;
}

} // namespace
