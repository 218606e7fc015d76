// The queries by insurance company and by policy type: the first tab lists every policy, the
// second only those of the code chosen in the lookup (blank before any choice), the equipment list
// follows the highlighted policy, and the lookup button works on the second tab alone.

#include "QueryScreenTest.h"
#include "libs/tarv/RequestGlobals.h"

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

class Queries : public QueryScreenTest {
protected:
    void SetUp() override {
        QueryScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addCompany("MAPFRE", "Mapfre", "T-MAPFRE-SEGUROS");
        addCompany("VACIA", "Sin polizas", "T-VACIA");
        addCompany("ZURICH", "Zurich", "T-ZURICH");
        addType("INC", "Incendio");
        addType("VAC", "Sin polizas");
        addType("VEH", "Vehiculos");
        addPolicy("P-01", "T-MAPFRE-SEGUROS", "VEH");
        addPolicy("P-02", "T-ZURICH", "INC");
        addPolicy("P-03", "T-MAPFRE-SEGUROS", "INC");
        addPolicy("P-04", "", "");
        addPolicy("P-05", "T-MAPFRE-SEGUROS", "VEH");
        addMachine("M-1", "Excavadora");
        addMachine("M-2", "Grua");
        addMachine("M-4", "Volqueta");
        addLink("P-01", "M-1");
        addLink("P-01", "M-2");
        addLink("P-03", "M-1");
        addLink("P-04", "M-4");
    }
};

using Rows = std::vector<std::string>;

// One query as the scenario drives it: its lookup's rows are the fixture's in code order.
struct Query {
    const char* caption;
    const char* button;
    const char* lookupCaption;
    ScriptedRun (QueryScreenTest::*start)(Request);
    std::string firstCode; // the second column of P-01, as shown
    int chosenRow;         // the lookup row whose code has policies
    Rows chosenPolicies;
    Rows secondEquipment; // the equipment of the second of them
    int emptyRow;         // the lookup row whose code has none
};

const Query byCompany{"Polizas por Compañias de Seguro",
                      "?SelectCSG",
                      "Consultar Compañias de Seguro",
                      &QueryScreenTest::startCompanyQuery,
                      "T-MAPFRE-SEG",
                      1,
                      {"P-01", "P-03", "P-05"},
                      {"M-1"},
                      2};
const Query byType{"Polizas por Tipo",
                   "?SelectTPZ",
                   "Consultar Tipos de Polizas ",
                   &QueryScreenTest::startTypeQuery,
                   "VEH",
                   3,
                   {"P-01", "P-05"},
                   {},
                   2};

Rows policies(const WindowView& window) {
    return window.control("?BROWSE:1").column(0);
}
Rows equipment(const WindowView& window) {
    return window.control("?LIST").column(0);
}

// Presses the query's lookup button, checks the lookup came up for choosing and chooses `row`.
void choose(ScriptedRun& run, const Query& query, int row) {
    run.press(query.button);
    const WindowView lookup = run.top();
    ASSERT_EQ(lookup.caption, query.lookupCaption);
    EXPECT_TRUE(lookup.control("?Select:2").visible) << "called with the select request";
    run.highlight("?BROWSE:1", row);
    run.press("?Select:2");
    ASSERT_EQ(run.top().caption, query.caption);
}

