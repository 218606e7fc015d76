/*
 * Runs the browse window through a scripted user and checks what it shows: an upper list of
 * parents, a lower list of children that follows the highlighted parent or a fixed range, and the
 * forms the lists open. A test fills the tables, starts the window with its options, sends keys,
 * presses and scrolls, then reads a fresh view of a control from the top window after each action.
 * Closing the window and finishing the run gives the response, and the string shared with the
 * window then holds the current parent's code.
 */
#include "BrowseWindow.h"
#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ListAction.h"
#include "tests/support/PythonCsv.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace fixture;
using platform::Request;
using platform::Response;
using platform::ui::ListAction;
namespace KeyCode = platform::ui::KeyCode;
using test_support::ControlView;
using test_support::ScriptedRun;
using test_support::ScriptedUser;

namespace {

// The first column of each visible row.
std::vector<std::string> firstColumn(const ControlView& list) {
    std::vector<std::string> cells;
    // A row without cells still yields an empty string, so the result has one entry per visible
    // row and a missing cell shows up as a mismatch instead of shifting the rows after it.
    for (const auto& row : list.rows)
        cells.push_back(row.empty() ? std::string() : row[0]);
    return cells;
}

// Every row of a list as the user sees it paging through it from the top with PageDown: the rows of
// each page not seen before, identified by their first column.
std::vector<std::vector<std::string>> pagedOnScreen(ScriptedRun& run, const char* list) {
    run.focus(list);
    run.pressKey(KeyCode::Home);
    std::vector<std::vector<std::string>> rows;
    // The limit only bounds the loop should paging keep bringing new rows. It also caps what a
    // caller can collect at a hundred pages.
    for (int page = 0; page < 100; ++page) {
        std::size_t const before = rows.size();
        ControlView const shown = run.top().control(list);
        for (const auto& row : shown.rows) {
            // The last page usually overlaps the one before, so rows already collected are
            // skipped. Two records sharing a first cell would count as one, and a row needs at
            // least one cell.
            if (std::none_of(rows.begin(), rows.end(), [&](const auto& seen) { return seen[0] == row[0]; }))
                rows.push_back(row);
        }
        // A page that adds nothing means the end was reached. Seven rows by three show 1-3, 4-6,
        // 5-7 and then 5-7 again, which stops the loop. On the first page only an empty list adds
        // nothing, and it gets one more PageDown before stopping.
        if (rows.size() == before && page > 0)
            break;
        run.pressKey(KeyCode::PageDown);
    }
    return rows;
}

// Fixture of the browse tests. It keeps the scripted user and the string the window writes the
// current code to, both of which the started run depends on, so a run must not outlive the test.
class BrowseTest : public DataTest {
protected:
    // The options are copied into the closure, so a caller may let its own go. The database and
    // the shared string are reached through the fixture instead.
    ScriptedRun start(BrowseOptions options = {}) {
        return user.start([this, options] { return runBrowse(*database, options, current); });
    }

    // The view is returned by value and does not follow later changes, so a test asks again after
    // each action. It is looked up in the top window: while a form is open, that is the form and
    // not the browse.
    ControlView upper(ScriptedRun& run) { return run.top().control("?BROWSE:1"); }
    ControlView lower(ScriptedRun& run) { return run.top().control("?LIST"); }

