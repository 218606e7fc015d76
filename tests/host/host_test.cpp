/*
 * Runs the zemo command line through runZemo and judges it by exit status, captured output and the
 * files it leaves under the test's folder `root`. data(name) supplies the command with the folder
 * root/name, so the tests can look at the same folder afterwards. Within a test the runs build on
 * each other: what one command wrote to a folder is what the next one finds there.
 */
#include "HostTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using hosttest::Ran;
using hosttest::runZemo;

using Host = hosttest::HostTest;

TEST_F(Host, ProceduresPrintsTheExportedNamesInOrderAndLeavesNoFileBehind) {
    // Run from a folder of its own, once without a data folder and once with one named.
    const auto here = root / "here";
    std::filesystem::create_directories(here);
    // The working directory and the environment belong to the whole test process and are inherited
    // by what it starts, so the old directory is put back before the checks.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(here);
    unsetenv("ZEMO_DATA");
    Ran ran = runZemo("procedures");
    setenv("ZEMO_DATA", (root / "data").c_str(), 1);
    Ran named = runZemo("procedures");
    std::filesystem::current_path(before);

    EXPECT_EQ(ran.status, 0);
    // The listing is compared whole, order included. It holds 25 names, the number the check
    // command reports in the next test, so a new procedure changes both.
    EXPECT_EQ(ran.out, "ZEMO:INIT\nZEMO:KILL\nQEL020F\nQEL020\nSEGUROS\nQEL010F\nQEL015F\nQEL015\nQEL010\n"
                       "QEL011F\nQEL800\nQEL030C\nQEL815\nQEL025C\nQEL810\nQEL015C\nQEL820\nQEL210F\n"
                       "QEL210\nQEL200\nQEL201F\nQEL830\nQEL840\nQEL850\nQEL860\n");
    EXPECT_EQ(named.out, ran.out);
    EXPECT_TRUE(std::filesystem::is_empty(here)) << "a file was left in the working directory";
    EXPECT_FALSE(std::filesystem::exists(root / "data")) << "listing the names touched the data folder";
}

TEST_F(Host, CheckStartsAndStopsTheModuleOnAFreshDataFolder) {
    Ran ran = runZemo("check " + data("fresh"));
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("25 procedures"), std::string::npos) << ran.out;
    EXPECT_TRUE(std::filesystem::exists(root / "fresh" / "zemo.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(root / "fresh" / "ZEMO.INI"));
}

TEST_F(Host, RefusesWhatItCannotDo) {
    // Each line fails for its own reason: a module that cannot be loaded, a missing argument, an
    // unknown command and an unknown table.
    const std::string cases[] = {
        "--module /nonexistent/libzemo.so procedures",
        "check", // no data folder
        "nosuchcommand",
        "export XYZ " + data("d"),
    };
    for (const std::string& arguments : cases)
        EXPECT_NE(runZemo(arguments).status, 0) << arguments;
}

TEST_F(Host, DemoNamesTheTranslationTableOnlyWhenNoneIsChosen) {
    // Reads the file whole; a missing file gives an empty string, which fails the comparisons
    // below.
    auto settings = [this](const std::string& name) {
        std::ifstream in(root / name / "ZEMO.INI");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(runZemo("demo --language xx " + data("bad")).status, 0) << "an unknown table is refused";
    ASSERT_EQ(runZemo("demo --language es " + data("es")).status, 0);
    EXPECT_NE(settings("es").find("Traducciones = es"), std::string::npos) << settings("es");

    std::filesystem::create_directories(root / "own");
    // The temporary stream closes at the end of the statement, so the text is on disk before demo
    // runs.
    std::ofstream(root / "own" / "ZEMO.INI") << "[Idioma]\nTraducciones=\n";
    ASSERT_EQ(runZemo("demo --language es " + data("own")).status, 0);
    EXPECT_EQ(settings("own"), "[Idioma]\nTraducciones=\n") << "the folder's own choice stays";
}

TEST_F(Host, DemoDataExportsAndImportsIntoAnotherDatabase) {
    ASSERT_EQ(runZemo("demo " + data("a")).status, 0);
    EXPECT_NE(runZemo("demo " + data("a")).status, 0) << "demo data written over existing data";
    Ran kept = runZemo("demo --if-empty " + data("a"));
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.out.find("left as it is"), std::string::npos) << kept.out;
    Ran filled = runZemo("demo --if-empty " + data("c"));
    EXPECT_EQ(filled.status, 0) << filled.err;
    EXPECT_NE(filled.out.find("Demo data written"), std::string::npos) << "an empty database was not filled";

    Ran exported = runZemo("export POL " + data("a"));
    ASSERT_EQ(exported.status, 0);
    // First and last line break differ only when there are at least two lines; output without a
    // break gives npos twice and fails too.
    ASSERT_NE(exported.out.find('\n'), exported.out.rfind('\n')) << "no policies exported: " << exported.out;
    const auto file = root / "pol.csv";
    std::ofstream(file, std::ios::binary) << exported.out;

    ASSERT_EQ(runZemo("import POL '" + file.string() + "' " + data("b")).status, 0);
    EXPECT_EQ(runZemo("export POL " + data("b")).out, exported.out);
    // One table with records is enough for the database to count as holding data.
    EXPECT_EQ(runZemo("demo --if-empty " + data("b")).status, 0);
    // This test puts no data in "fresh", so its export shows what TPZ looks like without demo
    // data.
    EXPECT_EQ(runZemo("export TPZ " + data("b")).out, runZemo("export TPZ " + data("fresh")).out)
        << "demo data written next to imported policies";
    EXPECT_NE(runZemo("import POL '" + file.string() + "' " + data("b")).status, 0)
        << "the same policies were added twice";
}

} // namespace
