// The record of changes of a record (QEL900), opened from the AEAx class browse: what it shows, in
// which order, and who may open it.

#include "libs/tarv/SecurityGlobals.h"
#include "moduleResources.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/HistoryWindow.h"

#include <cstring>

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;

namespace screens {

namespace {

// The window context of the running test, for the history procedure, which the browse reaches
// through a plain function.
const ZEMO::WindowContext* runningContext = nullptr;

void runHistory(std::string_view table, std::int64_t record, std::string_view key) {
    ZEMO::enterProcedure<ZEMO::HistoryWindow>(
        {"QEL900", &moduleResources(), "ZEMO$ZEMO900"}, ZEMO::tableField, *runningContext,
        ZEMO::HistoryWindow::Subject{std::string(table), record, std::string(key)});
}

class HistoryScreen : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        context.history = &runHistory;
        runningContext = &context;
        grant("qel900", {0, 0, 0, 1});
    }

    // The history rows without their time, which the test cannot know.
    static std::vector<std::string> lines(const test_support::ControlView& list) {
        std::vector<std::string> shown;
        for (const auto& row : list.rows)
            shown.push_back(row.at(1) + "|" + row.at(2) + "|" + row.at(3) + "|" + row.at(4) + "|" +
                            row.at(5));
        return shown;
    }
};

TEST_P(HistoryScreen, ShowsEveryChangeOfTheHighlightedRecordNewestFirst) {
    addClasses({{"A1", "Primera"}, {"B2", "Otra"}});
    std::strcpy(GAX::USUARIO, "berta");
    ScriptedRun run = startBrowse();
    std::uint64_t const browse = run.top().id;
    EXPECT_NE(run.top().control("?BROWSE:1").listActions & static_cast<std::uint8_t>(ListAction::History), 0);
    EXPECT_EQ(run.top().control("?BROWSE:1").popup.back(), "&Historial");

    run.press("?Change:3");
    run.type("?IND:DESCRIPCION", "Primera clase");
    run.press("?OK");
    ASSERT_EQ(run.top().id, browse);

    run.listAction("?BROWSE:1", ListAction::History);
    auto history = run.top();
    ASSERT_NE(history.id, browse) << "the history window opened";
    EXPECT_EQ(history.caption, "Historial de Cambios de IND A1");
    EXPECT_EQ(lines(history.control("?LIST")), (std::vector<std::string>{
                                                   "berta|Cambio|DESCRIPCION|Primera|Primera clase",
                                                   "ana|Alta|INDICE||A1",
                                                   "ana|Alta|DESCRIPCION||Primera",
                                               }));
    EXPECT_EQ(history.control("?LIST").rows.at(0).at(0).size(), 19u) << "dd.mm.yyyy hh:mm:ss";
    EXPECT_EQ(history.control("?LIST").selected, 1);
    run.press("?Close");
    ASSERT_EQ(run.top().id, browse);

    // The other record's history holds only its own insert.
    run.highlight("?BROWSE:1", 2);
    run.listAction("?BROWSE:1", ListAction::History);
    EXPECT_EQ(lines(run.top().control("?LIST")),
              (std::vector<std::string>{"ana|Alta|INDICE||B2", "ana|Alta|DESCRIPCION||Otra"}));
    run.press("?Close");
    run.press("?Close");
    run.finish();
}

TEST_P(HistoryScreen, OnlyAUserWithTheHistoryRightOpensIt) {
    addClasses({{"A1", "Primera"}});
    struct Case {
        const char* what;
        bool granted;
        GAX40::Rights onBrowse;
    } const cases[] = {
        {"no history right", false, {1, 1, 1, 0}},
        {"view only on the browse, with the history right", true, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.granted)
            grant("qel900", {0, 0, 0, 1});
        else
            service.grants.erase("qel900");
        grant("qel020", c.onBrowse);
        ScriptedRun run = startBrowse();
        std::uint64_t const browse = run.top().id;
        // Without a right to change, the menu is gone but the key (the list action) still works.
        run.listAction("?BROWSE:1", ListAction::History);
        EXPECT_EQ(run.top().id != browse, c.granted);
        if (run.top().id != browse)
            run.press("?Close");
        run.press("?Close");
        run.finish();
    }
}

} // namespace

ZEMO_ENGINES(HistoryScreen);

} // namespace screens
