/*
 * Sends CSV text through import and export against the test's database and compares the result
 * with literal text, error messages and the stored records. The helpers wrap the streams, so that
 * a test deals in strings. Where a test reads a record directly, it puts the key into the shared
 * record buffer, fetches, and finds the other fields in the same buffer. The demo data is checked
 * the same way, and also through a view that joins links to machines and policies.
 */
#include "TarvTest.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/CsvExport.h"
#include "libs/tarv/CsvImport.h"
#include "libs/tarv/DemoData.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using platform::ErrorCategory;
using platform::Level;
using tarvtest::setText;
using ::testing::HasSubstr;

class Csv : public tarvtest::TarvTest {
protected:
    // A failed export is recorded without stopping the test, because a function that returns a
    // value cannot use ASSERT; the text written so far is returned.
    static std::string exported(TARV::TableId table) {
        std::ostringstream out;
        auto written = TARV::exportCsv(table, out);
        EXPECT_TRUE(written.ok()) << written.error().text;
        return out.str();
    }
    // The result is passed on unchecked, since some tests expect the import to fail.
    static platform::Result<std::size_t> import(TARV::TableId table, const std::string& text) {
        std::istringstream in(text);
        return TARV::importCsv(table, in);
    }
};

// Fields in any order, quoting, accents and CRLF come in; the export writes them back in key order
// in the same form, so exporting and importing again changes nothing.
TEST_P(Csv, ImportThenExportKeepsEveryValue) {
    // The header has lower-case names in another order than the export, after a byte order mark.
    // The blank line is no row, so three links are counted.
    const std::string input = "\xEF\xBB\xBF"
                              "valor,nro_maquina,nro_poliza\r\n"
                              "1500000.5,EQ-2,P-1\r\n"
                              "\r\n"
                              "0.25,EQ-1,\"P,2\"\r\n"
                              "120000000,EQ-3,P-1\r\n";
    // The links go in before the policies they name, and "P,2" is not added at all, so an import
    // of links must not demand an existing policy.
    auto links = import(TARV::TableId::PMQ, input);
    ASSERT_TRUE(links.ok()) << links.error().text;
    EXPECT_EQ(links.value(), 3u);

    // CIA_SEGUROS is missing from this header and F_VENCE is empty for P-2; both come out as empty
    // fields. The rows are in reverse, so the export has to sort them.
    auto policies = import(TARV::TableId::POL, "NRO_POLIZA,F_INICIO,F_VENCE,CORREDOR,TIPO_POLIZA\n"
                                               "P-2,2026-01-31,,\"Año \"\"Ñu\"\"\nlínea 2\",TRDM\n"
                                               "P-1,2025-12-01,2026-12-01,860524654,RCEX\n");
    ASSERT_TRUE(policies.ok()) << policies.error().text;

    const std::string polCsv = exported(TARV::TableId::POL);
    EXPECT_EQ(polCsv, "NRO_POLIZA,F_INICIO,F_VENCE,CORREDOR,CIA_SEGUROS,TIPO_POLIZA\n"
                      "P-1,2025-12-01,2026-12-01,860524654,,RCEX\n"
                      "P-2,2026-01-31,,\"Año \"\"Ñu\"\"\nlínea 2\",,TRDM\n");
    EXPECT_EQ(exported(TARV::TableId::PMQ), "NRO_MAQUINA,NRO_POLIZA,VALOR\n"
                                            "EQ-1,\"P,2\",0.25\n"
                                            "EQ-2,P-1,1500000.5\n"
                                            "EQ-3,P-1,120000000\n");

    // Reading the record itself shows a mistake that import and export would make alike and so
    // hide from the comparison of texts.
    setText(POL.NRO_POLIZA, "P-2");
    ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
    // Copied out first: the packed record's fields are not aligned for a reference.
    const platform::StoredDate started = POL.F_INICIO;
    const platform::StoredDate expires = POL.F_VENCE;
    EXPECT_EQ(started, (platform::StoredDate{31, 1, 2026}));
    EXPECT_TRUE(expires.empty());
    EXPECT_EQ(tarvtest::utf8(POL.CORREDOR), "Año \"Ñu\"\nlínea 2");
}

