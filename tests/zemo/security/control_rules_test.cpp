// Control security: the rules read for each secured control, what each rule does, and the list of
// controls the security editor receives.

#include "SecurityTest.h"
#include "platform/ui/KeyCode.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace platform::ui;
using fixture::SecurityTest;
using testing::ElementsAre;

namespace {

enum class Seen { Usable, Disabled, Hidden };

// In these cases a first character of 1 acts whatever the request: D or d as the second disables,
// and another second character or none hides. A first character of 2 acts only for Change and only
// with X or x, and then disables. So "2X" disables under Change but leaves the control usable
// under Insert, and "3D" does nothing.
TEST_F(SecurityTest, RulesHideOrDisableAndInputCannotGetPast) {
    struct Case {
        const char* rule;
        Request request;
        Seen seen;
    };
    for (const Case& c : {
             Case{"1d", Request::Change, Seen::Disabled},
             Case{"1D", Request::None, Seen::Disabled},
             Case{"1x", Request::Change, Seen::Hidden},
             Case{"1 ", Request::None, Seen::Hidden},
             Case{"1", Request::Insert, Seen::Hidden},
             Case{"2X", Request::Change, Seen::Disabled},
             Case{"2x", Request::Change, Seen::Disabled},
             Case{"2X", Request::Insert, Seen::Usable},
             Case{"2X", Request::View, Seen::Usable},
             Case{"2 ", Request::Change, Seen::Usable},
             Case{"  ", Request::Change, Seen::Usable},
             Case{"3D", Request::Change, Seen::Usable},
         }) {
        SCOPED_TRACE(std::string("rule \"") + c.rule + "\" request " +
                     std::to_string(static_cast<int>(c.request)));
        service.grants = {{"tst:010", {1, 1, 1, 0}}};
        service.flag = "1";
        // The same rule goes to an entry field and a button, so both kinds of control are covered.
        service.rules = {{"?TST:CODIGO", c.rule}, {"?OK", c.rule}};
        trace.clear();
        // Without maintenance the steps for button and list rights are left out, so only the
        // control rules can alter what is seen.
        test_support::ScriptedRun run = start({.request = c.request, .maintenance = false});
        const test_support::WindowView window = run.top();
        for (const char* name : {"?TST:CODIGO", "?OK"}) {
            const auto& control = window.control(name);
            EXPECT_EQ(control.visible, c.seen != Seen::Hidden) << name;
            // Hidden and disabled are separate states: a hidden control is expected to be still
            // enabled.
            EXPECT_EQ(control.enabled, c.seen != Seen::Disabled) << name;
        }
        EXPECT_TRUE(run.top().control("?TST:NOMBRE").enabled) << "a control without a rule";

        run.type("?TST:CODIGO", "AB");
        run.press("?OK");
        const bool usable = c.seen == Seen::Usable;
        // One input goes to each of the two ruled controls, so an unusable rule gives two
        // refusals.
        EXPECT_EQ(run.takeRefusals().size(), usable ? 0u : 2u);
        EXPECT_EQ(run.top().control("?TST:CODIGO").value, usable ? "AB" : "");
        EXPECT_EQ(trace.saw("accepted ?TST:CODIGO"), usable);
        EXPECT_EQ(trace.saw("accepted ?OK"), usable);
        run.close();
        run.finish();
    }
}

// No rules are set, so each read answers two blanks, yet a read is expected for each secured
// control.
TEST_F(SecurityTest, RulesAreReadForEverySecuredControlInOrder) {
    service.grants = {{"tst:010", {1, 1, 1, 0}}};
    service.flag = "1";
    test_support::ScriptedRun run = start();
    auto flags = service.calls("LEERSPR");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_THAT(flags[0].arguments, ElementsAre(application(), "tst:010"));
    auto reads = service.calls("LEERSCC");
    // Equal sizes are required first because the loop indexes both sequences with the same
    // counter.
    ASSERT_EQ(reads.size(), fixture::securedControls.size());
    for (std::size_t i = 0; i < reads.size(); ++i)
        EXPECT_THAT(reads[i].arguments,
                    ElementsAre(application(), "tst:010", std::string(fixture::securedControls[i]), group()));
    run.close();
    run.finish();
}

// A flag such as " 1" with a leading blank does not switch the rules on. The editor's list does
// not depend on the flag.
TEST_F(SecurityTest, WithoutTheFlagNoRuleIsReadYetTheEditorGetsEveryControl) {
    service.rules = {{"?TST:CODIGO", "1 "}, {"?OK", "1D"}, {"?Insert", "1 "}};
    for (const char* flag : {"0", "", " 1", "2"}) {
        SCOPED_TRACE(std::string("flag \"") + flag + "\"");
        // The editor runs under its own procedure name, and the service refuses names that have no
        // grant.
        service.grants = {{"tst:010", {1, 1, 1, 0}}, {"GAX045", {1, 1, 1, 0}}};
        service.flag = flag;
        trace.clear();
        // The service keeps its calls over the whole loop, and clearing the trace does not touch
        // them. The third pass, for example, starts at 2 and expects 3.
        const std::size_t editorCalls = service.calls("GAX045").size();
        test_support::ScriptedRun run = start();
        EXPECT_TRUE(service.calls("LEERSCC").empty());
        EXPECT_TRUE(run.top().control("?TST:CODIGO").visible);
        EXPECT_TRUE(run.top().control("?OK").enabled);

        // Alt+F12 asks a question first, and the editor is called after Yes.
        run.pressKey(KeyCode::AltF12);
        run.answer(MessageButton::Yes);
        auto edits = service.calls("GAX045");
        ASSERT_EQ(edits.size(), editorCalls + 1);
        std::vector<std::string> expected(fixture::securedControls.begin(), fixture::securedControls.end());
        expected.push_back("fields: 0");
        EXPECT_EQ(edits.back().arguments, expected);
        run.close();
        run.finish();
    }
}

} // namespace
