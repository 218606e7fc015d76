#include "platform/core/Cp1252.h"
#include "platform/services/FuzzyClass.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(FuzzyClass, ScoresFollowTheOptions) {
    struct Case {
        int ignoreCase;
        int wholeWords;
        char const* query; // UTF-8 here, matched as Windows-1252
        char const* text;
        int score;
    };
    Case const cases[] = {
        // As the module sets it up: any case, anywhere in the text.
        {1, 0, "poliza", "Polizas de Seguros", 100},
        {1, 0, "polisa", "Polizas de Seguros", 83}, // one typing mistake in six letters
        {1, 0, "seguros", "Polizas de Seguros", 100},
        {1, 0, "COMPAÑÍA", "compañía de seguros", 100},
        {1, 0, "qwk", "Polizas", 0},
        {1, 0, "xyz", "Polizas", 33}, // only the "z" is there
        {1, 0, "", "Polizas", 100},
        {1, 0, "abc", "", 0},
        // Case counts.
        {0, 0, "poliza", "Polizas de Seguros", 83},
        {0, 0, "Poliza", "Polizas de Seguros", 100},
        {0, 0, "COMPAÑÍA", "compañía", 0},
        // Whole words only: a part of a word is no longer a full match.
        {1, 1, "pol", "Poliza de Seguros", 50},
        {1, 1, "seguros poliza", "Poliza de Seguros", 100},
        {1, 1, "seguro", "Poliza de Seguros", 86},
        {1, 1, "poliza xyz", "Poliza de Seguros", 59}, // (100 + 17) / 2: "xyz" is five edits from "POLIZA"
        {1, 1, "", "Poliza", 100},
        {1, 1, "poliza", "", 0},
    };
    for (auto const& c : cases) {
        FuzzyClass fuzzy;
        fuzzy.Init(c.ignoreCase, c.wholeWords);
        std::string const query = utf8ToCp1252(c.query).value();
        std::string const text = utf8ToCp1252(c.text).value();
        EXPECT_EQ(fuzzy.match(query, text), c.score)
            << c.ignoreCase << c.wholeWords << " \"" << c.query << "\" in \"" << c.text << "\"";
    }
}