// A bad row names its line and field, and nothing of the file is written, not even the good rows
// before it.
TEST_P(Csv, BadRowIsReportedAndNothingImported) {
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> expected; // parts of the message
        ErrorCategory category;
    };
    const std::string header = "NRO_POLIZA,F_VENCE,TIPO_POLIZA\n";
    const std::string good = "P-1,2026-01-01,TRDM\nP-2,2026-02-01,RCEX\n";
    // Some cases are bad in one detail only: TRDMX has five characters for a field of four, and
    // the number with the euro sign fails because of the snowman after it, which Windows-1252
    // lacks. The text with the NUL is given its length, 22, because it would otherwise end at the
    // NUL. The duplicate key repeats a row of the same file, as the table is empty.
    const std::vector<Case> cases{
        {"unknown field", "NRO_POLIZA,PRIMA\nP-1,10\n", {"Línea 1", "PRIMA"}, ErrorCategory::InvalidValue},
        {"field twice",
         "NRO_POLIZA,nro_poliza\nP-1,P-1\n",
         {"Línea 1", "NRO_POLIZA"},
         ErrorCategory::InvalidValue},
        {"bad date",
         header + good + "P-3,2026-02-30,TRDM\n",
         {"Línea 4", "F_VENCE", "2026-02-30"},
         ErrorCategory::InvalidValue},
        {"date not ISO",
         header + good + "P-3,01.02.2026,TRDM\n",
         {"Línea 4", "F_VENCE"},
         ErrorCategory::InvalidValue},
        {"text too long",
         header + good + "P-3,2026-01-01,TRDMX\n",
         {"Línea 4", "TIPO_POLIZA", "4"},
         ErrorCategory::InvalidValue},
        {"not Windows-1252",
         header + good + "P-\xE2\x82\xAC\xE2\x98\x83,2026-01-01,TRDM\n",
         {"Línea 4", "NRO_POLIZA"},
         ErrorCategory::InvalidValue},
        {"NUL in a field",
         header + good + std::string("P-3\0X,2026-01-01,TRDM\n", 22),
         {"Línea 4", "NRO_POLIZA", "U+0000"},
         ErrorCategory::InvalidValue},
        {"control character",
         header + good + "P-3,2026-01-01,TR\x1b\n",
         {"Línea 4", "U+001B"},
         ErrorCategory::InvalidValue},
        {"short row", header + good + "P-3,2026-01-01\n", {"Línea 4"}, ErrorCategory::InvalidValue},
        {"duplicate key", header + good + "P-1,2027-01-01,SUST\n", {"Línea 4"}, ErrorCategory::DuplicateKey},
        {"open quote", header + good + "\"P-3,2026-01-01,TRDM\n", {"Línea 4"}, ErrorCategory::InvalidValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto imported = import(TARV::TableId::POL, c.csv);
        // error() is read below, so a successful import has to stop the test here.
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(imported.error().category, c.category);
        for (const std::string& part : c.expected)
            EXPECT_THAT(imported.error().text, HasSubstr(part));
        // Only the header may be left. The next case depends on this too: rows P-1 and P-2 left
        // behind would make its own good rows duplicates.
        EXPECT_EQ(exported(TARV::TableId::POL),
                  "NRO_POLIZA,F_INICIO,F_VENCE,CORREDOR,CIA_SEGUROS,TIPO_POLIZA\n");
    }

    // Unquoted, 1.000,50 splits at its comma into a fourth field under three headings. Quoted, 1,5
    // stays one field and fails as a number, so that message names VALOR.
    auto number = import(TARV::TableId::PMQ, "NRO_MAQUINA,NRO_POLIZA,VALOR\nEQ-1,P-1,1.000,50\n");
    ASSERT_FALSE(number.ok());
    auto comma = import(TARV::TableId::PMQ, "NRO_MAQUINA,NRO_POLIZA,VALOR\nEQ-1,P-1,\"1,5\"\n");
    ASSERT_FALSE(comma.ok());
    EXPECT_THAT(comma.error().text, HasSubstr("VALOR"));
}

