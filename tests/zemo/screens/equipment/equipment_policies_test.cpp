// QEL210 and QEL210F: the equipment with the policies that cover each machine, and the link form
// that checks the policy number against POL and offers the policies browse for an unknown one.

#include "EquipmentScreenTest.h"
#include "libs/tarv/RequestGlobals.h"

using namespace platform;
using test_support::ControlView;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using EquipmentPolicies = EquipmentScreenTest;

TEST_P(EquipmentPolicies, ThePolicyListShowsTheLinksOfTheHighlightedMachine) {
    // The location is cut by position into "05" and "MED"; "Medellin" below does not fit that form
    // and M-3 has no location, which gives the three cases checked.
    addMachine("M-1", "Torno", "05 MED Planta norte");
    addMachine("M-2", "Fresa", "Medellin"); // not in the documented form
    addMachine("M-3", "Grua");
    addPolicy("P-1", "CORR1", "2026-01-15", "2027-01-14");
    addLink("M-1", "P-1");
    addLink("M-1", "P-9"); // a policy POL does not hold
    addLink("M-3", "P-1");

    ScriptedRun run = startEquipment();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Equipos Polizas de Seguro");
    EXPECT_EQ(window.column("?BROWSE:1", 0), (std::vector<std::string>{"M-1", "M-2", "M-3"}))
        << "opens on \"Equipo\": by number";
    const ControlView machines = window.control("?BROWSE:1");
    EXPECT_EQ(machines.rows.at(0).at(2), "05") << "the location's department";
    EXPECT_EQ(machines.rows.at(0).at(3), "MED") << "the location's area";
    EXPECT_EQ(machines.rows.at(1).at(2), "") << "a location in another form shows no cut letters";
    EXPECT_EQ(machines.rows.at(1).at(3), "");
    // A row without a location gets no entry: three rows give two tips, so an index into rowTips
    // is not a row number.
    EXPECT_EQ(machines.rowTips,
              (std::vector<std::string>{"Localización: 05 MED Planta norte", "Localización: Medellin"}))
        << "the whole location in each row's tooltip; M-3 has none";
    EXPECT_TRUE(window.control("?Select:2").visible) << "no hide-select on the equipment list";

    // A reference into `window`: it must not be used after `window` is assigned again below.
    const auto& links = window.control("?LIST").rows;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].at(0), "P-1");
    EXPECT_NE(links[0].at(1), "") << "the policy's start date";
    EXPECT_EQ(links[0].at(3), "CORR1");
    // The number comes from the link itself, so the row is listed although there is no P-9 in POL
    // to fill the other columns.
    EXPECT_EQ(links[1], (std::vector<std::string>{"P-9", "", "", "", "", ""})) << "missing policy: blanks";

    run.highlight("?BROWSE:1", 2);
    window = run.top();
    EXPECT_TRUE(window.control("?LIST").rows.empty()) << "M-2 has no links";
    run.press("?Change");
    run.press("?Delete");
    // An opened form would be on top with another id.
    EXPECT_EQ(run.top().id, window.id) << "no row to change or delete";

    // By description the list reads Fresa, Grua, Torno; the locator moves to Grua and the policy
    // list follows it.
    run.chooseTab("?TAB2");
    EXPECT_EQ(run.top().column("?BROWSE:1", 0), (std::vector<std::string>{"M-2", "M-3", "M-1"}));
    // "Gr" passes Fresa and stops at Grua, row 2 in this order. That is M-3, whose one link is to
    // P-1.
    run.type("?MAQ:DESCRIPCION", "Gr");
    window = run.top();
    EXPECT_EQ(window.control("?BROWSE:1").selected, 2);
    EXPECT_EQ(window.column("?LIST", 0), (std::vector<std::string>{"P-1"}));

    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(EquipmentPolicies, AMachineNumberLongerThanALinkKeepsFindsItsLinksByTheirTwelveCharacters) {
    // A link keeps 12 characters of the machine's number: EXC-CAT336-0001 is linked as EXC-CAT336-0.
    addMachine("EXC-CAT336-0001", "Excavadora 36 t");
    // Ten characters, so a link keeps this number whole. The two numbers first differ at the tenth
    // character, well inside the twelve that are compared.
    addMachine("EXC-CAT337", "Excavadora 37 t");
    addPolicy("P-1", "CORR1", "2026-01-15", "2027-01-14");
    addPolicy("P-2", "CORR2", "2026-02-15", "2027-02-14");
    addLink("EXC-CAT336-0", "P-1");
    addLink("EXC-CAT337", "P-2");

    ScriptedRun run = startEquipment();
    // The list's column is 12 characters wide, too.
    EXPECT_EQ(run.top().column("?BROWSE:1", 0), (std::vector<std::string>{"EXC-CAT336-0", "EXC-CAT337"}));
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"P-1"})) << "the long number's link";
    run.highlight("?BROWSE:1", 2);
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"P-2"}));
    // Going back makes the list select by the long number a second time, after the short one has
    // been in force.
    run.highlight("?BROWSE:1", 1);
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"P-1"})) << "and back again";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(EquipmentPolicies, AnInsertedLinkStartsWithTheMachineAndIsListedUnderIt) {
    addMachine("M-1", "Torno");
    addMachine("M-2", "Fresa");
    addPolicy("P-1");
    addLink("M-1", "P-1");

    ScriptedRun run = startEquipment();
    // M-2 has no link yet, and P-1 is already linked to M-1: the insert shows that one policy may
    // cover two machines.
    run.highlight("?BROWSE:1", 2);
    run.press("?Insert");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Adding a PMQ Record");
    EXPECT_EQ(form.control("?PMQ:NRO_MAQUINA").value, "M-2") << "primed by the list's range";
    run.type("?PMQ:NRO_POLIZA", "P-1");
    EXPECT_TRUE(policyLookups.empty()) << "a policy POL holds opens no lookup";
    run.press("?OK");
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Equipos Polizas de Seguro");
    EXPECT_EQ(window.column("?LIST", 0), (std::vector<std::string>{"P-1"}));
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-1|0", "M-2|P-1|0"}));
    run.press("?Close");
    run.finish();
}

