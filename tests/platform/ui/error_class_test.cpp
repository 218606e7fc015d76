// The error reporter: per-thread procedure names, the message box captioned with the window, and
// logging only where there is no display.

#include "TestWindow.h"
#include "platform/core/ProcedureThread.h"
#include "platform/services/ErrorClass.h"
#include "platform/ui/ThreadDisplay.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The reporting code runs on the scripted user's thread and waits in each box, so this thread has
// to answer the first before the second can appear. The two categories differ in level and icon: a
// duplicate key gives Notify with Exclamation, a lost connection Fatal with Hand.
TEST(ErrorClass, ReportsThroughAMessageBoxNeverCaptionedWithTheProcedure) {
    test_support::ScriptedUser user;
    ErrorClass reporter;
    test_support::ScriptedRun run = user.start([&] {
        reporter.setProcedureName("qel020f");
        Level level =
            reporter.report(makeError(ErrorCategory::DuplicateKey, "Ya existe un registro con esa clave."));
        EXPECT_EQ(level, Level::Notify);
        level = reporter.report(makeError(ErrorCategory::ConnectionLost, "Se perdió la conexión."));
        EXPECT_EQ(level, Level::Fatal);
        return Response::Completed;
    });
    auto box = run.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "ZEMO") << "with no window open the box names the application";
    EXPECT_EQ(box->text, "Ya existe un registro con esa clave.");
    EXPECT_EQ(box->icon, ui::MessageIcon::Exclamation);
    run.answer(ui::MessageButton::Ok);
    box = run.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Se perdió la conexión.");
    EXPECT_EQ(box->icon, ui::MessageIcon::Hand);
    run.answerDefault();
    EXPECT_EQ(run.finish(), Response::Completed);
}

TEST(ErrorClass, KeepsTheProcedureNamePerThreadAndOnlyLogsWithoutADisplay) {
    ErrorClass reporter;
    // The test rests on this thread having no display; with one, report would open a box.
    ASSERT_EQ(ui::ThreadDisplay::current(), nullptr);
    reporter.setProcedureName("qel010");
    std::string seenThere;
    auto thread = ProcedureThread::start([&] {
        // Both threads set a name on the same reporter object. Each must read back its own,
        // "qel800" here and "qel010" on the test's thread.
        reporter.setProcedureName("qel800");
        // No display on this thread: the report must not wait for an answer nobody can give.
        EXPECT_EQ(reporter.report(makeError(ErrorCategory::NotFound, "No existe.")), Level::Notify);
        seenThere = reporter.procedureName();
        ErrorStatusClass::destroyForThisThread();
    });
    ASSERT_TRUE(thread);
    // The join comes before seenThere is read, since the other thread writes it without a lock.
    thread->join();
    EXPECT_EQ(seenThere, "qel800");
    EXPECT_EQ(reporter.procedureName(), "qel010");
    EXPECT_FALSE(reporter.lastError()) << "the other thread's error is its own";
    // Clearing leaves an empty name, not the one set before.
    reporter.clearProcedureName();
    EXPECT_EQ(reporter.procedureName(), "");
}

} // namespace
