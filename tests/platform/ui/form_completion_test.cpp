// A form completing through its update file, on a SQLite database of the test table TST.

#include "TestWindow.h"
#include "platform/core/FixedText.h"
#include "platform/data/Database.h"
#include "platform/data/Dictionary.h"
#include "platform/data/FileManager.h"
#include "platform/services/ErrorClass.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using testing::HasSubstr;

namespace {

// Built on the first call rather than at program start, so it does not depend on the order in
// which the source files' globals are initialised. It refers to TST by address and shares it with
// the forms.
const data::Dictionary& testDictionary() {
    static const data::Dictionary dictionary{1, {&fixture::TST}, {}};
    return dictionary;
}

// Gives each test an empty database in a temporary folder. Forms write to it from their own
// threads, while the test reads it back through stored, with a separate file manager and record.
class FormCompletion : public testing::Test {
protected:
    void SetUp() override {
        auto opened = data::Database::open((m_folder / "ui.sqlite").string(), testDictionary());
        ASSERT_TRUE(opened) << opened.error().text;
        database = std::move(opened).value();
    }
    // The database is closed here, before the folder member is destroyed, so its file is no longer
    // open when the folder goes.
    void TearDown() override { database.reset(); }

    // Runs the test form on its own thread over that thread's TST record. `current` is the code of
    // the record the caller leaves current (for change and delete).
    ScriptedRun start(Request request, std::string current = {}) {
        // request and current are copied because the form's thread goes on after start has
        // returned. The fixture itself is captured by pointer, so a run has to end before its test
        // does.
        return user.start([this, request, current] {
            // The file manager is created inside the thread because testRecord gives a different
            // record on each one. Created outside, it would be tied to the test thread's record
            // and not to the one the window shows.
            data::FileManager file(*database, fixture::TST, &fixture::testRecord());
            file.setErrors(&reporter);
            if (!current.empty()) {
                // The code goes into the key field and fetch loads the rest of that record, so the
                // form opens on it. An insert passes no code and skips this.
                copyToField(fixture::testRecord().CODIGO, current);
                EXPECT_EQ(file.fetch(fixture::TST.key(0)), Level::Benign);
            }
            return fixture::runTestWindow(request, &reporter, &file);
        });
    }

    // Inserts a record through the form, as the user would.
    void insertThroughForm(const std::string& code) {
        // finish waits for the form to end, so the record is stored by the time a test goes on. A
        // failed assertion here returns from the helper, not from the test that called it.
        ScriptedRun insert = start(Request::Insert);
        insert.type("?TST:CODIGO", code);
        insert.press("?OK");
        ASSERT_EQ(insert.finish(), Response::Completed);
    }

    // The stored record with that code, read on the test's own thread, or nullopt.
    std::optional<fixture::TestRecord> stored(const std::string& code) {
        // A zeroed local record keeps the lookup apart from the record of a form that may still be
        // open. A level other than Benign counts as "not stored".
        fixture::TestRecord record{};
        data::FileManager file(*database, fixture::TST, &record);
        copyToField(record.CODIGO, code);
        if (file.fetch(fixture::TST.key(0)) != Level::Benign)
            return std::nullopt;
        return record;
    }