TEST_P(EquipmentPolicies, ThePolicyNumberIsCheckedWhenTheEntryIsLeft) {
    addMachine("M-1", "Torno");
    addPolicy("P-1");
    addPolicy("P-2");
    struct Case {
        const char* typed;
        const char* picked; // what the user picks in the policies browse; "" cancels it
        // Lookups opened by leaving the entry, counted before ?OK checks the value again.
        std::size_t lookups;
        const char* shown;
    };
    // The cases share one database and their order matters: the unconfirmed P-7 has to come first,
    // because its check that no link is stored would fail after a case that writes one.
    const Case cases[] = {
        {"P-7", "", 1, "P-7"},    // unknown and cancelled: back to the entry, never written
        {"P-2", "", 0, "P-2"},    // known: no lookup
        {"P-7", "P-1", 1, "P-1"}, // unknown: the pick replaces it
        {"", "", 0, ""},          // blank: no lookup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " picking " + c.picked);
        // The fixture keeps adding to this list, so it is emptied for each case; otherwise the
        // counts would include the lookups of earlier ones.
        policyLookups.clear();
        policyPicked = c.picked;
        ScriptedRun run = startEquipment();
        run.press("?Insert");
        run.type("?PMQ:NRO_POLIZA", c.typed);
        WindowView form = run.top();
        EXPECT_EQ(policyLookups.size(), c.lookups);
        if (c.lookups > 0) {
            EXPECT_EQ(policyLookups[0], Request::Select);
        }
        EXPECT_EQ(form.control("?PMQ:NRO_POLIZA").value, c.shown);
        EXPECT_EQ(form.focusName(), "?PMQ:NRO_POLIZA");
        // Completing checks the value again: one still unknown opens the lookup once more and,
        // cancelled there, keeps the form open with nothing written.
        run.press("?OK");
        // Still unknown, P-7 is looked up once on leaving the entry and once more on ?OK, which
        // makes 2. The form then has to be cancelled, or it would still be on top at the caption
        // check below.
        if (std::string(c.shown) == "P-7") {
            EXPECT_EQ(policyLookups.size(), 2u);
            ASSERT_EQ(run.top().id, form.id);
            EXPECT_TRUE(storedLinks().empty());
            run.press("?Cancel");
        }
        EXPECT_EQ(run.top().caption, "Equipos Polizas de Seguro");
        run.press("?Close");
        run.finish();
    }
    // Written as P-2, P-1 and blank, but listed in key order, where the blank number comes first.
    // A blank policy number is thus accepted and stored.
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1||0", "M-1|P-1|0", "M-1|P-2|0"}))
        << "every value but the unconfirmed one was written";
}

