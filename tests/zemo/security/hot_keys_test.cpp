// Alt+F11 and Alt+F12 in a window of the module and in the frame.

#include "SecurityTest.h"
#include "platform/ui/KeyCode.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace platform::ui;
using fixture::SecurityTest;
using testing::ElementsAre;

namespace {

// Puts two entries per control, visible then enabled, in window order. Comparing two results
// therefore also catches an added or removed control, because the lengths differ.
std::vector<bool> controlStates(const test_support::WindowView& window) {
    std::vector<bool> states;
    for (const auto& control : window.controls) {
        states.push_back(control.visible);
        states.push_back(control.enabled);
    }
    return states;
}

// The user holds a grant on both tst:010 and GAX045, so nothing but the answer Cancel can keep the
// editor from opening.
TEST_F(SecurityTest, AltF12AsksAndCancelChangesNothing) {
    service.grants = {{"tst:010", {1, 1, 1, 0}}, {"GAX045", {1, 1, 1, 0}}};
    service.flag = "1";
    service.rules = {{"?OK", "1 "}};
    test_support::ScriptedRun run = start();
    const auto before = run.top();
    EXPECT_TRUE(before.alerts.contains(KeyCode::AltF12));

    run.pressKey(KeyCode::AltF12);
    auto box = run.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Define Seguridad en ZEMO| para el Procedimiento :| ? tst:010");
    EXPECT_EQ(box->caption, "ZEMO VERSION 3.1 Seguros");
    EXPECT_EQ(box->icon, MessageIcon::Information);
    EXPECT_EQ(box->buttons, MessageButton::Yes | MessageButton::Cancel);
    EXPECT_EQ(box->defaultButton, MessageButton::Cancel);

    // Set while the box is still open, so that a write on the Cancel path would show. The Yes path
    // does overwrite it, as the next test checks.
    GAX::PROCESO = "otra";
    run.answer(MessageButton::Cancel);
    EXPECT_FALSE(run.messageBox());
    EXPECT_EQ(service.calls("O_VERIFI").size(), 1u) << "only the window's own access check";
    EXPECT_TRUE(service.calls("GAX045").empty());
    EXPECT_EQ(GAX::PROCESO.clipped(), "otra");
    EXPECT_EQ(run.top().id, before.id);
    EXPECT_EQ(controlStates(run.top()), controlStates(before));
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// GAX045 has no grant here, so Yes leads to a second O_VERIFI call and stops there.
TEST_F(SecurityTest, AltF12YesByAUserRefusedTheEditorOpensNothing) {
    service.grants = {{"tst:010", {1, 1, 1, 0}}};
    test_support::ScriptedRun run = start();
    const auto before = run.top();
    GAX::PROCESO = "otra";
    run.pressKey(KeyCode::AltF12);
    run.answer(MessageButton::Yes);
    auto checks = service.calls("O_VERIFI");
    // An ASSERT, because checks[1] is read next. Entry 0 is the check made when the window opened,
    // entry 1 the one for the editor.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_THAT(checks[1].arguments, ElementsAre("ana", application(), "GAX045"));
    EXPECT_TRUE(service.calls("GAX045").empty());
    // Yes stores the procedure name before the outcome matters: it is there even though the editor
    // was refused.
    EXPECT_EQ(GAX::PROCESO.clipped(), "tst:010");
    EXPECT_FALSE(run.messageBox()) << "no message of the window's own";
    EXPECT_EQ(run.top().id, before.id);
    EXPECT_EQ(controlStates(run.top()), controlStates(before));

    // The editor's check left the user's rights on GAX045 (none) in the process-wide bytes; the
    // window keeps its own.
    run.press("?Insert");
    EXPECT_TRUE(trace.saw("called 1"));
    run.close();
    run.finish();
}

// The first argument is the sheet name, with colons turned into underscores (tst:010:a gives
// tst_010_a). The last keeps the procedure name as it is.
TEST_F(SecurityTest, AltF11ShowsTheSheetUnderItsSheetName) {
    service.grants = {{"tst:010:a", {1, 1, 1, 0}}};
    test_support::ScriptedRun run = start({.procedure = "tst:010:a"});
    EXPECT_TRUE(run.top().alerts.contains(KeyCode::AltF11));
    run.pressKey(KeyCode::AltF11);
    auto sheets = service.calls("O_TRAERTF");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_THAT(sheets[0].arguments, ElementsAre("tst_010_a", application(), "ZEMO", "tst:010:a"));
    EXPECT_FALSE(run.messageBox());
    run.close();
    run.finish();
}

// Alt+F12 is not among the frame's alerts, so pressing it counts as one refusal and opens no box.
// "Seguros" has no colon, so sheet name and procedure name are equal.
TEST_F(SecurityTest, FrameAnswersAltF11UnderItsNameAndHasNoAltF12) {
    test_support::ScriptedRun run = user.start([this] { return fixture::runSecuredFrame(service); });
    EXPECT_FALSE(run.top().alerts.contains(KeyCode::AltF12));
    run.pressKey(KeyCode::AltF12);
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    EXPECT_FALSE(run.messageBox());
    run.pressKey(KeyCode::AltF11);
    auto sheets = service.calls("O_TRAERTF");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_THAT(sheets[0].arguments, ElementsAre("Seguros", application(), "ZEMO", "Seguros"));
    run.close();
    run.finish();
}

// The last case has 254 letters and then ":b:c", 258 characters. The cut at 255 keeps the first
// colon, which becomes the final underscore, and drops "b:c".
TEST(SheetName, KeepsTwoHundredFiftyFiveCharactersWithoutTrailingBlanks) {
    EXPECT_EQ(ZEMO::SecurityKeys::sheetName("qel010"), "qel010");
    EXPECT_EQ(ZEMO::SecurityKeys::sheetName("zemo:qel:1  "), "zemo_qel_1");
    EXPECT_EQ(ZEMO::SecurityKeys::sheetName(std::string(254, 'a') + ":b:c"), std::string(254, 'a') + "_");
}

} // namespace
