/*
 * Feeds short CSV texts to the reader and checks the fields, the line each record starts on and
 * the error text. One helper drains the reader into a plain result, which the tests compare part
 * by part with written-out expectations.
 */
#include "libs/tarv/CsvReader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
    Records records;
    std::vector<std::size_t> lines; // where each record starts
    std::string error;
};

Read readAll(const std::string& text) {
    std::istringstream in(text);
    TARV::CsvReader reader(in);
    Read read;
    std::vector<std::string> fields;
    // The bound makes a reader that does not reach its end fail the comparison instead of hanging
    // the test.
    for (int guard = 0; guard < 100; ++guard) {
        auto next = reader.next(fields);
        // An error ends the reading but keeps the records before it; a false value is the end of
        // the input, and a true one means that fields holds a record.
        if (!next) {
            read.error = next.error().text;
            break;
        }
        if (!next.value())
            break;
        read.records.push_back(fields);
        read.lines.push_back(reader.line());
    }
    return read;
}

TEST(CsvReader, SplitsFieldsAndRecordsAsQuotedAndUnquotedTextSays) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        {"plain, LF and CRLF", "a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"no end of line at the end", "a,b", {{"a", "b"}}, {1}},
        {"empty fields", ",a,\n", {{"", "a", ""}}, {1}},
        {"blank lines skipped, lines still counted", "\n\r\na\n\nb\n", {{"a"}, {"b"}}, {3, 5}},
        {"a quoted empty field is a record", "\"\"\n", {{""}}, {1}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {1}},
        {"comma and line break inside quotes", "\"a,b\nc\",d\ne\n", {{"a,b\nc", "d"}, {"e"}}, {1, 3}},
        {"text around a quoted part joins it", "x\"a,b\"y,z\n", {{"xa,by", "z"}}, {1}},
        {"a lone CR is kept", "a\rb\n", {{"a\rb"}}, {1}},
        {"byte order mark skipped",
         "\xEF\xBB\xBF"
         "a\n",
         {{"a"}},
         {1}},
        {"not a byte order mark: kept",
         "\xEF"
         "a\n",
         {{"\xEF"
           "a"}},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read read = readAll(c.text);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.lines, c.lines);
    }
}

TEST(CsvReader, AnUnterminatedQuoteNamesTheLineItOpensOn) {
    Read read = readAll("a\nb\n\"c,\nd\n");
    EXPECT_EQ(read.records, (Records{{"a"}, {"b"}}));
    EXPECT_EQ(read.error, "Línea 3: falta la comilla que cierra un campo");
}

} // namespace