    ScriptedUser user;
    // Read by the tests after the run has finished, to see which parent was current when the
    // window ended.
    std::shared_ptr<std::string> current = std::make_shared<std::string>();
};

TEST_P(BrowseTest, PagesByKeysetAsTheRowsScroll) {
    for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"})
        tables->addPar(code);
    ScriptedRun run = start();
    run.focus("?BROWSE:1");

    // One key and the state expected after it. The steps share one window, so each starts from the
    // state the previous one left.
    struct Step {
        int key;
        std::vector<std::string> rows;
        std::string highlighted;
    };
    // Paging keeps the highlight's position within the page while a full page remains: from A2-A4
    // with A3, the second row, PageDown shows A5-A7 with A6. Only A8 is left after that, so the
    // next PageDown shows the last page, A6-A8, and highlights its last row. PageUp mirrors this:
    // from A3-A5 only two rows precede, so the first page appears with A1 highlighted. Down on the
    // last row and Up on the first change nothing.
    const std::vector<Step> steps{
        {0, {"A1", "A2", "A3"}, "A1"},
        {KeyCode::Down, {"A1", "A2", "A3"}, "A2"},
        {KeyCode::Down, {"A1", "A2", "A3"}, "A3"},
        {KeyCode::Down, {"A2", "A3", "A4"}, "A4"},
        {KeyCode::Up, {"A2", "A3", "A4"}, "A3"},
        {KeyCode::PageDown, {"A5", "A6", "A7"}, "A6"},
        {KeyCode::PageDown, {"A6", "A7", "A8"}, "A8"},
        {KeyCode::Down, {"A6", "A7", "A8"}, "A8"},
        {KeyCode::PageUp, {"A3", "A4", "A5"}, "A5"},
        {KeyCode::PageUp, {"A1", "A2", "A3"}, "A1"},
        {KeyCode::Up, {"A1", "A2", "A3"}, "A1"},
        {KeyCode::End, {"A6", "A7", "A8"}, "A8"},
        {KeyCode::Home, {"A1", "A2", "A3"}, "A1"},
    };
    for (const Step& step : steps) {
        // Key 0 stands for no key, so the first step checks the list as it opens.
        if (step.key != 0)
            run.pressKey(step.key);
        ControlView list = upper(run);
        EXPECT_EQ(firstColumn(list), step.rows) << "after key " << step.key;
        EXPECT_EQ(list.highlighted(0), step.highlighted) << "after key " << step.key;
    }
    // The toolbar's navigation moves the list from elsewhere in the window too.
    run.focus("?PAR:CODE");
    run.pressKey(KeyCode::End);
    EXPECT_EQ(upper(run).highlighted(0), "A8");
    // Its help button is the list's help control.
    run.pressKey(KeyCode::F1);
    EXPECT_EQ(run.top().statusBar.at(0), "?Help");
    run.close();
    // Closing counts as cancelled, yet the highlighted record's code is still handed out through
    // the shared string.
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_EQ(*current, "A8");
}

TEST_P(BrowseTest, EntryLocatorPositionsCaseSensitively) {
    // Bytewise, capitals come before small letters: B, C, a, b.
    for (const char* code : {"b", "C", "a", "B"})
        tables->addPar(code, std::string("name ") + code);
    ScriptedRun run = start();
    // Three of the four rows fit, so "b" lies beyond the first page and the first locator case has
    // to bring in rows that are not yet visible.
    EXPECT_EQ(firstColumn(upper(run)), (std::vector<std::string>{"B", "C", "a"}));
    EXPECT_EQ(upper(run).locatorEntry, run.top().control("?PAR:CODE").number)
        << "the list names the entry that what is typed on it goes to";

    struct Case {
        const char* typed;
        const char* highlighted;
    };
    // The locator highlights the first code at or after the typed text, or the last row if there
    // is none. "Bz" falls between B and C and lands on C, "c" is past every code and lands on b,
    // and "A" precedes them all and lands on B.
    for (const Case& c :
         {Case{"b", "b"}, Case{"a", "a"}, Case{"C", "C"}, Case{"Bz", "C"}, Case{"c", "b"}, Case{"A", "B"}}) {
        run.type("?PAR:CODE", c.typed);
        EXPECT_EQ(upper(run).highlighted(0), c.highlighted) << "typed " << c.typed;
    }
    run.close();
    run.finish();
}

TEST_P(BrowseTest, LowerListFollowsTheHighlightedParent) {
    tables->addPar("P1");
    tables->addPar("P2");
    tables->addPar("P3");
    tables->addChi("P1", "10", "", "uno");
    tables->addChi("P1", "20", "", "dos");
    tables->addChi("P3", "30", "", "tres");
    ScriptedRun run = start();
    EXPECT_EQ(firstColumn(lower(run)), (std::vector<std::string>{"10", "20"}));

    // P2 has no children, so the lower list must drop P1's rows, and a selection of 0 means no row
    // is highlighted.
    run.highlight("?BROWSE:1", 2);
    EXPECT_TRUE(lower(run).rows.empty());
    EXPECT_EQ(lower(run).selected, 0);

    run.highlight("?BROWSE:1", 3);
    // Whole rows are compared here, so the text column must belong to P3's child as well as the
    // line number.
    EXPECT_EQ(lower(run).rows, (std::vector<std::vector<std::string>>{{"30", "tres"}}));

    // A change of order keeps the parent highlighted, and so its children.
    run.chooseTab("?TAB2");
    EXPECT_EQ(upper(run).highlighted(0), "P3");
    EXPECT_EQ(firstColumn(lower(run)), (std::vector<std::string>{"30"}));
    run.close();
    run.finish();
}

TEST_P(BrowseTest, StepLocatorMovesTheHighlightByTypedCharacters) {
    tables->addPar("P1");
    for (const char* line : {"10", "20", "30", "40", "a0"})
        tables->addChi("P1", line);
    ScriptedRun run = start();
    run.focus("?LIST");
    EXPECT_EQ(lower(run).locatorEntry, 0) << "a step locator has no entry";
    struct Case {
        char typed;
        const char* highlighted;
    };
    // Bytewise, "A" sorts after the digits and before "a0".
    for (const Case& c : {Case{'3', "30"}, Case{'1', "10"}, Case{'A', "a0"}}) {
        // The cast keeps a character above 127 from turning into a negative key code on platforms
        // where char is signed.
        run.pressKey(KeyCode::character(static_cast<unsigned char>(c.typed)));
        EXPECT_EQ(lower(run).highlighted(0), c.highlighted) << "typed " << c.typed;
    }
    // The toolbar now drives the list that had the focus last.
    run.focus("?PAR:CODE");
    run.pressKey(KeyCode::Home);
    EXPECT_EQ(lower(run).highlighted(0), "10");
    run.close();
    run.finish();
}

TEST_P(BrowseTest, SingleValueRangeKeepsOneParentsChildren) {
    tables->addPar("P1");
    tables->addPar("P2");
    for (const char* line : {"10", "20", "30"})
        tables->addChi("P1", line);
    for (const char* line : {"15", "25"})
        tables->addChi("P2", line);
    // With a fixed parent the lower list ignores the upper one: P1 stays highlighted above while
    // P2's lines show below.
    BrowseOptions options;
    options.fixedParent = "P2";
    ScriptedRun run = start(options);
    EXPECT_EQ(upper(run).highlighted(0), "P1");
    EXPECT_EQ(firstColumn(lower(run)), (std::vector<std::string>{"15", "25"}));

    // Stepping stays inside the range: "3" finds no line of P2 at or after it, so the last one.
    run.focus("?LIST");
    run.pressKey(KeyCode::character('2'));
    EXPECT_EQ(lower(run).highlighted(0), "25");
    run.pressKey(KeyCode::character('3'));
    EXPECT_EQ(lower(run).highlighted(0), "25");
    run.pressKey(KeyCode::character('1'));
    EXPECT_EQ(lower(run).highlighted(0), "15");

    // An insert takes the range's value, not the highlighted parent's.
    run.press("?Insert");
    EXPECT_EQ(run.top().control("?CHI:CODE").value, "P2");
    run.type("?CHI:LINE", "35");
    run.press("?OK");
    // The form is gone and the lower list has read again: the new line is in its sorted place and
    // highlighted.
    EXPECT_EQ(firstColumn(lower(run)), (std::vector<std::string>{"15", "25", "35"}));
    EXPECT_EQ(lower(run).highlighted(0), "35");
    run.close();
    run.finish();
}

TEST_P(BrowseTest, InsertThroughARangedListPrimesTheRangeAndHighlightsTheNewRow) {
    tables->addPar("P1");
    tables->addPar("P2");
    // Only P1 gets a child, so the insert below starts from an empty list under P2, where there is
    // no existing row to take the parent's code from.
    tables->addChi("P1", "10");
    ScriptedRun run = start();
    run.highlight("?BROWSE:1", 2);
    run.press("?Insert");
    // This stops the test if the form did not open, as the steps after it name controls of that
    // form.
    ASSERT_EQ(run.top().caption, "Hijo");
    EXPECT_EQ(run.top().control("?CHI:CODE").value, "P2");
    run.type("?CHI:LINE", "05");
    run.press("?OK");
    ASSERT_EQ(run.top().caption, "Padres e Hijos");
    EXPECT_EQ(lower(run).rows, (std::vector<std::vector<std::string>>{{"05", ""}}));
    EXPECT_EQ(lower(run).selected, 1);

    // Reads the record back through the table itself, to show that it was stored under P2 and not
    // merely displayed. Both key fields must be set before the fetch, which looks the record up by
    // them; the Benign level is the result expected when it is found.
    ASSERT_EQ(tables->chiFile.tryUseFile().ok(), true);
    setText(tables->chi.CODE, "P2");
    setText(tables->chi.LINE, "05");
    EXPECT_EQ(tables->chiFile.fetch(CHI.key(ChiByCodeLine)), platform::Level::Benign);
    run.close();
    run.finish();
}

TEST_P(BrowseTest, ListReadsAgainAndHighlightsTheInsertedOrChangedRecord) {
    for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6"})
        tables->addPar(code, std::string("n") + code);
    ScriptedRun run = start();

    run.press("?Insert:3");
    // A45 sorts between A4 and A5, beyond the first page of three rows, so the list has to move to
    // highlight it.
    run.type("?PAR:CODE", "A45");
    run.press("?OK");
    EXPECT_EQ(upper(run).highlighted(0), "A45");

    // Changed by name on the name order, the record moves and stays highlighted.
    run.chooseTab("?TAB2");
    run.highlight("?BROWSE:1", 1);
    // The code is taken from the screen, so the checks below hold whichever record comes first by
    // name.
    std::string const changed = upper(run).highlighted(0);
    run.press("?Change:3");
    run.type("?PAR:NAME", "zz");
    run.press("?OK");
    EXPECT_EQ(upper(run).highlighted(0), changed);
    // "zz" sorts after the other names, which start with "n", so the changed record moves to the
    // end of the order and must be the last visible row.
    EXPECT_EQ(upper(run).rows.back(), (std::vector<std::string>{changed, "zz"}));

    // A cancelled form leaves the list and the current record as they were.
    run.press("?Change:3");
    run.type("?PAR:NAME", "otro");
    run.press("?Cancel");
    EXPECT_EQ(upper(run).highlighted(0), changed);

    // After a delete the row is gone and a neighbour is highlighted.
    run.press("?Delete:3");
    // A delete takes two confirmations: OK on the form and then Yes to the question that follows.
    run.press("?OK");
    run.answer(platform::ui::MessageButton::Yes);
    // Only the absence of the deleted code is checked, which leaves open which neighbour takes the
    // highlight.
    EXPECT_NE(upper(run).highlighted(0), changed);
    for (const auto& row : upper(run).rows)
        EXPECT_NE(row[0], changed);
    run.close();
    run.finish();
}

TEST_P(BrowseTest, WithdrawnActionsAreRefusedHoweverAsked) {
    tables->addPar("P1");
    BrowseOptions options;
    // The withdrawn actions are a set of bits, combined with OR from the ListAction values.
    options.withdrawnUpper =
        static_cast<std::uint8_t>(ListAction::Insert) | static_cast<std::uint8_t>(ListAction::Change);
    ScriptedRun run = start(options);
    // The id identifies the browse window. If the top window still has it after a request, no form
    // was opened over it.
    std::uint64_t const browse = run.top().id;
    // Exporting changes nothing, so it stays whatever else is withdrawn.
    EXPECT_EQ(upper(run).listActions,
              static_cast<std::uint8_t>(ListAction::Delete) | static_cast<std::uint8_t>(ListAction::Export));
    EXPECT_EQ(upper(run).popup, (std::vector<std::string>{"&Suprimir", "E&xportar"}));
    // Empties the refusals recorded so far, so that the count below covers only the requests made
    // from here on.
    run.takeRefusals();

    run.press("?Insert:3");
    run.focus("?BROWSE:1");
    run.pressKey(KeyCode::Insert);
    run.doubleClick("?BROWSE:1", 1);
    run.pressKey(KeyCode::Enter);
    // Asks for the action directly on the list, which tests the refusal without going through a
    // button, a key or a double-click.
    run.listAction("?BROWSE:1", ListAction::Insert);
    run.listAction("?BROWSE:1", ListAction::Change);
    EXPECT_EQ(run.top().id, browse) << "a withdrawn action opened its form";
    // Six requests were made by button, key, double-click and list action, but four refusals are
    // expected, so the two counts are not meant to match one to one.
    EXPECT_EQ(run.takeRefusals().size(), 4u);

    // What was not withdrawn still works.
    run.listAction("?BROWSE:1", ListAction::Delete);
    EXPECT_EQ(run.top().caption, "Padre");
    run.press("?Cancel");
    run.close();
    run.finish();
}

TEST_P(BrowseTest, KilledPopupTakesNoListActions) {
    tables->addPar("P1");
    BrowseOptions options;
    options.killPopup = true;
    ScriptedRun run = start(options);
    std::uint64_t const browse = run.top().id;
    EXPECT_TRUE(upper(run).popup.empty());
    // Only the upper list loses its menu. The lower one keeps its own, with its own wording.
    EXPECT_EQ(lower(run).popup, (std::vector<std::string>{"&Insertar", "&Cambiar", "&Borrar", "E&xportar"}));
    run.takeRefusals();
    run.listAction("?BROWSE:1", ListAction::Change);
    // The request names an action the list would otherwise take, so it is the missing menu that
    // makes it be refused.
    EXPECT_EQ(run.top().id, browse);
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    // The button still changes.
    run.press("?Change:3");
    EXPECT_EQ(run.top().caption, "Padre");
    run.press("?Cancel");
    run.close();
    run.finish();
}

TEST_P(BrowseTest, SelectModeEndsCompletedWithTheChosenRecordCurrent) {
    for (const char* code : {"P1", "P2", "P3"})
        tables->addPar(code);
    struct Case {
        const char* how;
        int row;
    };
    // Both ways of choosing run on the same three parents, each in a window of its own, and must
    // end alike.
    for (const Case& c : {Case{"button", 2}, Case{"double-click", 3}}) {
        BrowseOptions options;
        options.request = Request::Select;
        ScriptedRun run = start(options);
        EXPECT_TRUE(run.top().control("?Select:2").visible);
        if (std::string(c.how) == "button") {
            run.highlight("?BROWSE:1", c.row);
            run.press("?Select:2");
        } else {
            // The double-click both highlights the row and chooses it, so no separate highlight is
            // needed.
            run.doubleClick("?BROWSE:1", c.row);
        }
        // Choosing ends the window by itself, so there is no close before finish.
        EXPECT_EQ(run.finish(), Response::Completed) << c.how;
        // The codes P1 to P3 stand on rows 1 to 3, so the row number gives the expected code: row
        // 2 is P2.
        EXPECT_EQ(*current, "P" + std::to_string(c.row)) << c.how;
    }
}

TEST_P(BrowseTest, HiddenSelectCannotBeChosen) {
    tables->addPar("P1");
    ScriptedRun run = start();
    EXPECT_FALSE(run.top().control("?Select:2").visible);
    run.takeRefusals();
    run.press("?Select:2");
    // Pressing a hidden button must be recorded as one refusal, not silently ignored.
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    // Not selecting, a double-click changes the row instead of ending the window.
    run.doubleClick("?BROWSE:1", 1);
    EXPECT_EQ(run.top().caption, "Padre");
    run.press("?Cancel");
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(BrowseTest, ViewRequestOffersNoUpdates) {
    tables->addPar("P1");
    BrowseOptions options;
    options.request = Request::View;
    ScriptedRun run = start(options);
    std::uint64_t const browse = run.top().id;
    // Export is the one action left in both lists, since it only reads.
    EXPECT_EQ(upper(run).listActions, static_cast<std::uint8_t>(ListAction::Export));
    EXPECT_EQ(lower(run).listActions, static_cast<std::uint8_t>(ListAction::Export));
    // Tries the button, the double-click and the Delete key in turn. None of them may open a form
    // in a window that only views.
    run.press("?Insert:3");
    run.doubleClick("?BROWSE:1", 1);
    run.focus("?BROWSE:1");
    run.pressKey(KeyCode::Delete);
    EXPECT_EQ(run.top().id, browse);
    run.close();
    run.finish();
}

TEST_P(BrowseTest, EmptyTableShowsEmptyListsWithNothingToChange) {
    ScriptedRun run = start();
    EXPECT_TRUE(upper(run).rows.empty());
    EXPECT_TRUE(lower(run).rows.empty());
    std::uint64_t const browse = run.top().id;
    // With no row highlighted there is no record to change or delete, so the buttons must leave
    // the browse on top.
    run.press("?Change:3");
    run.press("?Delete:3");
    EXPECT_EQ(run.top().id, browse);
    run.close();
    run.finish();
}

using Rows = std::vector<std::vector<std::string>>;

// Rows `from` to `to` (from 0, `to` excluded, both clipped to the list) of a list of `codes`.
Rows slice(const Rows& all, std::ptrdiff_t from, std::ptrdiff_t to) {
    // The size is made signed because callers pass positions before the start, such as 0 - 5 for
    // the page before the first row.
    auto const size = static_cast<std::ptrdiff_t>(all.size());
    // The start is clipped first because it is the lower bound for the end, which keeps the range
    // valid. With 30 rows, -5 to 0 becomes 0 to 0 and is empty, while 26 to 31 becomes 26 to 30
    // and gives four rows.
    from = std::clamp<std::ptrdiff_t>(from, 0, size);
    to = std::clamp<std::ptrdiff_t>(to, from, size);
    return Rows(all.begin() + from, all.begin() + to);
}

// Adds parents P01, P02... named n01, n02... to `all` (the upper list's rows) until it has `count`.
void addParents(Tables& tables, Rows& all, std::size_t count) {
    // The size of the list tells where to go on, so a later call with a larger count adds only the
    // missing parents and a smaller count adds none. The list must therefore hold exactly what the
    // table holds.
    while (all.size() < count) {
        std::size_t const i = all.size() + 1;
        // The leading zero keeps the order of the codes equal to that of their numbers. This holds
        // up to 99: "P100" would sort before "P11".
        std::string const number = (i < 10 ? "0" : "") + std::to_string(i);
        tables.addPar("P" + number, "n" + number);
        all.push_back({"P" + number, "n" + number});
    }
}

TEST_P(BrowseTest, PublishesThePagesAroundTheVisibleRows) {
    constexpr std::ptrdiff_t page = 5;
    Rows all;
    addParents(*tables, all, 30);
    BrowseOptions options;
    options.pageRows = page;
    ScriptedRun run = start(options);
    run.focus("?BROWSE:1");

    // Several keys are pressed before each check, and the steps continue from one another in one
    // window.
    struct Step {
        std::vector<int> keys;
        std::ptrdiff_t firstVisible; // from 0
        std::string highlighted;
    };
    // For example, from the last page with P30, two PageUps give rows 15 to 19 with P20, the fifth
    // row of its page, and Down at that last row scrolls by one to 16 with P21. After Home and
    // five Downs, one row has scrolled off and only P01 lies before, so PageUp falls back to the
    // first page and its first row.
    const std::vector<Step> steps{
        {{}, 0, "P01"},
        {{KeyCode::PageDown}, 5, "P06"},                                          // a full page after
        {{KeyCode::Down, KeyCode::Down, KeyCode::Down, KeyCode::Down}, 5, "P10"}, // inside the page
        {{KeyCode::Down}, 6, "P11"}, // a row down at the last row
        {{KeyCode::Up, KeyCode::Up, KeyCode::Up, KeyCode::Up, KeyCode::Up}, 5, "P06"}, // a row up
        {{KeyCode::End}, 25, "P30"},
        {{KeyCode::PageUp, KeyCode::PageUp, KeyCode::Down}, 16, "P21"},
        {{KeyCode::PageDown}, 21, "P26"}, // exactly a page left after the visible rows
        {{KeyCode::PageDown}, 25, "P30"}, // less than a page left: the last page
        {{KeyCode::Home, KeyCode::Down, KeyCode::Down, KeyCode::Down, KeyCode::Down, KeyCode::Down},
         1,
         "P06"},
        {{KeyCode::PageUp}, 0, "P01"}, // less than a page before: the first page
    };
    for (const Step& step : steps) {
        for (int key : step.keys)
            run.pressKey(key);
        ControlView list = upper(run);
        std::ptrdiff_t const at = step.firstVisible;
        std::string const where = "at row " + std::to_string(at) + " highlighting " + step.highlighted;
        EXPECT_EQ(list.rows, slice(all, at, at + page)) << where;
        EXPECT_EQ(list.highlighted(0), step.highlighted) << where;
        // The pages beside the visible rows are clipped at the ends of the list: with row 1 shown
        // first, the page before holds only P01, and with row 21 first, the page after holds only
        // P27 to P30.
        EXPECT_EQ(list.rowsBefore, slice(all, at - page, at)) << where;
        EXPECT_EQ(list.rowsAfter, slice(all, at + page, at + 2 * page)) << where;
        // The first and last pages do not depend on where the list stands, so they are the same in
        // each step.
        EXPECT_EQ(list.firstRows, slice(all, 0, page)) << where;
        EXPECT_EQ(list.lastRows, slice(all, 30 - page, 30)) << where;
        // The neighbour reads leave the highlighted row the current record.
        EXPECT_EQ(run.top().control("?PAR:CODE").value, step.highlighted) << where;
    }
    run.close();
    run.finish();
    EXPECT_EQ(*current, "P01");
}

TEST_P(BrowseTest, ListOfAtMostAPageHasNothingAroundIt) {
    Rows all;
    // The counts must rise, because the parents stay in the table between rounds and are only
    // added to.
    for (std::size_t count : {0, 3, 5}) {
        SCOPED_TRACE(std::to_string(count) + " rows");
        addParents(*tables, all, count);
        BrowseOptions options;
        options.pageRows = 5;
        ScriptedRun run = start(options);
        // Key 0 again presses nothing. Paging or going to the end must not move a list that fits
        // on one page.
        for (int key : {0, KeyCode::PageDown, KeyCode::End}) {
            if (key != 0) {
                run.focus("?BROWSE:1");
                run.pressKey(key);
            }
            ControlView list = upper(run);
            EXPECT_EQ(list.rows, all);
            EXPECT_TRUE(list.rowsBefore.empty());
            EXPECT_TRUE(list.rowsAfter.empty());
            // With no more rows than a page, the first and the last page are both the whole list,
            // down to an empty one.
            EXPECT_EQ(list.firstRows, all);
            EXPECT_EQ(list.lastRows, all);
        }
        run.close();
        run.finish();
    }
}

TEST_P(BrowseTest, PlaceOfTheVisibleRowsIsCountedInAShortListAndEstimatedFromTheKeysInALongOne) {
    using platform::ui::ListPlace;
    // One run: how many rows there are, how many may be counted, the keys to press and the place
    // expected then. The place gives where the visible rows begin and end as shares of the list,
    // scaled to ListPlace::whole.
    struct Step {
        std::size_t rows;
        std::size_t counted; // the rows counted on a side before the keys place the list
        std::vector<int> keys;
        ListPlace place;
        int tolerance; // 0: counted exactly
    };
    constexpr int whole = ListPlace::whole;
    constexpr std::size_t byKeys = 3; // fewer rows than a page: a side with a page of rows is not counted
    // 9 rows by 5: the pages around the visible rows hold all of them. 30 rows: counted on each
    // side, or else placed by their codes P01 ... P30, which spread evenly.
    const std::vector<Step> steps{
        {9, byKeys, {}, {0, 5555}, 0},
        {9, byKeys, {KeyCode::End}, {4444, whole}, 0},
        {30, 1000, {}, {0, whole * 5 / 30}, 0},
        {30, 1000, {KeyCode::PageDown, KeyCode::PageDown}, {whole * 10 / 30, whole * 15 / 30}, 0},
        {30, 1000, {KeyCode::End}, {whole * 25 / 30, whole}, 0},
        {30, 21, {KeyCode::PageDown}, {whole * 5 / 30, whole * 10 / 30}, 0}, // 5 and 20 rows beside
        {30, 21, {}, {0, whole * 4 / 29}, 40}, // 25 rows after: more than are counted
        {30, byKeys, {KeyCode::PageDown, KeyCode::PageDown}, {whole * 10 / 29, whole * 14 / 29}, 40},
        {30, byKeys, {KeyCode::End}, {whole * 25 / 29, whole}, 40},
    };
    Rows all;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.rows) + " rows, " + std::to_string(step.counted) + " counted, " +
                     std::to_string(step.keys.size()) + " keys");
        // The steps go from 9 rows to 30 and never back, since rows are only added.
        addParents(*tables, all, step.rows);
        BrowseOptions options;
        options.pageRows = 5;
        options.countedRows = step.counted;
        ScriptedRun run = start(options);
        run.focus("?BROWSE:1");
        for (int key : step.keys)
            run.pressKey(key);
        ListPlace const place = upper(run).place;
        // A tolerance of 0 demands the exact number. The 40 allowed for an estimate is 0.4 percent
        // of the scale.
        EXPECT_NEAR(place.from, step.place.from, step.tolerance);
        EXPECT_NEAR(place.to, step.place.to, step.tolerance);
        run.close();
        run.finish();
    }
}