TEST_P(Queries, TheSecondTabListsThePoliciesOfTheCodeChosenInTheLookup) {
    for (const Query& query : {byCompany, byType}) {
        SCOPED_TRACE(query.caption);
        ScriptedRun run = (this->*query.start)(Request::None);
        WindowView window = run.top();
        ASSERT_EQ(window.caption, query.caption);
        EXPECT_FALSE(window.control("?Select:2").visible) << "started from the menu";
        EXPECT_EQ(policies(window), (Rows{"P-01", "P-02", "P-03", "P-04", "P-05"}));
        EXPECT_EQ(window.control("?BROWSE:1").rows.at(0).at(1), query.firstCode);
        EXPECT_EQ(equipment(window), (Rows{"M-1", "M-2"}));

        run.press(query.button);
        EXPECT_FALSE(run.takeRefusals().empty()) << "the lookup button is on the second tab only";
        ASSERT_EQ(run.top().caption, query.caption);

        run.chooseTab("?TAB2");
        window = run.top();
        EXPECT_EQ(policies(window), (Rows{"P-04"})) << "nothing chosen yet: the blank code";
        EXPECT_EQ(equipment(window), (Rows{"M-4"}));

        choose(run, query, query.chosenRow);
        window = run.top();
        EXPECT_EQ(policies(window), query.chosenPolicies);
        EXPECT_EQ(equipment(window), (Rows{"M-1", "M-2"})) << "the equipment of the first of them";
        run.highlight("?BROWSE:1", 2);
        EXPECT_EQ(equipment(run.top()), query.secondEquipment) << "and then of the one highlighted";

        run.chooseTab("?TAB1");
        EXPECT_EQ(policies(run.top()), (Rows{"P-01", "P-02", "P-03", "P-04", "P-05"}));
        run.chooseTab("?TAB2");
        EXPECT_EQ(policies(run.top()), query.chosenPolicies) << "the choice is in force again";

        choose(run, query, query.emptyRow);
        window = run.top();
        EXPECT_TRUE(policies(window).empty());
        EXPECT_TRUE(equipment(window).empty());

        run.press("?Close");
        EXPECT_EQ(run.finish(), Response::Cancelled);
    }
}

TEST_P(Queries, ClosingTheLookupWithoutChoosingKeepsTheCode) {
    // Inside the lookup the user moves to another row, whose record becomes current on the thread;
    // closing it without choosing must not switch the list to that code.
    for (const Query& query : {byCompany, byType}) {
        SCOPED_TRACE(query.caption);
        ScriptedRun run = (this->*query.start)(Request::None);
        run.chooseTab("?TAB2");
        choose(run, query, query.chosenRow);
        EXPECT_EQ(policies(run.top()), query.chosenPolicies);
        run.press(query.button);
        run.highlight("?BROWSE:1", query.emptyRow);
        run.press("?Close");
        ASSERT_EQ(run.top().caption, query.caption);
        EXPECT_EQ(policies(run.top()), query.chosenPolicies);
        run.chooseTab("?TAB1");
        run.chooseTab("?TAB2");
        EXPECT_EQ(policies(run.top()), query.chosenPolicies) << "nor once the list reads again";
        run.press("?Close");
        run.finish();
    }
}

TEST_P(Queries, AReopenedTypeLookupShowsItsLocatorOnTheHighlightedRow) {
    ScriptedRun run = startTypeQuery();
    run.chooseTab("?TAB2");
    for (const char* typed : {"VEH", "INC", "INC"}) {
        SCOPED_TRACE(typed);
        run.press("?SelectTPZ");
        WindowView lookup = run.top();
        ASSERT_EQ(lookup.caption, byType.lookupCaption);
        const auto& list = lookup.control("?BROWSE:1");
        ASSERT_GT(list.selected, 0);
        // Opened first with nothing chosen, it shows the first type and an empty locator; reopened,
        // the type chosen last, in the locator and highlighted.
        std::string const locator = lookup.control("?TPZ:TIPO_POLIZA").value;
        if (locator.empty())
            EXPECT_EQ(list.selected, 1);
        else
            EXPECT_EQ(locator, list.highlighted(0)) << "the locator shows the highlighted type";
        EXPECT_EQ(locator.empty(), std::string_view(typed) == "VEH") << "empty only the first time";
        // The same text typed again positions the list again.
        run.type("?TPZ:TIPO_POLIZA", typed);
        lookup = run.top();
        EXPECT_EQ(lookup.control("?BROWSE:1").highlighted(0), typed);
        run.press("?Select:2");
        ASSERT_EQ(run.top().caption, byType.caption);
    }
    EXPECT_EQ(policies(run.top()), (Rows{"P-02", "P-03"}));
    run.press("?Close");
    run.finish();
}

} // namespace

ZEMO_ENGINES(Queries);

} // namespace screens