    test_support::ScriptedUser user;
    ErrorClass reporter;
    std::unique_ptr<data::Database> database;

private:
    test_support::TempFolder m_folder{"zemo-ui"};
};

TEST_F(FormCompletion, InsertWritesTheRecordAndCompletes) {
    ScriptedRun run = start(Request::Insert);
    run.type("?TST:CODIGO", "A1");
    run.type("?TST:FECHA", "05.03.2026");
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    auto record = stored("A1");
    ASSERT_TRUE(record);
    // The record is packed and FECHA sits at offset 5, so it is copied before the comparison macro
    // takes a reference to it. The date reads day, month, year.
    StoredDate date = record->FECHA;
    EXPECT_EQ(date, (StoredDate{5, 3, 2026}));
}

TEST_F(FormCompletion, AcceptingWithARefusedEntryStoresNothingUntilItIsCorrected) {
    // Each entry in turn holds what its field refused while the others are good: the key too
    // long for its field (it would be stored blank), a date and an amount that are no such thing.
    struct Case {
        const char* control;
        const char* refused;
        const char* corrected;
        const char* code; // the record's code once corrected
    };
    // The key field has 5 bytes and takes 4 characters, so the 8 of "H2ABCDEF" are refused.
    // February has no 31st, and "12,5" is good because the comma is the decimal sign.
    for (const Case& c :
         {Case{"?TST:CODIGO", "H2ABCDEF", "H2", "H2"}, Case{"?TST:FECHA", "31.02.2026", "1.3.2026", "F1"},
          Case{"?TST:IMPORTE", "abc", "12,5", "I1"}}) {
        SCOPED_TRACE(c.control);
        ScriptedRun run = start(Request::Insert);
        // The other two cases need a good key first, so that the refused entry is the one thing
        // that holds OK back.
        if (std::string_view(c.control) != "?TST:CODIGO")
            run.type("?TST:CODIGO", c.code);
        run.type(c.control, c.refused);
        // Taking the refusals also empties the list, so the count after OK starts from zero.
        ASSERT_EQ(run.takeRefusals().size(), 1u);
        // The focus is moved away on purpose; otherwise finding it on the refused entry after OK
        // would prove nothing.
        run.focus("?TST:NOTAS");
        run.press("?OK");
        auto refusals = run.takeRefusals();
        ASSERT_EQ(refusals.size(), 1u) << "Aceptar is refused too";
        EXPECT_EQ(run.top().focusName(), c.control) << "the focus goes back to the refused entry";
        EXPECT_EQ(run.top().error, refusals[0]) << "with its message shown again";
        EXPECT_EQ(run.top().control(c.control).value, c.refused) << "the screen keeps what was typed";
        EXPECT_FALSE(stored(c.code)) << "nothing was stored";
        EXPECT_FALSE(stored("")) << "least of all a record with a blank key";
        run.type(c.control, c.corrected);
        run.press("?OK");
        ASSERT_EQ(run.finish(), Response::Completed);
        EXPECT_TRUE(stored(c.code));
    }
}

// Both forms use the key A1 but different amounts, 10 and 99. The amount left in the database
// therefore shows whether the second form wrote over the first.
TEST_F(FormCompletion, AFailedWriteIsReportedAndLeavesTheFormOpen) {
    ScriptedRun first = start(Request::Insert);
    first.type("?TST:CODIGO", "A1");
    first.type("?TST:IMPORTE", "10");
    first.press("?OK");
    ASSERT_EQ(first.finish(), Response::Completed);

    ScriptedRun run = start(Request::Insert);
    run.type("?TST:CODIGO", "A1");
    run.type("?TST:IMPORTE", "99");
    run.press("?OK");
    auto box = run.messageBox();
    ASSERT_TRUE(box) << "the duplicate key is reported to the user";
    EXPECT_EQ(box->caption, "Registro de Prueba") << "captioned like its window, not with the procedure name";
    run.answerDefault();
    ASSERT_TRUE(run.hasWindow()) << "the form stays open";
    EXPECT_EQ(run.top().caption, "Registro de Prueba");
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    // The packed amount is copied into a plain double, as the macro cannot bind to an unaligned
    // field. It is read once the second form has ended.
    EXPECT_DOUBLE_EQ(double{stored("A1")->IMPORTE}, 10.0) << "the stored record is untouched";
}

TEST_F(FormCompletion, ARequiredEntryLeftBlankKeepsTheFormOpen) {
    ScriptedRun run = start(Request::Insert);
    run.press("?OK");
    auto box = run.messageBox();
    ASSERT_TRUE(box);
    // The message names the entry by its label and not by its control name. Once answered, the
    // same form can still be completed.
    EXPECT_THAT(box->text, HasSubstr("Código"));
    run.answerDefault();
    EXPECT_EQ(run.top().focusName(), "?TST:CODIGO");
    run.type("?TST:CODIGO", "B2");
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_TRUE(stored("B2"));
}

TEST_F(FormCompletion, ChangeRewritesTheCurrentRecord) {
    insertThroughForm("C3");

    // The second argument makes start fetch C3 on the form's thread before the window opens.
    ScriptedRun run = start(Request::Change, "C3");
    EXPECT_EQ(run.top().control("?TST:CODIGO").value, "C3") << "change keeps the current record";
    run.type("?TST:IMPORTE", "7,25");
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_DOUBLE_EQ(double{stored("C3")->IMPORTE}, 7.25);
}

TEST_F(FormCompletion, DeleteAsksFirstAndCancelChangesNothing) {
    insertThroughForm("D4");

    ScriptedRun run = start(Request::Delete, "D4");
    run.press("?OK");
    auto box = run.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->defaultButton, MessageButton::No);
    // The default button is No, so the default answer declines. The form stays open and has to be
    // cancelled separately.
    run.answerDefault();
    EXPECT_TRUE(run.hasWindow());
    EXPECT_TRUE(stored("D4")) << "answered no, nothing is deleted";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_TRUE(stored("D4"));

    // A new form runs on a new thread with a zeroed record, so D4 is fetched again before it is
    // deleted.
    ScriptedRun again = start(Request::Delete, "D4");
    again.press("?OK");
    again.answer(MessageButton::Yes);
    EXPECT_EQ(again.finish(), Response::Completed);
    EXPECT_FALSE(stored("D4"));
}

TEST_F(FormCompletion, AViewFormTakesNoTyping) {
    insertThroughForm("E5");

    ScriptedRun run = start(Request::View, "E5");
    run.type("?TST:IMPORTE", "1");
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    // Unlike the typing above, OK is not expected to be refused; it just does not complete the
    // form. Closing the window ends it as Cancelled.
    run.press("?OK");
    EXPECT_TRUE(run.hasWindow()) << "OK does nothing in view mode";
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

} // namespace
