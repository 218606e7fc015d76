#include "platform/core/JsonDepth.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(JsonDepth, CountsBracketsOutsideTextsOnly) {
    struct Case {
        std::string text;
        std::size_t deepest;
        bool within;
    };
    const Case cases[] = {
        {R"({"a":[1,{"b":[]}]})", 4, true},
        {R"({"a":[1,{"b":[]}]})", 3, false},
        {"[[]][[]][[]]", 2, true}, // depth goes back down between siblings
        {R"({"a":"[[[[{{{{"})", 1, true},
        {R"({"a":"\"[[[["})", 1, true}, // an escaped quote does not end the text
        {R"({"a":"\\"}[[)", 1, false},  // an escaped backslash does, so these brackets count
        {"]]]][", 1, true},             // stray closers never make room for more openers
        {std::string(100000, '['), 32, false},
        {"", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::jsonNestsWithin(c.text, c.deepest), c.within) << c.text.substr(0, 40);
}

} // namespace
