// The policy queries by expiry date and by broker and the broker lookup: the policy list ordered by
// the tabs, the equipment of the highlighted policy below it (outer-joined to the machines), the
// locators, select mode, and the broker chosen in the lookup limiting the second tab.

#include "QueryTest.h"
#include "platform/core/Dates.h"
#include "platform/core/Requests.h"
#include "platform/ui/KeyCode.h"

#include <cstdio>

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Order by number is P-1, P-2, P-3, while order by expiry is P-2, P-3, P-1, so the two tabs cannot
// be confused. P-1 has two existing machines and a missing one, P-2 has none and P-3 shares M-2
// with P-1.
class ExpiryQueryTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // The early return in the base class ends only its own SetUp, so the check is repeated
        // before the tables are filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        addPolicy("P-1", "2027-03-01", "CORREDOR-LARGO-01", "COMPANIA-LARGA-001", "AUT");
        addPolicy("P-2", "2026-06-15", "BRK", "CIA", "INC");
        addPolicy("P-3", "2027-01-10", "BRK", "CIA", "AUT");
        addMachine("M-1", "Grúa", "2020-05-01", 1500);
        addMachine("M-2", "Tractor", "2021-11-30", 250000);
        addLink("P-1", "M-1");
        addLink("P-1", "M-2");
        addLink("P-1", "M-GONE"); // no such machine
        addLink("P-3", "M-2");
    }
};

TEST_P(ExpiryQueryTest, ListsPoliciesWithTheEquipmentOfTheHighlightedOne) {
    ScriptedRun run = startExpiry();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Polizas por Fecha de Vencimiento");
    EXPECT_FALSE(window.control("?Select:2").visible) << "started from the menu";
    EXPECT_EQ(window.focusName(), "?BROWSE:1");
    const auto& policies = window.control("?BROWSE:1");
    ASSERT_EQ(policies.rows.size(), 3u);
    // The stored broker has 17 characters and the company 18; both are cut to 12, giving
    // CORREDOR-LAR and COMPANIA-LAR.
    EXPECT_EQ(policies.rows[0],
              (Texts{"P-1", "01.01.2024", "01.03.2027", "CORREDOR-LAR", "COMPANIA-LAR", "AUT"}))
        << "broker and company show their first 12 characters";
    EXPECT_EQ(policies.column(0), (Texts{"P-1", "P-2", "P-3"})) << "first tab: by number";
    EXPECT_EQ(policies.selected, 1);
    // The equipment list writes years with two digits, unlike the policy list above, and values
    // with a dot for thousands: 250000 becomes 250.000.
    EXPECT_EQ(window.control("?LIST").rows, (Rows{{"M-1", "Grúa", "01.05.20", "1.500"},
                                                  {"M-2", "Tractor", "30.11.21", "250.000"},
                                                  {"M-GONE", "", "", ""}}))
        << "a link whose machine is missing is listed with the machine's columns blank";

    // Moves from a policy with three links to one with none, so rows left over from P-1 would show
    // up as a failure.
    run.highlight("?BROWSE:1", 2);
    EXPECT_TRUE(run.top().control("?LIST").rows.empty()) << "P-2 covers no equipment";
    run.highlight("?BROWSE:1", 3);
    EXPECT_EQ(run.top().control("?LIST").column(0), (Texts{"M-2"}));

    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    // After the window has closed, no procedure name may remain set in the error state.
    EXPECT_EQ(errors.procedureName(), "");
}

TEST_P(ExpiryQueryTest, TabsReSortAndTheLocatorsPositionWithTheEquipmentFollowing) {
    ScriptedRun run = startExpiry();
    // Each tab has its own locator, and only the one for the chosen order is visible.
    EXPECT_FALSE(run.top().control("?POL:F_VENCE").visible) << "its tab is not chosen";

    run.chooseTab("?TAB2");
    WindowView window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"P-2", "P-3", "P-1"})) << "by expiry date";
    EXPECT_FALSE(window.control("?POL:NRO_POLIZA").visible);

    // No policy expires on this date. P-2 ends on 15.06.2026, before it, and P-3 on 10.01.2027,
    // the next one after, so row 2 is highlighted.
    run.type("?POL:F_VENCE", "01.01.2027");
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").selected, 2) << "the first policy expiring on or after the date";
    EXPECT_EQ(window.control("?LIST").column(0), (Texts{"M-2"})) << "the equipment of P-3";

    run.chooseTab("?TAB1");
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"P-1", "P-2", "P-3"})) << "by number again";
    // P-3 was in row 2 by expiry and is in row 3 by number: the highlight keeps the record through
    // the new order.
    EXPECT_EQ(window.control("?BROWSE:1").selected, 3) << "P-3 stays highlighted";
    EXPECT_EQ(window.control("?LIST").column(0), (Texts{"M-2"})) << "and its equipment shown";

    run.type("?POL:NRO_POLIZA", "P-2");
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").selected, 2);
    EXPECT_TRUE(window.control("?LIST").rows.empty());
    run.press("?Close");
    run.finish();
}

