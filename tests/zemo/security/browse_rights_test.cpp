// The rights on the buttons and list actions of a maintenance browse with two lists, and that what
// they take away cannot be done by any input.

#include "SecurityTest.h"
#include "platform/ui/KeyCode.h"

using namespace platform;
using namespace platform::ui;
using fixture::SecurityTest;

namespace {

// Turns an action into its bit in a control's listActions, which holds the offered actions as a
// mask.
constexpr std::uint8_t bit(ListAction action) {
    return static_cast<std::uint8_t>(action);
}

// One missing right reaches far: {1, 1, 0, 0} hides both Delete buttons, takes Delete from both
// lists and removes both popups. With all zeros the buttons and list actions stay as designed and
// only the popups go.
TEST_F(SecurityTest, RightsDecideButtonsListActionsAndPopup) {
    struct Case {
        const char* what;
        GAX40::Rights rights;
        bool insertShown, changeShown, deleteShown;
        bool popup;
    };
    for (const Case& c : {
             Case{"all rights", {1, 1, 1, 0}, true, true, true, true},
             Case{"no rights: design state, no popup", {0, 0, 0, 0}, true, true, true, false},
             Case{"view only", {0, 0, 0, 1}, false, false, false, false},
             Case{"no delete right", {1, 1, 0, 0}, true, true, false, false},
         }) {
        SCOPED_TRACE(c.what);
        service.grants = {{"tst:010", c.rights}};
        trace.clear();
        test_support::ScriptedRun run = start();
        auto window = run.top();
        // The empty suffix names the first button set and ":2" the second, so both must show the
        // same result.
        for (const char* suffix : {"", ":2"}) {
            const std::string set(suffix);
            EXPECT_EQ(window.control("?Insert" + set).visible, c.insertShown) << set;
            EXPECT_EQ(window.control("?Change" + set).visible, c.changeShown) << set;
            EXPECT_EQ(window.control("?Delete" + set).visible, c.deleteShown) << set;
        }
        for (const char* list : {"?Lista1", "?Lista2"}) {
            const std::uint8_t offered = window.control(list).listActions;
            EXPECT_EQ((offered & bit(ListAction::Insert)) != 0, c.insertShown) << list;
            EXPECT_EQ((offered & bit(ListAction::Change)) != 0, c.changeShown) << list;
            EXPECT_EQ((offered & bit(ListAction::Delete)) != 0, c.deleteShown) << list;
            EXPECT_NE(offered & bit(ListAction::Select), 0) << list << ": selecting is not a right";
            EXPECT_EQ(trace.popup(list), c.popup) << list;
        }
        EXPECT_TRUE(window.alerts.contains(KeyCode::MouseLeft2));
        run.close();
        run.finish();
    }
}

// Hiding a control is not enough if input aimed at it still works, so this sends presses and list
// actions that the window no longer offers.
TEST_F(SecurityTest, WithdrawnAndHiddenCannotBeReachedByCraftedInput) {
    service.grants = {{"tst:010", {0, 0, 0, 1}}};
    test_support::ScriptedRun run = start();
    // Taken once the window is up, so notes from its start do not disturb the comparison.
    const auto notesBefore = trace.notes();

    run.press("?Insert");
    run.press("?Delete:2");
    run.listAction("?Lista1", ListAction::Insert);
    run.listAction("?Lista2", ListAction::Change);
    run.listAction("?Lista2", ListAction::Delete);
    // Two presses and three list actions give five refusals. Reading them also takes them away,
    // which is why the check after the Select can expect none.
    EXPECT_EQ(run.takeRefusals().size(), 5u);
    EXPECT_EQ(trace.notes(), notesBefore) << "none of it reached the window";

    // What is still offered does reach it.
    run.listAction("?Lista1", ListAction::Select);
    EXPECT_TRUE(run.takeRefusals().empty());
    // 8 is the number of ListAction::Select, as takeEvent writes it into the note.
    EXPECT_TRUE(trace.saw("list action 8"));
    run.close();
    run.finish();
}

// The two lists share the outcome of both button sets. Hiding "?Insert" alone takes Insert from
// both lists although "?Insert:2" is still shown, and it costs both lists their popup.
TEST_F(SecurityTest, HiddenButtonOfEitherSetWithdrawsItsActionFromBothLists) {
    service.grants = {{"tst:010", {1, 1, 1, 0}}};
    // Control rules are read only with this flag at "1"; without it the two rules below would have
    // no effect.
    service.flag = "1";
    // A disabled button stays shown, so its action stays offered.
    service.rules = {{"?Insert", "1 "}, {"?Change:2", "1D"}};
    test_support::ScriptedRun run = start();
    auto window = run.top();
    EXPECT_FALSE(window.control("?Insert").visible);
    EXPECT_TRUE(window.control("?Insert:2").visible);
    EXPECT_FALSE(window.control("?Change:2").enabled);
    for (const char* list : {"?Lista1", "?Lista2"}) {
        EXPECT_EQ(window.control(list).listActions & bit(ListAction::Insert), 0) << list;
        EXPECT_NE(window.control(list).listActions & bit(ListAction::Change), 0) << list;
        EXPECT_FALSE(trace.popup(list)) << list;
    }
    run.listAction("?Lista2", ListAction::Insert);
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    // This is the note an Insert would have left had it reached the window.
    EXPECT_FALSE(trace.saw("list action 1"));
    run.close();
    run.finish();
}

} // namespace
