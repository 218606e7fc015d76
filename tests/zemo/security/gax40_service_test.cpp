// The steps with the service the module runs with, over the security tables of a real process
// database on each engine: the globals' padded texts reach the stored rights and rules.

#include "SecuredWindowDriver.h"
#include "libs/gax40/SecurityStore.h"
#include "libs/tarv/Library.h"
#include "platform/ui/KeyCode.h"
#include "tests/support/EngineTest.h"
#include "zemo/security/Gax40Service.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Joins the engine fixture, which supplies the database, with the window driver, so each test runs
// against stored rights and rules instead of prepared answers.
class Gax40ServiceTest : public test_support::EngineTest, public fixture::SecuredWindowDriver {
protected:
    Gax40ServiceTest() : EngineTest("zemo_security") {}

    void SetUp() override {
        EngineTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp, so it has to be
        // tested here before a database is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto opened = TARV::openDatabase(url());
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        GAX40::SecurityStore store(*TARV::database(), GAX40::PasswordCost::Interactive);
        auto created = store.createTables();
        ASSERT_TRUE(created.ok()) << created.error().text;
        ASSERT_TRUE(store.addUser("ana", "ADM", "clave de prueba").ok());
        ASSERT_TRUE(store.grant("EQUIPOS", "tst:010", GAX40::Subject::User, "ana", true, {0, 0, 0, 1}).ok());
        ASSERT_TRUE(store.setControlRule("EQUIPOS", "tst:010", {"?OK", "ADM", '1', 'D'}).ok());
        // This rule would hide the field, but it belongs to group OTRO while the user is in ADM.
        // It is there to show that rules of other groups are not applied.
        ASSERT_TRUE(store.setControlRule("EQUIPOS", "tst:010", {"?TST:NOMBRE", "OTRO", '1', ' '}).ok());
        ASSERT_TRUE(store.grant("EQUIPOS", "GAX045", GAX40::Subject::User, "ana", true, {1, 1, 1, 0}).ok());
        ASSERT_TRUE(store.setSheet("EQUIPOS", "ZEMO", "tst:010", "Ficha de la prueba").ok());
    }
    // Undoes SetUp in reverse order. gtest calls this after a skipped or failed SetUp too, so kill
    // can run when no database was opened.
    void TearDown() override {
        TARV::kill();
        EngineTest::TearDown();
    }

    // Passed to each start in this suite; otherwise the driver would fall back to its recording
    // service.
    ZEMO::Gax40Service gax40;
};

TEST_P(Gax40ServiceTest, StoredRightsAndRulesShapeTheWindow) {
    test_support::ScriptedRun run = start({.service = &gax40});
    auto window = run.top();
    for (const char* button : {"?Insert", "?Change", "?Delete", "?Insert:2", "?Change:2", "?Delete:2"})
        EXPECT_FALSE(window.control(button).visible) << button << ": view only";
    // Export and history change nothing, so viewing is enough for them.
    EXPECT_EQ(window.control("?Lista1").listActions, static_cast<std::uint8_t>(ListAction::Select) |
                                                         static_cast<std::uint8_t>(ListAction::Export) |
                                                         static_cast<std::uint8_t>(ListAction::History));
    EXPECT_TRUE(window.control("?OK").visible);
    EXPECT_FALSE(window.control("?OK").enabled) << "the rule of the user's group";
    EXPECT_TRUE(window.control("?TST:NOMBRE").visible) << "a rule of another group";
    run.close();
    // Closing the window without completing it also gives Cancelled, the same response as a
    // refusal; the message box and the missing window tell the two apart.
    EXPECT_EQ(run.finish(), Response::Cancelled);

    trace.clear();
    // No grant is stored for this procedure. The message shows its name in capitals although it
    // was passed in lower case.
    test_support::ScriptedRun refused = start({.service = &gax40, .procedure = "tst:999"});
    // GAX40 tells the user why, naming the screen; the window never opens.
    auto box = refused.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "No tiene autorización para abrir la pantalla TST:999.");
    EXPECT_FALSE(refused.hasWindow());
    refused.answerDefault();
    EXPECT_EQ(refused.finish(), Response::Cancelled);
    EXPECT_FALSE(trace.tablesOpened());
}

// Window ids tell what is on top: an id other than the test window's means that a key opened
// something over it, and its return shows that this was closed again.
TEST_P(Gax40ServiceTest, KeysOpenTheSheetAndTheEditorOnTheWindowsThread) {
    test_support::ScriptedRun run = start({.service = &gax40});
    const std::uint64_t own = run.top().id;

    run.pressKey(KeyCode::AltF11);
    ASSERT_NE(run.top().id, own);
    // The sheet was stored for "tst:010", but the title has an underscore in place of the colon.
    // The editor's title below keeps the colon.
    EXPECT_EQ(run.top().caption, "Ficha T\u00e9cnica: tst_010") << "titled with the sheet name";
    run.close();
    ASSERT_EQ(run.top().id, own);

    run.pressKey(KeyCode::AltF12);
    run.answer(MessageButton::Yes);
    ASSERT_NE(run.top().id, own);
    EXPECT_EQ(run.top().caption, "Seguridad de Controles: tst:010");
    const test_support::WindowView editor = run.top();
    // The first column must list the secured controls in the order the window passed them.
    EXPECT_EQ(editor.control("?Controles").column(0),
              std::vector<std::string>(fixture::securedControls.begin(), fixture::securedControls.end()));
    run.close();
    ASSERT_EQ(run.top().id, own);
    run.close();
    run.finish();
}

// A TEST_P suite runs only for the parameters it is instantiated with, so without this line
// neither test would run.
ZEMO_ENGINES(Gax40ServiceTest);

} // namespace
