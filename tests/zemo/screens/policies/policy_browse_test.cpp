// The policies browse: its five orders by tab with their locators, the AEAx entries of the
// highlighted policy below, the forms each list calls, and a browse run for view.

#include "PolicyScreenTest.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ListAction.h"

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using Strings = std::vector<std::string>;

// Rows are recognised by policy number, the first column, whatever the tab sorts by.
class PolicyBrowse : public PolicyScreenTest {
protected:
    // Numbers, expiry dates, brokers, companies and types each in a different order.
    void addThreePolicies() {
        addPolicies({
            {"P-1", "2027-03-01", "BRK-B", "CIA-C", "T2"},
            {"P-2", "2027-01-01", "BRK-C", "CIA-A", "T3"},
            {"P-3", "2027-02-01", "BRK-A", "CIA-B", "T1"},
        });
    }
};

// A single run goes through the tabs, so an order must also replace the one left by the tab
// before, and the last case returns to the number order the browse opened with.
TEST_P(PolicyBrowse, EachTabOrdersThePoliciesAndItsLocatorPositionsTheList) {
    addThreePolicies();
    ScriptedRun run = startPolicies();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Polizas de Seguros");
    EXPECT_FALSE(window.control("?Select:2").visible) << "not selecting";
    EXPECT_EQ(window.control("?CURRENTTAB").selected, window.control("?TAB1").number);
    EXPECT_EQ(window.column("?BROWSE:1", 0), (Strings{"P-1", "P-2", "P-3"})) << "opens by number";
    EXPECT_EQ(window.control("?BROWSE:1").rows.at(0).size(), 6u)
        << "number, two dates, broker, company, type";
    run.type("?POL:NRO_POLIZA", "P-2");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2) << "the number locator is active";

    // One tab with the numbers expected from top to bottom, the locator that belongs to it, the
    // text typed there and the row, counted from 1, that must end up selected.
    struct Case {
        const char* tab;
        Strings order;
        const char* locator;
        const char* typed;
        int found;
    };
    // The date typed matches no policy: the expiries run 1 January (P-2), 1 February (P-3), 1
    // March (P-1), so 15 February lands on the next later one, row 3. The other locators are given
    // values that exist. Some tabs share an order, but each differs from the tab chosen just
    // before it, so a list that failed to re-sort would show.
    const Case cases[] = {
        {"?TAB2", {"P-2", "P-3", "P-1"}, "?POL:F_VENCE", "15/02/2027", 3},
        {"?TAB3", {"P-3", "P-1", "P-2"}, "?POL:CORREDOR", "BRK-B", 2},
        {"?TAB4", {"P-2", "P-3", "P-1"}, "?POL:CIA_SEGUROS", "CIA-B", 2},
        {"?TAB5", {"P-3", "P-1", "P-2"}, "?POL:TIPO_POLIZA", "T3", 3},
        {"?TAB1", {"P-1", "P-2", "P-3"}, "?POL:NRO_POLIZA", "P-3", 3},
    };
    for (const Case& c : cases) {
        run.chooseTab(c.tab);
        EXPECT_EQ(run.top().column("?BROWSE:1", 0), c.order) << c.tab;
        run.type(c.locator, c.typed);
        EXPECT_TRUE(run.takeRefusals().empty()) << c.locator;
        EXPECT_EQ(run.top().control("?BROWSE:1").selected, c.found) << c.locator;
    }
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(PolicyBrowse, TheBrokerAndCompanyLocatorsTakeTwelveCharacters) {
    addPolicies({{"P-1", "2027-03-01", "CORREDOR-0001-LARGO", "COMPANIA-0001-LARGA", "T1"}});
    ScriptedRun run = startPolicies();
    // Column 3 is the broker, after the number and the two dates. The stored value has 19
    // characters, so the cut to 12 is visible.
    EXPECT_EQ(run.top().control("?BROWSE:1").rows.at(0).at(3), "CORREDOR-000") << "the list shows 12 of 20";
    for (auto [tab, locator] : {std::pair{"?TAB3", "?POL:CORREDOR"}, {"?TAB4", "?POL:CIA_SEGUROS"}}) {
        run.chooseTab(tab);
        run.type(locator, "ABCDEFGHIJKLM");
        // Reading the refusals here also keeps the one for 13 characters from being taken for a
        // refusal of the 12 typed next.
        EXPECT_FALSE(run.takeRefusals().empty()) << locator << ": 13 characters";
        run.type(locator, "ABCDEFGHIJKL");
        EXPECT_TRUE(run.takeRefusals().empty()) << locator << ": 12 characters";
    }
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyBrowse, TheLowerListShowsTheEntriesOfTheHighlightedPolicy) {
    addThreePolicies();
    // B1 goes in before A1, so class order can't be mistaken for insertion order, and its 300
    // characters exceed what the text column shows.
    addEntry("P-1", "B1", std::string(300, 'x'));
    addEntry("P-1", "A1", "Primera");
    addEntry("P-3", "C1", "Otra");
    ScriptedRun run = startPolicies();
    WindowView window = run.top();
    EXPECT_EQ(window.column("?LIST", 0), (Strings{"A1", "B1"})) << "in class order";
    EXPECT_EQ(window.column("?LIST", 1), (Strings{"Primera", std::string(255, 'x')}))
        << "the text column shows its first 255 characters";

    run.highlight("?BROWSE:1", 2);
    EXPECT_TRUE(run.top().control("?LIST").rows.empty()) << "a policy without entries";
    run.highlight("?BROWSE:1", 3);
    EXPECT_EQ(run.top().column("?LIST", 0), (Strings{"C1"}));

    // P-1 is the policy with two entries, so the key has somewhere to move: from A1 in row 1 to B1
    // in row 2. The key press names no control, hence the focus first.
    run.highlight("?BROWSE:1", 1);
    run.focus("?LIST");
    run.pressKey(ui::KeyCode::character('B'));
    EXPECT_EQ(run.top().control("?LIST").selected, 2) << "the step locator on the class";
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyBrowse, EachListCallsItsOwnFormAndANewEntryBelongsToTheHighlightedPolicy) {
    addThreePolicies();
    // The class must exist, or typing A1 into the entry form would open the class browse instead
    // of staying on the form.
    addClasses({{"A1", "Primera"}});
    addEntry("P-1", "A1", "Primera");
    ScriptedRun run = startPolicies();

    run.press("?Insert:3");
    run.press("?Change:3");
    EXPECT_EQ(policyFormRequests, (std::vector<Request>{Request::Insert, Request::Change}))
        << "the policy list calls the policy form";

    // P-2 has no entries yet, so the number in the new form can only come from the highlighted
    // policy, not from a neighbouring entry.
    run.highlight("?BROWSE:1", 2);
    run.press("?Insert");
    WindowView form = run.top();
    ASSERT_EQ(form.caption, "Adding a PIN Record");
    EXPECT_EQ(form.control("?PIN:NRO_POLIZA").value, "P-2") << "primed by the lower list's range";
    EXPECT_TRUE(form.control("?PIN:NRO_POLIZA").readOnly);
    run.type("?PIN:INDICE", "A1");
    run.type("?PIN:TEXTO", "De la segunda");
    run.press("?OK");
    WindowView window = run.top();
    ASSERT_EQ(window.caption, "Polizas de Seguros");
    EXPECT_EQ(window.column("?LIST", 0), (Strings{"A1"}));
    EXPECT_EQ(window.control("?BROWSE:1").selected, 2) << "the policy stays highlighted";
    // The same class may stand under two policies; the new entry leaves P-1's A1 as it was.
    EXPECT_EQ(storedEntries(), (Strings{"P-1|A1|Primera", "P-2|A1|De la segunda"}));

    // Both policies now have an A1, and the text tells which one the form opened.
    run.press("?Change");
    EXPECT_EQ(run.top().control("?PIN:TEXTO").value, "De la segunda");
    run.press("?Cancel");
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyBrowse, RunForViewNeitherListOffersAnAction) {
    addThreePolicies();
    addEntry("P-1", "A1", "Primera");
    ScriptedRun run = startPolicies(Request::View);
    WindowView window = run.top();
    for (const char* list : {"?BROWSE:1", "?LIST"}) {
        // Only the export, which changes nothing.
        EXPECT_EQ(window.control(list).listActions, static_cast<std::uint8_t>(ui::ListAction::Export))
            << list;
        // The list action goes to the list directly, without a button, so it has to be refused in
        // its own right.
        run.listAction(list, ui::ListAction::Insert);
        EXPECT_FALSE(run.takeRefusals().empty()) << list;
    }
    for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3", "?Insert", "?Change", "?Delete"})
        run.press(button);
    // The two forms would leave different traces: the entry form a new top window, the policy form
    // no window but a noted request. Hence both checks.
    EXPECT_EQ(run.top().caption, "Polizas de Seguros") << "no form opened";
    EXPECT_TRUE(policyFormRequests.empty());
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyBrowse, SelectingEndsCompletedWithTheChosenPolicyCurrent) {
    addThreePolicies();
    std::string chosen;
    // The browse is run here rather than through startPolicies because the chosen record has to be
    // read after the procedure returns and before the lambda ends. The caller of a selecting
    // browse finds its choice in the POL record.
    ScriptedRun run = user.start([&] {
        GlobalRequest = Request::Select;
        runPolicies();
        chosen = test_support::utf8(POL.NRO_POLIZA);
        return GlobalResponse;
    });
    EXPECT_TRUE(run.top().control("?Select:2").visible);
    run.highlight("?BROWSE:1", 3);
    run.press("?Select:2");
    // finish hands back the lambda's result, so chosen has been written by the time it is
    // compared.
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(chosen, "P-3");
}

TEST_P(PolicyBrowse, TheRightsShapeBothButtonSetsAndBothLists) {
    addThreePolicies();
    addEntry("P-1", "A1", "Primera");
    // Replaces the fixture's grant before the browse opens. The third flag is the delete right,
    // the one withheld here; the first two stay set, so Insert and Change must remain.
    grant("qel010", {1, 1, 0, 0});
    ScriptedRun run = startPolicies();
    WindowView window = run.top();
    for (auto [list, button] : {std::pair{"?BROWSE:1", "?Delete:3"}, {"?LIST", "?Delete"}}) {
        EXPECT_FALSE(window.control(button).visible) << button << ": no delete right";
        // One missing right empties the whole popup, although the buttons for the granted actions
        // stay visible.
        EXPECT_TRUE(window.control(list).popup.empty()) << list;
        run.listAction(list, ui::ListAction::Delete);
        EXPECT_FALSE(run.takeRefusals().empty()) << list << " offers no delete";
    }
    EXPECT_TRUE(window.control("?Insert").visible);
    EXPECT_TRUE(window.control("?Change:3").visible);
    run.press("?Close");
    run.finish();
}

} // namespace

ZEMO_ENGINES(PolicyBrowse);

} // namespace screens
