#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ran {
    int status = -1;
    std::string out; // standard output only; the log goes to standard error
};

// Runs the program with `arguments` (already quoted for the shell) and collects its output.
Ran runZemo(const std::string& arguments) {
    Ran ran;
    const std::string command = std::string("'") + ZEMO_PROGRAM + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return ran;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        ran.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        // The commands must use the SQLite file of the folder they are given.
        unsetenv("ZEMO_DATABASE");
        unsetenv("ZEMO_MODULE");
        root = std::filesystem::temp_directory_path() /
               ("zemo-host-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // Loading the module opens its own settings file in ZEMO_DATA; keep it out of the build tree.
        setenv("ZEMO_DATA", root.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string data(const std::string& name) const { return "--data '" + (root / name).string() + "'"; }

    std::filesystem::path root;
};

TEST_F(Host, ProceduresPrintsTheExportedNamesInOrder) {
    Ran ran = runZemo("procedures");
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "ZEMO:INIT\nZEMO:KILL\nQEL020F\nQEL020\nSEGUROS\nQEL010F\nQEL015F\nQEL015\nQEL010\n"
                       "QEL011F\nQEL800\nQEL030C\nQEL815\nQEL025C\nQEL810\nQEL015C\nQEL820\nQEL210F\n"
                       "QEL210\nQEL200\nQEL201F\n");
}

TEST_F(Host, CheckStartsAndStopsTheModuleOnAFreshDataFolder) {
    Ran ran = runZemo("check " + data("fresh"));
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("21 procedures"), std::string::npos) << ran.out;
    EXPECT_TRUE(std::filesystem::exists(root / "fresh" / "zemo.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(root / "fresh" / "ZEMO.INI"));
}

TEST_F(Host, RefusesWhatItCannotDo) {
    const std::string cases[] = {
        "--module /nonexistent/libzemo.so procedures",
        "check", // no data folder
        "nosuchcommand",
        "export XYZ " + data("d"),
    };
    for (const std::string& arguments : cases)
        EXPECT_NE(runZemo(arguments).status, 0) << arguments;
}

TEST_F(Host, DemoDataExportsAndImportsIntoAnotherDatabase) {
    ASSERT_EQ(runZemo("demo " + data("a")).status, 0);
    EXPECT_NE(runZemo("demo " + data("a")).status, 0) << "demo data written over existing data";
    EXPECT_EQ(runZemo("demo --if-empty " + data("a")).status, 0);

    Ran exported = runZemo("export POL " + data("a"));
    ASSERT_EQ(exported.status, 0);
    ASSERT_NE(exported.out.find('\n'), exported.out.rfind('\n')) << "no policies exported: " << exported.out;
    const auto file = root / "pol.csv";
    std::ofstream(file, std::ios::binary) << exported.out;

    ASSERT_EQ(runZemo("import POL '" + file.string() + "' " + data("b")).status, 0);
    EXPECT_EQ(runZemo("export POL " + data("b")).out, exported.out);
    EXPECT_NE(runZemo("import POL '" + file.string() + "' " + data("b")).status, 0)
        << "the same policies were added twice";
}

} // namespace