TEST_P(BrowseTest, DraggingTheScrollbarShowsTheRowsAtThatPlace) {
    Rows all;
    addParents(*tables, all, 60);
    // Twelve children of P30 between those of its neighbours.
    for (const char* code : {"P29", "P31"})
        tables->addChi(code, "15");
    for (int line = 10; line < 22; ++line)
        tables->addChi("P30", std::to_string(line));
    struct Case {
        int place;
        std::string highlighted;
        std::string firstVisible;
    };
    struct Way {
        const char* what;
        std::size_t counted;
        std::vector<Case> cases;
        int atP30;                            // a place that shows P30 first
        std::vector<std::string> lowerMiddle; // the lower list at 5000; empty: any full page
    };
    // Counted, a place is the share of the 60 rows before the first one shown, the last page at
    // most; by the keys, it locates the code standing there, P01 ... P60 spreading evenly, so both
    // ways agree. The ends are the first and last pages.
    const std::vector<Way> ways{
        {"counted",
         1000,
         {{5000, "P31", "P31"},
          {0, "P01", "P01"},
          {10000, "P60", "P56"},
          {2542, "P16", "P16"},
          {9900, "P56", "P56"},
          {9166, "P56", "P56"},
          {9083, "P55", "P55"}},
         4833,
         {"16", "17", "18", "19", "20"}},
        {"by the keys",
         3,
         {{5000, "P31", "P31"},
          {0, "P01", "P01"},
          {10000, "P60", "P56"},
          {2542, "P16", "P16"},
          {9999, "P60", "P56"}},
         4900,
         {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        BrowseOptions options;
        options.pageRows = 5;
        options.countedRows = way.counted;
        ScriptedRun run = start(options);
        run.focus("?BROWSE:1");
        for (const Case& c : way.cases) {
            run.scroll("?BROWSE:1", c.place);
            ControlView const list = upper(run);
            EXPECT_EQ(list.highlighted(0), c.highlighted) << c.place;
            EXPECT_EQ(firstColumn(list).front(), c.firstVisible) << c.place;
            EXPECT_EQ(run.top().control("?PAR:CODE").value, c.highlighted)
                << "the highlighted row is current";
        }
        // The lower list jumps within its range only.
        run.scroll("?BROWSE:1", way.atP30);
        // The lower list's checks make sense only for P30's children, so the test stops here if
        // another parent is highlighted.
        ASSERT_EQ(upper(run).highlighted(0), "P30");
        for (auto const& [place, lines] : std::vector<std::pair<int, std::vector<std::string>>>{
                 {10000, {"17", "18", "19", "20", "21"}}, {0, {"10", "11", "12", "13", "14"}}}) {
            run.scroll("?LIST", place);
            EXPECT_EQ(firstColumn(lower(run)), lines) << place;
        }
        // Counted, half of the twelve lines is six before the first one shown, 10 to 15, so the
        // page starts at 16.
        run.scroll("?LIST", 5000);
        if (way.lowerMiddle.empty())
            EXPECT_EQ(firstColumn(lower(run)).size(), 5u);
        else
            EXPECT_EQ(firstColumn(lower(run)), way.lowerMiddle);
        // Scrolling the children must not move the parents.
        EXPECT_EQ(upper(run).highlighted(0), "P30");
        // Only a list has a place to drag to.
        run.scroll("?PAR:CODE", 0);
        EXPECT_NE(run.top().error, "");
        run.close();
        run.finish();
    }
}

TEST_P(BrowseTest, ExportWritesEveryRowInTheListsOrderAndRangeAsShownForASpreadsheet) {
    // Names ordered otherwise than codes, with what a spreadsheet file must quote.
    struct Parent {
        const char* code;
        const char* name;
    } const parents[] = {
        {"P1", "Zoe"},  {"P2", "Ñandú; \"el\" €"}, {"P3", "Árbol"},        {"P4", "Beta, la"},
        {"P5", "Alfa"}, {"P6", "Mónica"},          {"P7", "Casa\"vieja\""}};
    for (const Parent& parent : parents)
        tables->addPar(parent.code, parent.name);
    tables->addChi("P2", "L1", "", "línea 1\nlínea 2");
    tables->addChi("P2", "L2", "", "con ; y \"comillas\"");
    tables->addChi("P2", "L3", "", "texto largo que la lista muestra cortado");
    tables->addChi("P2", "L4", "", "€ y ñ");
    // This child of another parent must stay out of the lower list's export.
    tables->addChi("P1", "L9", "", "de otro padre");

    ScriptedRun run = start();
    run.chooseTab("?TAB2");
    // The expected rows are taken from the screen, so the export is held to the order and cells
    // the window itself shows. This must be done before exporting, as it moves the highlight.
    auto const byName = pagedOnScreen(run, "?BROWSE:1");
    ASSERT_EQ(byName.size(), 7u);
    // P2 highlighted: the lower list holds its children only.
    run.focus("?BROWSE:1");
    run.pressKey(KeyCode::End);
    // P2's place by name is not assumed: the search climbs from the end, and seven steps are
    // enough to pass all seven parents.
    for (int i = 0; i < 7 && upper(run).highlighted(0) != "P2"; ++i)
        run.pressKey(KeyCode::Up);
    ASSERT_EQ(upper(run).highlighted(0), "P2");
    auto const children = pagedOnScreen(run, "?LIST");
    ASSERT_EQ(children.size(), 4u);

    // Drops earlier downloads, so that the two exports below are the first and second entries.
    user.takeDownloads();
    run.listAction("?BROWSE:1", ListAction::Export);
    run.listAction("?LIST", ListAction::Export);
    auto const downloads = user.takeDownloads();
    // The loop below indexes the expected files by download, so their number must match before it
    // runs.
    ASSERT_EQ(downloads.size(), 2u);
    struct Expected {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;
    } const expected[] = {{{"Código", "Nombre"}, byName}, {{"Línea", "Texto"}, children}};
    for (std::size_t i = 0; i < downloads.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "parents by name" : "children of P2");
        EXPECT_EQ(downloads[i].name, "Padres e Hijos.csv");
        EXPECT_TRUE(downloads[i].finished && downloads[i].complete);
        auto const read = test_support::readCsvWithPython(downloads[i].bytes);
        ASSERT_TRUE(read.read) << read.error;
        EXPECT_TRUE(read.byteOrderMark);
        // At least the header must be there before the first row is read and the others are
        // compared from the second on.
        ASSERT_FALSE(read.rows.empty());
        EXPECT_EQ(read.rows[0], expected[i].header);
        EXPECT_EQ(std::vector(read.rows.begin() + 1, read.rows.end()), expected[i].rows);
    }
    EXPECT_EQ(children[0][1], "línea 1\nlínea 2") << "the line break stays inside its cell";
    // The message is that of the last export, the four children, not the seven parents exported
    // before.
    EXPECT_EQ(run.top().statusBar.at(0), "Exportadas 4 filas.");
    EXPECT_EQ(upper(run).highlighted(0), "P2") << "exporting leaves the list where it was";
    run.close();
    run.finish();
}

TEST_P(BrowseTest, ACancelledExportStopsReadingAndIsAbandoned) {
    {
        // Enough rows for several parts, written as one transaction so the test stays quick.
        auto connection = tables->parFile.connection();
        ASSERT_TRUE(connection.ok());
        // The transaction is begun on the connection of the parents' own file, and it must be
        // committed before the window starts so that the window finds the rows.
        auto transaction = platform::data::Transaction::begin(*connection.value());
        ASSERT_TRUE(transaction.ok());
        // Starting at 10000 gives the codes one width, so they sort by number and the last one is
        // C12999.
        for (int i = 0; i < 3000; ++i)
            tables->addPar("C" + std::to_string(10000 + i), "nombre bastante largo " + std::to_string(i));
        ASSERT_TRUE(transaction.value().commit().ok());
    }
    ScriptedRun run = start();
    // Must be set before the export starts, so that the user cancels once the first part has
    // arrived.
    user.cancelDownloadsAfter(1);
    run.listAction("?BROWSE:1", ListAction::Export);
    auto const downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].parts, 1u) << "nothing is sent once the user cancelled";
    // A cancelled download is still brought to an end, but it is marked as not complete, so a
    // partial file is not taken for a whole one.
    EXPECT_TRUE(downloads[0].finished);
    EXPECT_FALSE(downloads[0].complete);
    EXPECT_EQ(run.top().statusBar.at(0), "Exportación cancelada.");
    // The list still answers.
    run.focus("?BROWSE:1");
    run.pressKey(KeyCode::End);
    EXPECT_EQ(upper(run).highlighted(0), "C12999");
    run.close();
    run.finish();
}

TEST_P(BrowseTest, ExportStaysWhenTheMenuIsGoneAndTheWindowOnlyViews) {
    tables->addPar("P1", "Uno");
    BrowseOptions options;
    options.killPopup = true;
    options.request = Request::View;
    ScriptedRun run = start(options);
    EXPECT_TRUE(upper(run).popup.empty());
    // Neither the missing menu nor the view request may block the export: the file must be
    // complete and no refusal recorded.
    run.listAction("?BROWSE:1", ListAction::Export);
    auto const downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].complete);
    EXPECT_TRUE(run.takeRefusals().empty());
    run.close();
    run.finish();
}

// The bodies defined with TEST_P run only once their suite is instantiated with parameters, so the
// fixture named here must be the one they use.
ZEMO_ENGINES(BrowseTest);

} // namespace