// Selecting ends the run as Completed, where closing gives Cancelled. The chosen number is what
// the POL record holds after the window has returned.
TEST_P(ExpiryQueryTest, RunForSelectionItHandsBackTheChosenPolicy) {
    ScriptedRun run = startExpiry(Request::Select);
    EXPECT_TRUE(run.top().control("?Select:2").visible);
    run.highlight("?BROWSE:1", 3);
    run.press("?Select:2");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(chosen, "P-3");
}

using ExpiryMarksTest = QueryTest;

// The cases sit on both edges of the range: yesterday is expired, today and day 30 are expiring,
// and day 31 is unmarked. The tooltip has its own wording for today and for a single day.
TEST_P(ExpiryMarksTest, AnExpiredPolicyAndOneExpiringWithin30DaysAreDrawnMarkedAndSaySoInTheirTooltip) {
    // Days from today, the style the row is drawn in and what its tooltip says.
    struct Case {
        int days;
        const char* style;
        const char* tip;
    } const cases[] = {{-1, "expired", "Póliza vencida"},
                       {0, "expiring", "Vence hoy"},
                       {1, "expiring", "Vence en 1 día"},
                       {30, "expiring", "Vence en 30 días"},
                       {31, "", ""},
                       {-400, "expired", "Póliza vencida"}};
    char number[8];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Counting in days carries the offset across month and year ends, and starting from today
        // keeps the cases valid whenever the test runs.
        platform::StoredDate const expiry =
            platform::fromDayCount(platform::toDayCount(platform::today()) + cases[i].days);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", expiry.year, expiry.month, expiry.day);
        // The numbers P-0 to P-5 sort in the order of the cases, so row i of the list is case i.
        // With more than ten cases P-10 would sort before P-2 and break that match.
        std::snprintf(number, sizeof number, "P-%zu", i);
        addPolicy(number, date);
    }
    ScriptedRun run = startExpiry();
    WindowView const window = run.top();
    const auto& policies = window.control("?BROWSE:1");
    // The loop below pairs rows with cases by index, so the counts must agree before it starts.
    ASSERT_EQ(policies.rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].days);
        // The list of tooltips may be shorter than the list of rows; a missing entry counts as an
        // empty text, and the same goes for the styles.
        EXPECT_EQ(i < policies.rowTips.size() ? policies.rowTips[i] : std::string(), cases[i].tip);
        EXPECT_EQ(i < policies.rowStyles.size() ? policies.rowStyles[i] : std::string(), cases[i].style);
    }
    run.press("?Close");
    run.finish();
}

using EmptyQueryTest = QueryTest;

// The machine and its link do exist, so an equipment list that ignored the policy would show M-1
// here.
TEST_P(EmptyQueryTest, WithoutPoliciesBothListsAreEmpty) {
    addMachine("M-1", "Grúa", "2020-05-01", 1500);
    addLink("P-X", "M-1"); // a link whose policy is missing belongs to no row
    ScriptedRun run = startExpiry();
    WindowView window = run.top();
    EXPECT_TRUE(window.control("?BROWSE:1").rows.empty());
    EXPECT_TRUE(window.control("?LIST").rows.empty());
    run.chooseTab("?TAB2");
    EXPECT_TRUE(run.top().control("?BROWSE:1").rows.empty());
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// TER-A has two policies, A-1 and C-3, but only C-3 has equipment, and TER-B has B-2 alone. Each
// choice of broker therefore gives a different pair of lists.
class BrokerQueryTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The policies hold the brokers' partner codes, which differ here from the brokers' own.
        addPolicy("A-1", "2027-03-01", "TER-A");
        addPolicy("B-2", "2026-06-15", "TER-B");
        addPolicy("C-3", "2027-01-10", "TER-A");
        // The blank broker makes this the one policy that matches when no broker has been chosen
        // yet.
        addPolicy("D-4", "2027-02-02", "");
        addBroker("A", "Alfa Corredores", "TER-A");
        addBroker("B", "Beta Corredores", "TER-B");
        addMachine("M-1", "Grúa", "2020-05-01", 1500);
        addMachine("M-2", "Tractor", "2021-11-30", 250000);
        addLink("B-2", "M-1");
        addLink("C-3", "M-2");
    }
};

