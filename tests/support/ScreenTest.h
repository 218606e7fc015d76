#pragma once

#include "platform/data/ViewManager.h"
#include "platform/services/ErrorClass.h"
#include "platform/services/INIClass.h"
#include "platform/services/TranslatorClass.h"
#include "tests/libs/tarv/TarvTest.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TempFolder.h"
#include "tests/zemo/security/RecordingSecurity.h"
#include "zemo/data/ListViews.h"
#include "zemo/module/BrowseViews.h"
#include "zemo/windows/WindowContext.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace screens {

// The AEAx class screens over a fresh database of the engine under test, with their own error
// reporter, settings file and translator, a security service answering as the test sets it up and
// a signed-on user with every right on both screens.
class ScreenTest : public tarvtest::TarvTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the class browse or the class form with `request` in GlobalRequest, on a new thread.
    test_support::ScriptedRun startBrowse(platform::Request request = platform::Request::None);
    test_support::ScriptedRun startForm(platform::Request request);
    // The two procedures on the calling thread, as the module runs them; the browse calls this
    // form as its update procedure.
    void runClassForm();
    void runClassBrowse();

    // Stores the classes, code and description (UTF-8), through the table.
    void addClasses(const std::vector<std::pair<std::string, std::string>>& classes);
    // Every class as "code|description", in code order, read from the table on this thread.
    std::vector<std::string> storedClasses();
    // Every record of `table` in `key` order, each as the texts of `fields` (places in the record,
    // UTF-8, blank for a null) joined by "|": what the screens wrote, read on this thread.
    static std::vector<std::string> storedRows(platform::data::FileManager& table,
                                               const platform::data::KeyDef& key,
                                               std::initializer_list<std::size_t> fields);

    void grant(const std::string& procedure, GAX40::Rights rights) { service.grants[procedure] = rights; }

    fixture::RecordingSecurity service;
    platform::ErrorClass errors;
    platform::INIClass settings;
    platform::TranslatorClass translator;
    ZEMO::WindowContext context;
    test_support::ScriptedUser user;
    ZEMO::BrowseViews<platform::data::ViewManager> views{ZEMO::classListViews};

private:
    // The settings file's folder, of this test alone.
    test_support::TempFolder m_iniFolder{"zemo_screens"};
};

} // namespace screens
