#include "frameResources.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/core/ProcedureThread.h"
#include "platform/ui/WindowManager.h"
#include "zemo/module/BrowseViews.h"
#include "zemo/module/ProcedureFrame.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Level;
using platform::Response;
using ZEMO::BrowseViews;
using ZEMO::ViewBinding;

// What the test views saw, from every thread.
struct ViewLog {
    std::atomic<int> bindings{0};
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
};

// A list view that only counts: what the frame and the thread-end hook do to it is the point.
class CountingView {
public:
    explicit CountingView(ViewLog& log) : m_log(log) {}
    Level open() {
        ++m_log.opened;
        return Level::Benign;
    }
    Level close() {
        ++m_log.closed;
        return Level::Benign;
    }

private:
    ViewLog& m_log;
};

thread_local char testCode[5];

platform::FieldRef bindField(std::string_view use) {
    if (use == "TST:CODIGO")
        return {platform::FieldType::Text, testCode, sizeof testCode};
    return {};
}

// What one run of the window object found when the frame handed it over.
struct Seen {
    const CountingView* firstView = nullptr;
    std::size_t views = 0;
    std::size_t lists = 0;
    bool queuesEmpty = false;
    bool entryBound = false;
};

// The window object of a browse-like test procedure: it records what it was given and completes.
class TestBrowse : public platform::ui::WindowManager {
public:
    static inline std::atomic<int> made{0};

    TestBrowse(platform::ui::Window& window, ZEMO::ProcedureLocals& locals,
               std::span<const std::unique_ptr<CountingView>> views, Seen& seen)
        : WindowManager(window) {
        ++made;
        seen.firstView = views.empty() ? nullptr : views.front().get();
        seen.views = views.size();
        seen.lists = locals.lists.size();
        seen.queuesEmpty = locals.security.GAXQUEUECTL.empty() && locals.security.GAXQUEUECMP.empty() &&
                           locals.lists.front().empty();
        const platform::ui::Control* entry = window.control(window.number("?TST:CODIGO"));
        seen.entryBound = entry && entry->field.address == testCode;
    }

    Response run() override { return Response::Completed; }
};

ZEMO::ProcedureSpec browseSpec(std::string_view resource = "FRAME$FRAME001") {
    return {"TESTBROWSE", &frameResources(), resource, "P1$QUICKWINDOW", 1};
}

void runTestBrowse(BrowseViews<CountingView>& views, Seen& seen,
                   std::string_view resource = "FRAME$FRAME001") {
    ZEMO::enterBrowse<TestBrowse>(browseSpec(resource), bindField, views, seen);
}

// Runs `body` on a thread the platform starts, as the frame starts a screen, and waits for it to end
// (the thread-end hooks included).
void onScreenThread(std::function<void()> body) {
    auto thread = platform::ProcedureThread::start(std::move(body));
    ASSERT_TRUE(thread.ok());
    thread->join();
}

struct TwoViews {
    ViewLog log;
    BrowseViews<CountingView> views{[this] {
        ++log.bindings;
        std::vector<std::unique_ptr<CountingView>> made;
        made.push_back(std::make_unique<CountingView>(log));
        made.push_back(std::make_unique<CountingView>(log));
        return made;
    }};
};

TEST(ProcedureFrame, BrowseOpenedTwiceOnOneThreadBindsOnceAndClosesWhenTheThreadEnds) {
    TwoViews browse;
    Seen first, second;
    Response response = Response::None;
    ViewBinding stateAfter = ViewBinding::Unbound;
    bool openedAfter = false;
    int closedBeforeEnd = -1;

    onScreenThread([&] {
        runTestBrowse(browse.views, first);
        runTestBrowse(browse.views, second);
        response = GlobalResponse;
        stateAfter = browse.views.binding();
        openedAfter = browse.views.opened();
        closedBeforeEnd = browse.log.closed;
    });

    EXPECT_EQ(browse.log.bindings, 1);
    EXPECT_EQ(browse.log.opened, 2);
    EXPECT_EQ(first.views, 2u);
    EXPECT_EQ(first.firstView, second.firstView) << "the second run got new views";
    EXPECT_EQ(stateAfter, ViewBinding::Bound);
    EXPECT_TRUE(openedAfter);
    EXPECT_EQ(closedBeforeEnd, 0) << "views closed while the thread still runs";
    EXPECT_EQ(browse.log.closed, 2) << "the ending thread left its views open";
    EXPECT_EQ(response, Response::Completed);

    // Every thread binds its own views; the first thread's are not reused.
    Seen other;
    onScreenThread([&] {
        EXPECT_EQ(browse.views.binding(), ViewBinding::Unbound);
        runTestBrowse(browse.views, other);
    });
    EXPECT_EQ(browse.log.bindings, 2);
    EXPECT_EQ(browse.log.closed, 4);
}

TEST(ProcedureFrame, HandsTheWindowObjectItsBoundWindowAndEmptyQueues) {
    TwoViews browse;
    Seen seen;
    onScreenThread([&] { runTestBrowse(browse.views, seen); });
    EXPECT_TRUE(seen.entryBound);
    EXPECT_EQ(seen.lists, 1u);
    EXPECT_TRUE(seen.queuesEmpty);
}

TEST(ProcedureFrame, MissingDefinitionOpensNothingAndLeavesTheResponseCancelled) {
    TwoViews browse;
    Seen seen;
    const int madeBefore = TestBrowse::made;
    Response response = Response::None;
    onScreenThread([&] {
        GlobalResponse = Response::Completed;
        runTestBrowse(browse.views, seen, "FRAME$NOSUCH");
        response = GlobalResponse;
    });
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_EQ(TestBrowse::made, madeBefore);
}

// A thread the platform did not start (the host's own) keeps its views until it runs the end hooks.
TEST(ProcedureFrame, EndHooksCloseTheViewsOfTheThreadThatRunsThem) {
    TwoViews browse;
    Seen seen;
    runTestBrowse(browse.views, seen);
    EXPECT_EQ(browse.log.closed, 0);
    platform::ThreadHooks::runEndHooks();
    EXPECT_EQ(browse.log.closed, 2);
    EXPECT_EQ(browse.views.binding(), ViewBinding::Unbound);
}

} // namespace
