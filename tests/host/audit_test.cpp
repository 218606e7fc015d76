// `zemo audit`: the record of changes as a spreadsheet reads it, its filters, and pruning that asks
// first.
#include "HostTest.h"
#include "tests/support/PythonCsv.h"

#include <fstream>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace {

using hosttest::Ran;
using hosttest::runZemo;
using ::testing::HasSubstr;
using Rows = std::vector<std::vector<std::string>>;

// Starts each test with one policy and one PIN record imported, which the trail shows as two
// entries: six lines for the fields of the first and three for the second.
class Audit : public hosttest::HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as it creates the folder these files go in.
        HostTest::SetUp();
        // The values hold what a CSV must quote or keep: a semicolon, doubled quotes, a comma,
        // characters beyond ASCII, and in the second file a line break.
        write("pol.csv", "NRO_POLIZA,CORREDOR,CIA_SEGUROS,F_VENCE\n"
                         "\"Pó;1\",\"Ñandú \"\"el\"\" €\",\"a,b\",2026-03-05\n");
        write("pin.csv", "NRO_POLIZA,INDICE,TEXTO\n\"Pó;1\",A1,\"línea 1\nlínea 2\"\n");
        ASSERT_EQ(runZemo("import " + data("d") + " POL '" + (root / "pol.csv").string() + "'").status, 0);
        ASSERT_EQ(runZemo("import " + data("d") + " PIN '" + (root / "pin.csv").string() + "'").status, 0);
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root / name, std::ios::binary) << text;
    }

    Ran audit(const std::string& options) const { return runZemo("audit " + data("d") + " " + options); }

    // The trail printed with these options, read back by Python; fails the test when it cannot be.
    Rows trail(const std::string& options) const {
        Ran const ran = audit(options);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the rows are returned anyway.
        EXPECT_EQ(ran.status, 0) << ran.err;
        auto const csv = test_support::readCsvWithPython(ran.out);
        EXPECT_TRUE(csv.read) << csv.error;
        EXPECT_TRUE(csv.byteOrderMark);
        return csv.rows;
    }
};

const std::vector<std::string> header{"entrada", "fecha_utc", "tabla", "clave",  "operacion",
                                      "usuario", "campo",     "antes", "despues"};

TEST_F(Audit, TheTrailReadsBackInASpreadsheetWithEveryCharacterAndLineBreak) {
    Rows const rows = trail("--table POL");
    ASSERT_EQ(rows.size(), 7u) << "the header and the six fields of the new policy";
    EXPECT_EQ(rows[0], header);
    std::vector<std::string> fields;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), header.size());
        EXPECT_EQ(rows[i][2], "POL");
        EXPECT_EQ(rows[i][3], "Pó;1");
        EXPECT_EQ(rows[i][4], "alta");
        EXPECT_EQ(rows[i][7], "");
        fields.push_back(rows[i][6] + "=" + rows[i][8]);
    }
    // F_INICIO and TIPO_POLIZA were not in the imported file and still have a line, with nothing
    // after the equals sign. The date imported as 2026-03-05 is written 05.03.2026.
    EXPECT_EQ(fields,
              (std::vector<std::string>{"NRO_POLIZA=Pó;1", "F_INICIO=", "F_VENCE=05.03.2026",
                                        "CORREDOR=Ñandú \"el\" €", "CIA_SEGUROS=a,b", "TIPO_POLIZA="}));

    Rows const entries = trail("--table PIN --since 2000-01-01");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1][3], "Pó;1 / A1");
    EXPECT_EQ(entries[3][6], "TEXTO");
    EXPECT_EQ(entries[3][8], "línea 1\nlínea 2");
}

TEST_F(Audit, FiltersKeepOnlyWhatTheyName) {
    // Without a filter there are 10 lines: the header, 6 for the policy and 3 for the PIN record.
    // A filter that matches nothing leaves the header alone, 1 line.
    struct Case {
        const char* options;
        std::size_t lines; // header included
    } const cases[] = {
        {"", 10},
        {"--table PIN", 4},
        {"--user nadie", 1},
        {"--since 9999-01-01", 1},
        {"--before 2000-01-01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(trail(c.options).size(), c.lines);
    }
}

TEST_F(Audit, BadOptionsAreRefusedInSpanish) {
    // The third case joins a month 13 to --prune, and the fourth prunes with no day at all: both
    // must stop before removing anything.
    struct Case {
        const char* options;
        const char* says;
    } const cases[] = {
        {"--table XYZ", "No existe la tabla XYZ"},
        {"--since 05.03.2026", "aaaa-mm-dd"},
        {"--before 2026-13-01 --prune", "aaaa-mm-dd"},
        {"--prune", "--before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Ran const ran = audit(c.options);
        EXPECT_NE(ran.status, 0);
        EXPECT_THAT(ran.err, HasSubstr(c.says));
    }
    EXPECT_EQ(trail("").size(), 10u) << "nothing was removed";
}

TEST_F(Audit, PruningAsksFirstAndRemovesOnlyTheEntriesBeforeTheDay) {
    write("no", "n\n");
    write("yes", "s\n");
    // The quote is left open for the caller to finish: adding no' makes the shell feed the file
    // "no", with the answer n, to standard input.
    std::string const prune = "--before 9999-12-31 --prune < '" + root.string() + "/";

    Ran const declined = audit(prune + "no'");
    EXPECT_EQ(declined.status, 1);
    // Two entries, though the trail prints nine lines for them: pruning counts changed records,
    // not their fields.
    EXPECT_THAT(declined.out, HasSubstr("Se borrarán 2 entradas"));
    EXPECT_THAT(declined.out, HasSubstr("No se borró nada"));
    EXPECT_EQ(trail("").size(), 10u);

    EXPECT_EQ(audit("--before 2000-01-01 --prune --yes").status, 0);
    EXPECT_EQ(trail("").size(), 10u) << "no entry is that old";

    Ran const accepted = audit(prune + "yes'");
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_THAT(accepted.out, HasSubstr("2 entradas borradas"));
    EXPECT_EQ(trail(""), (Rows{header}));
}

} // namespace