TEST_P(BrokerQueryTest, TheSecondTabListsThePoliciesOfTheBrokerChosenInTheLookup) {
    ScriptedRun run = startBroker();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Polizas por Corredor");
    EXPECT_FALSE(window.control("?Select:2").visible);
    EXPECT_FALSE(window.control("?SelectCRR").visible) << "only on the broker tab";
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"A-1", "B-2", "C-3", "D-4"}));
    // Pressed while hidden: the run must record a refusal and the lookup must not be called.
    run.press("?SelectCRR");
    EXPECT_FALSE(run.takeRefusals().empty()) << "a hidden button cannot be pressed";
    EXPECT_TRUE(lookupRequests.empty());

    run.chooseTab("?TAB2");
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"D-4"})) << "no broker chosen: the blank one";
    EXPECT_TRUE(window.control("?SelectCRR").visible);

    run.press("?SelectCRR");
    WindowView lookup = run.top();
    ASSERT_EQ(lookup.caption, "Consultar Corredores de Seguro");
    // The query itself was started with None, so it must set Select before it calls the lookup.
    EXPECT_EQ(lookupRequests, (std::vector<Request>{Request::Select}));
    EXPECT_TRUE(lookup.control("?Select:2").visible) << "called to select";
    EXPECT_EQ(lookup.control("?BROWSE:1").column(0), (Texts{"A", "B"}));
    run.type("?CRR:CORREDOR", "B");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2);
    run.press("?Select:2");
    window = run.top();
    ASSERT_EQ(window.caption, "Polizas por Corredor");
    // The lookup is left on broker B, whose policies hold TER-B. The list is limited by the
    // partner code; comparing with B itself would find nothing.
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"B-2"})) << "the policies of broker B";
    EXPECT_EQ(window.control("?LIST").column(0), (Texts{"M-1"})) << "the equipment follows";

    // The first tab ignores the chosen broker and lists the four policies again, but does not
    // forget the choice: returning to the second tab restores B-2.
    run.chooseTab("?TAB1");
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (Texts{"A-1", "B-2", "C-3", "D-4"}));
    run.chooseTab("?TAB2");
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (Texts{"B-2"})) << "the chosen broker holds again";

    // Browsing the lookup and closing it chooses nothing.
    run.press("?SelectCRR");
    // Puts the lookup on broker A before closing it, so a query that took the last highlighted
    // record as the choice would list A-1 and C-3.
    run.highlight("?BROWSE:1", 1);
    run.press("?Close");
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (Texts{"B-2"}));

    run.press("?SelectCRR");
    // Row 1 is broker A, whose partner code TER-A gives A-1 and C-3. The highlight falls on A-1,
    // which has no links, so the equipment list is empty.
    run.doubleClick("?BROWSE:1", 1);
    window = run.top();
    ASSERT_EQ(window.caption, "Polizas por Corredor") << "choosing by double-click ends the lookup";
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (Texts{"A-1", "C-3"}));
    EXPECT_TRUE(window.control("?LIST").rows.empty());
    // One call for each opening of the lookup: the selection, the one closed without a choice and
    // the double-click. The refused press added none.
    EXPECT_EQ(lookupRequests.size(), 3u);

    // Within the broker's policies a character typed on the list moves the highlight by number.
    run.focus("?BROWSE:1");
    // C-3 is row 2 among the policies of TER-A but would be row 3 in the full list, so the result
    // shows that the search stays within the broker's policies.
    run.pressKey(ui::KeyCode::character('C'));
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").selected, 2);
    EXPECT_EQ(window.control("?LIST").column(0), (Texts{"M-2"}));

    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_EQ(errors.procedureName(), "");
}

TEST_P(BrokerQueryTest, TheLookupFromTheMenuShowsNoSelectButtonAndCutsLongCodes) {
    // Both the code and the partner code exceed 12 characters, so TERCERO-LARGO-0001 is shown as
    // TERCERO-LARG while the short rows stay whole.
    addBroker("CORREDOR-LARGO-01", "Largo", "TERCERO-LARGO-0001");
    ScriptedRun run = startLookup();
    WindowView lookup = run.top();
    EXPECT_FALSE(lookup.control("?Select:2").visible);
    EXPECT_EQ(lookup.control("?BROWSE:1").rows, (Rows{{"A", "Alfa Corredores", "TER-A"},
                                                      {"B", "Beta Corredores", "TER-B"},
                                                      {"CORREDOR-LAR", "Largo", "TERCERO-LARG"}}));
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// The broker handed back is identified by its own code, B, not by its partner code TER-B.
TEST_P(BrokerQueryTest, TheLookupRunForSelectionHandsBackTheChosenBroker) {
    ScriptedRun run = startLookup(Request::Select);
    run.highlight("?BROWSE:1", 2);
    run.press("?Select:2");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(chosen, "B");
}

} // namespace

// Each suite name used with TEST_P needs its own line here. ExpiryMarksTest and EmptyQueryTest are
// aliases of the same fixture but count as separate suites, because the name written in the macro
// is the one registered.
ZEMO_ENGINES(ExpiryQueryTest);
ZEMO_ENGINES(ExpiryMarksTest);
ZEMO_ENGINES(EmptyQueryTest);
ZEMO_ENGINES(BrokerQueryTest);

} // namespace screens
