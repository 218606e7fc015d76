#include "host/session/MessageText.h"
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using host::session::MessageText;
using nlohmann::json;

std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Stands for the rows of a list with a fixed text, naming which member it was asked for.
class FixedRows final : public MessageText::RowsWriter {
public:
    void write(std::uint64_t which, std::string& out) const override {
        out += "[" + std::to_string(which) + ",[\"x\"]]";
    }
};

// A browser reads the messages with a JSON parser, but tests and tools compare their text: the
// writer must give the library's bytes for every value a message holds.
TEST(MessageText, WritesEveryValueAsTheLibraryDumpsIt) {
    struct Case {
        const char* name;
        json value;
    } const cases[] = {
        {"an empty object and array", json{{"a", json::object()}, {"b", json::array()}}},
        {"whole numbers", json::array({0, -1, 42, INT64_MIN, INT64_MAX, UINT64_MAX})},
        {"reals", json::array({0.1, -2.5, 1e300, 3.0, -0.0})},
        {"true, false and null", json::array({true, false, nullptr})},
        {"texts that need escaping",
         json::array({"\"q\"", "a\\b", "\t\n\r\b\f", std::string("\x00\x01\x1f", 3), "\x7f"})},
        {"UTF-8 texts and keys", json{{"año", "Ñu €"}, {"z", "ÿ"}}},
        {"members in the library's order",
         json{
             {"type", "update"}, {"id", 7}, {"controls", json::array({json{{"number", 3}, {"text", "x"}}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        MessageText::append(text, c.value, FixedRows());
        EXPECT_EQ(text, dumped(c.value));
    }
}

TEST(MessageText, ABinaryValueIsReplacedByTheRowsItStandsFor) {
    json const message = {{"controls", json::array({json{{"number", 3}, {"rows", json::binary({}, 5)}}})},
                          {"type", "update"}};
    std::string text;
    MessageText::append(text, message, FixedRows());
    EXPECT_EQ(text, R"({"controls":[{"number":3,"rows":[5,["x"]]}],"type":"update"})");
}

// Every byte of Windows-1252, the undefined ones as the C1 controls they stand for, in one pass.
TEST(MessageText, AWindows1252TextIsWrittenAsTheLibraryWritesItsUtf8) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    for (std::string const& cp1252 : {std::string(), std::string("A1 plain"), every, every.substr(0x7f)}) {
        std::string text;
        MessageText::appendString(text, cp1252);
        EXPECT_EQ(text, dumped(json(platform::cp1252ToUtf8(cp1252))));
    }
}

} // namespace