TEST_P(EquipmentPolicies, TheLookupButtonPicksAPolicy) {
    addMachine("M-1", "Torno");
    addPolicy("P-1");
    policyPicked = "P-1";
    ScriptedRun run = startEquipment();
    run.press("?Insert");
    // The entry is still blank, which opens no lookup by itself, so the request noted below comes
    // from the button.
    run.press("?CallLookup");
    ASSERT_EQ(policyLookups, (std::vector<Request>{Request::Select}));
    EXPECT_EQ(run.top().control("?PMQ:NRO_POLIZA").value, "P-1");
    run.press("?OK");
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-1|0"}));
    run.press("?Close");
    run.finish();
}

TEST_P(EquipmentPolicies, APolicyChosenInThePoliciesBrowseReplacesAnUnknownNumber) {
    addMachine("M-1", "Torno");
    addPolicy("P-1");
    addPolicy("P-2");
    // With this set, the callback returns before it looks at policyPicked, which can stay empty.
    realPolicyBrowse = true;
    ScriptedRun run = startEquipment();
    run.press("?Insert");
    WindowView const form = run.top();
    run.type("?PMQ:NRO_POLIZA", "P-7");
    // Leaving the entry with an unknown number has opened the browse over the form, so the top
    // window is now the browse; the form's id was kept to recognise it afterwards.
    WindowView const policies = run.top();
    ASSERT_EQ(policies.caption, "Polizas de Seguros");
    EXPECT_TRUE(policies.control("?Select:2").visible) << "opened to select";
    // Row 2 is P-2. Picking the second policy rather than the first shows that the highlighted row
    // is the one handed back.
    run.highlight("?BROWSE:1", 2);
    run.press("?Select:2");
    ASSERT_EQ(run.top().id, form.id);
    EXPECT_EQ(run.top().control("?PMQ:NRO_POLIZA").value, "P-2");
    run.press("?OK");
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"P-2"}));
    run.press("?Close");
    run.finish();
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-2|0"}));
}

TEST_P(EquipmentPolicies, WithoutRightsTheFormOpensForViewAndCallsNoLookup) {
    addMachine("M-1", "Torno");
    addPolicy("P-1");
    addLink("M-1", "P-1");
    // Replaces the rights SetUp gave on the list alone. The form's own qel210f keeps all of its
    // rights, so it is the list's that turn ?Change into a view. This has to precede the start of
    // the screen.
    grant("qel210", {0, 0, 0, 0});
    ScriptedRun run = startEquipment();
    run.press("?Change");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "View Record");
    run.press("?CallLookup");
    EXPECT_TRUE(policyLookups.empty()) << "a form opened for view calls nothing";
    // In a form opened for view ?OK just closes it; the stored link is compared at the end to show
    // that nothing was written.
    run.press("?OK");
    EXPECT_EQ(run.top().caption, "Equipos Polizas de Seguro");
    run.press("?Close");
    run.finish();
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-1|0"}));
}

} // namespace

// Takes the alias the cases were registered under, so that they run for the engines as a suite of
// their own.
ZEMO_ENGINES(EquipmentPolicies);

} // namespace screens
