/*
 * Drives a Module through init and kill with recording functions in place of its siblings, and
 * checks what it calls, in which order and with which arguments. The functions write to the
 * variables at the top, which every test shares, so the fixture resets them before each test and
 * gives it a folder of its own. A test builds a Module on that folder and recordingLinks(), calls
 * it, then reads the record. The last two tests leave init out and use the fuzzy matcher and the
 * translator of a newly built Module.
 */
#include "zemo/module/Module.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ZEMO::Module;

// Everything the recording links saw, in order.
std::vector<std::string> calls;
// Each sibling's init overwrites these two, so after a full init they hold what the last sibling
// got. Null is also the reset value: a null here does not prove that a sibling was called.
platform::ErrorClass* sentErrors = nullptr;
platform::INIClass* sentSettings = nullptr;
platform::ErrorReporter* handedOut = nullptr;

template <int Sibling> void recordInit(platform::ErrorClass* errors, platform::INIClass* settings);
template <int Sibling> void recordKill();

// The index is the template argument of recordInit and recordKill, so this order must match the
// table in recordingLinks().
constexpr const char* siblingNames[] = {"WIBE9", "HUNP0", "TARV", "HUNP1"};

template <int Sibling> void recordInit(platform::ErrorClass* errors, platform::INIClass* settings) {
    calls.push_back(std::string("init ") + siblingNames[Sibling]);
    sentErrors = errors;
    sentSettings = settings;
}

template <int Sibling> void recordKill() {
    calls.push_back(std::string("kill ") + siblingNames[Sibling]);
}

ZEMO::ModuleLinks recordingLinks() {
    return {{{
                {"WIBE9", &recordInit<0>, &recordKill<0>},
                {"HUNP0", &recordInit<1>, &recordKill<1>},
                {"TARV", &recordInit<2>, &recordKill<2>},
                {"HUNP1", &recordInit<3>, &recordKill<3>},
            }},
            [](platform::ErrorReporter* errors) {
                // Goes into the same list as the sibling calls, so that its place before the first
                // init can be checked.
                calls.push_back("hand out errors");
                handedOut = errors;
            }};
}

class ModuleLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        sentErrors = nullptr;
        sentSettings = nullptr;
        handedOut = nullptr;
        // The process id and the test name keep apart the folders of tests that run at the same
        // time.
        folder = std::filesystem::temp_directory_path() /
                 ("zemo-module-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(ModuleLifecycle, InitWithoutHostObjectsKeepsTheModulesOwn) {
    Module module(folder, recordingLinks());
    module.init(nullptr, nullptr);

    EXPECT_EQ(&module.errors(), &module.ownErrors());
    EXPECT_EQ(&module.settings(), &module.ownSettings());
    EXPECT_EQ(module.settings().file(), folder / "ZEMO.INI");
    EXPECT_EQ(handedOut, &module.ownErrors()) << "the tables were not given the module's reporter";
    // The siblings get the two arguments as ZEMO:INIT was given them.
    EXPECT_EQ(sentErrors, nullptr);
    EXPECT_EQ(sentSettings, nullptr);
}

TEST_F(ModuleLifecycle, InitAdoptsTheHostsObjectsAndPassesThemOn) {
    platform::ErrorClass hostErrors;
    platform::INIClass hostSettings;
    Module module(folder, recordingLinks());
    module.init(&hostErrors, &hostSettings);

    EXPECT_EQ(&module.errors(), &hostErrors);
    EXPECT_EQ(&module.settings(), &hostSettings);
    EXPECT_EQ(handedOut, &hostErrors);
    EXPECT_EQ(sentErrors, &hostErrors);
    EXPECT_EQ(sentSettings, &hostSettings);
}

TEST_F(ModuleLifecycle, StartsAndStopsTheSiblingsInOrderOnce) {
    platform::ErrorClass hostErrors;
    platform::INIClass hostSettings;
    Module module(folder, recordingLinks());

    module.init(nullptr, nullptr);
    module.init(&hostErrors, &hostSettings);
    module.kill();
    module.kill();
    // An init after a kill must not start the siblings again either; the expected list ends with
    // the kills.
    module.init(&hostErrors, &hostSettings);

    // The siblings stop in the order they started, not in reverse.
    const std::vector<std::string> expected = {
        "hand out errors", "init WIBE9", "init HUNP0", "init TARV",  "init HUNP1",
        "kill WIBE9",      "kill HUNP0", "kill TARV",  "kill HUNP1",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(&module.errors(), &module.ownErrors()) << "a second ZEMO:INIT replaced the reporter";
    EXPECT_EQ(&module.settings(), &module.ownSettings());
}

TEST_F(ModuleLifecycle, FuzzyMatcherIgnoresCaseAndMatchesInsideWords) {
    Module module(folder, recordingLinks());
    EXPECT_EQ(module.fuzzy().match("POLIZA", "poliza"), 100);
    EXPECT_EQ(module.fuzzy().match("liza", "Poliza de Seguro"), 100);
}

} // namespace

TEST_F(ModuleLifecycle, TheSettingsFileChoosesTheTranslationTable) {
    {
        // No ZEMO.INI exists in the folder yet, so this Module shows the default. Its block ends
        // it before the file is written.
        Module untouched(folder, recordingLinks());
        EXPECT_EQ(untouched.translator().translate("View Record"), "View Record") << "no table by default";
    }
    struct Case {
        const char* table;
        const char* shown;
    };
    for (const Case& c : {Case{"es", "Ver registro"}, Case{"klingon", "View Record"}}) {
        // The stream is a temporary: it truncates the previous round's file and closes at the end
        // of the statement, so the text is on disk before the Module is built.
        std::ofstream(folder / "ZEMO.INI") << "[Idioma]\nTraducciones=" << c.table << "\n";
        Module module(folder, recordingLinks());
        EXPECT_EQ(module.translator().translate("View Record"), c.shown) << c.table;
    }
}
