// The access check, the rights a window keeps and what Run(number, request) hands on.

#include "SecurityTest.h"
#include "platform/ui/KeyCode.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace platform::ui;
using fixture::SecurityTest;
using testing::ElementsAre;

namespace {

// The order is add, change, remove, view only. All zeros is not a refusal: a procedure granted
// with no rights still opens its window.
const GAX40::Rights none{0, 0, 0, 0};
const GAX40::Rights all{1, 1, 1, 0};
const GAX40::Rights viewOnly{0, 0, 0, 1};

// With no grants set, the service refuses whatever it is asked.
TEST_F(SecurityTest, RefusedUserGetsCancelledWithNothingOpened) {
    test_support::ScriptedRun run = start();
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_FALSE(trace.tablesOpened());
    EXPECT_FALSE(trace.saw("window opened"));
    auto checks = service.calls("O_VERIFI");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_THAT(checks[0].arguments, ElementsAre("ana", application(), "tst:010"));
    // The fixture starts with this global empty, so the name was put there by the check, even
    // though it was refused.
    EXPECT_EQ(GAX::PROCESO.clipped(), "tst:010");
    EXPECT_TRUE(service.calls("LEERSPR").empty()) << "nothing after a refusal";
}

// The request handed on comes from the button and the rights, not from the window: a window opened
// with Select still passes 2 for "?Change", and one opened with Change passes 6 for "?Delete" when
// there are no rights. Only a window opened with View makes no call at all.
TEST_F(SecurityTest, RunHandsOnViewWhenTheUserHasNoRights) {
    struct Case {
        const char* what;
        GAX40::Rights rights;
        Request window;
        const char* button;
        const char* called; // the request the called procedure got, or null when none was called
        Response response;
    };
    for (const Case& c : {
             Case{"no rights: insert", none, Request::None, "?Insert", "called 6", Response::Completed},
             Case{"no rights: change of the second list", none, Request::None, "?Change:2", "called 6",
                  Response::Completed},
             Case{"no rights: delete", none, Request::Change, "?Delete", "called 6", Response::Completed},
             Case{"add right only: insert as asked", GAX40::Rights{1, 0, 0, 0}, Request::None, "?Insert",
                  "called 1", Response::Completed},
             Case{"all rights: change as asked", all, Request::Select, "?Change", "called 2",
                  Response::Completed},
             Case{"window for view calls nothing", all, Request::View, "?Insert", nullptr,
                  Response::Cancelled},
         }) {
        SCOPED_TRACE(c.what);
        service.grants = {{"tst:010", c.rights}};
        trace.clear();
        test_support::ScriptedRun run = start({.request = c.window});
        run.press(c.button);
        // No refusal means the press reached the window, so a missing call is the decision of the
        // run and not of the input handling.
        EXPECT_TRUE(run.takeRefusals().empty());
        std::vector<std::string> expected{std::string("accepted ") + c.button};
        if (c.called)
            expected.push_back(c.called);
        expected.push_back("run 1 gave " + std::to_string(static_cast<int>(c.response)));
        auto notes = trace.notes();
        // Only the last notes are compared, three with a call and two without. The size check
        // keeps the iterator arithmetic below from reaching before the beginning.
        ASSERT_GE(notes.size(), expected.size());
        notes.erase(notes.begin(), notes.end() - static_cast<long>(expected.size()));
        EXPECT_EQ(notes, expected);
        run.close();
        run.finish();
    }
}

TEST_F(SecurityTest, RightsAreThoseOfTheWindowsOwnCheck) {
    // Another thread's check overwrites the process-wide bytes right after this window's: the
    // window still goes by what its own check answered.
    service.grants = {{"tst:010", viewOnly}};
    service.globalsAfterCheck = all;
    test_support::ScriptedRun raced = start();
    EXPECT_FALSE(raced.top().control("?Insert").visible);
    EXPECT_FALSE(raced.top().control("?Lista1").listActions & static_cast<std::uint8_t>(ListAction::Delete));
    raced.close();
    raced.finish();

    // A window without rights stays so while a window on another thread is checked with all of them.
    service.globalsAfterCheck.reset();
    service.grants = {{"tst:sin", none}, {"tst:con", all}};
    // With a trace of its own for the second window, "called 6" can only come from the first.
    fixture::Trace otherTrace;
    trace.clear();
    test_support::ScriptedRun first = start({.procedure = "tst:sin"});
    // Goes to the scripted user directly because the fixture's start would replace the trace with
    // its own.
    test_support::ScriptedRun second = user.start([this, &otherTrace] {
        return fixture::runSecuredWindow({&service, &otherTrace, "tst:con"});
    });
    // The first check left 0 here. A 1 shows that the second check has since overwritten the
    // shared byte; otherwise the press below would prove nothing.
    ASSERT_EQ(GAX::A_ADI, 1) << "the second window's check ran";
    first.press("?Insert");
    EXPECT_TRUE(trace.saw("called 6"));
    first.close();
    second.close();
    first.finish();
    second.finish();
}

} // namespace