TEST_P(Csv, DemoFillsAnEmptyDatabaseOnce) {
    auto filled = TARV::fillDemoData();
    ASSERT_TRUE(filled.ok()) << filled.error().text;

    const std::string policies = exported(TARV::TableId::POL);
    // Counting line ends counts rows only while no field holds a line break.
    EXPECT_EQ(std::count(policies.begin(), policies.end(), '\n'), 21); // header and 20 policies
    EXPECT_THAT(policies, HasSubstr("\nPOL-2025-01,"));

    // Every table has something, and the links include ones the lists show with blank columns.
    for (const TARV::TableEntry& entry : TARV::tables()) {
        const std::string csv = exported(entry.id);
        EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 1) << entry.definition->prefix;
    }
    // The view starts from the links and looks up each one's machine and policy. Column 0 is the
    // number from the machine's own record and column 1 that from the policy's, so a null means
    // that the link names one that is not on file.
    platform::data::ViewManager links(Access::PMQ);
    const std::size_t maq = links.addJoin(Access::MAQ, Keys::MAQ::MAQLLAVE, {Fields::PMQ::NRO_MAQUINA});
    const std::size_t pol = links.addJoin(Access::POL, Keys::POL::POLLLAVE, {Fields::PMQ::NRO_POLIZA});
    (void)links.addField(maq, Fields::MAQ::NRO_MAQUINA);
    (void)links.addField(pol, Fields::POL::NRO_POLIZA);
    links.setOrder(Keys::PMQ::PMQLLAVE);
    ASSERT_EQ(links.open(), Level::Benign);
    ASSERT_TRUE(links.firstPage(200).ok());
    std::size_t missingMachine = 0;
    std::size_t missingPolicy = 0;
    std::size_t longNumber = 0;
    for (std::size_t row = 0; row < links.page().size(); ++row) {
        // Each comparison adds 0 or 1, which makes these sums counts of rows.
        missingMachine += links.page().isNull(row, 0);
        missingPolicy += links.page().isNull(row, 1);
        // The first 12 characters are EXC-CAT336-0, which is all the link can hold, while this
        // column shows the machine's full number. An exact match of the two would leave it null.
        longNumber += links.page().text(row, 0) == "EXC-CAT336-0001";
    }
    EXPECT_GE(missingMachine, 1u);
    EXPECT_GE(missingPolicy, 1u);
    EXPECT_EQ(longNumber, 1u) << "the link that keeps 12 of its 15 characters finds its machine";

    // A machine number too long for a link, and an entry text longer than a list shows.
    setText(MAQ.NRO_MAQUINA, "EXC-CAT336-0001");
    EXPECT_EQ(Access::MAQ->fetch(Keys::MAQ::MAQLLAVE), Level::Benign);
    // PINLLAVE1 has two components, so both are set before the fetch.
    setText(PIN.NRO_POLIZA, "POL-2025-01");
    setText(PIN.INDICE, "A001");
    ASSERT_EQ(Access::PIN->fetch(Keys::PIN::PINLLAVE1), Level::Benign);
    EXPECT_GT(std::string(PIN.TEXTO).size(), 255u);

    // A second fill must be refused without touching what is there, so the policies are compared
    // with the first export as a whole.
    auto again = TARV::fillDemoData();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().category, ErrorCategory::Denied);
    EXPECT_EQ(exported(TARV::TableId::POL), policies);
}

ZEMO_ENGINES(Csv);

} // namespace
