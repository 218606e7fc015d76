// QEL200 and QEL201F: the policies with the machines each covers, the link form with the insured
// value that checks the machine number against MAQ, and the equipment lookup it opens.

#include "EquipmentScreenTest.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ListAction.h"

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using PolicyEquipment = EquipmentScreenTest;

// Number order and broker order differ on purpose of the data: P-1 comes first by number but last
// by broker, as ZETA sorts after ALFA. P-2 and P-3 share a broker, so the policy number decides
// between them.
TEST_P(PolicyEquipment, TabsOrderThePoliciesAndTheEquipmentListFollowsThem) {
    addPolicy("P-1", "ZETA");
    addPolicy("P-2", "ALFA");
    addPolicy("P-3", "ALFA");
    addMachine("M-1", "Torno", "", "2020-05-04", 1500);
    addLink("M-1", "P-1", 900);
    addLink("M-7", "P-1"); // a machine MAQ does not hold

    ScriptedRun run = startPolicies();
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Polizas de Seguros por Equipos");
    EXPECT_FALSE(window.control("?Select:2").visible) << "not selecting";
    EXPECT_EQ(window.column("?BROWSE:1", 0), (std::vector<std::string>{"P-1", "P-2", "P-3"}));
    const auto& machines = window.control("?LIST").rows;
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].at(0), "M-1");
    EXPECT_EQ(machines[0].at(1), "Torno");
    EXPECT_NE(machines[0].at(2), "") << "acquisition date";
    // Stored as 2020-05-04 and 1500, the machine is shown as 04.05.20 and 1.500. The link's 900
    // appears nowhere in the row.
    EXPECT_EQ(machines[0], (std::vector<std::string>{"M-1", "Torno", "04.05.20", "1.500"}))
        << "the machine's own value, not the insured one";
    EXPECT_EQ(machines[1], (std::vector<std::string>{"M-7", "", "", ""})) << "missing machine: blanks";

    run.chooseTab("?TAB3");
    window = run.top();
    EXPECT_EQ(window.column("?BROWSE:1", 0), (std::vector<std::string>{"P-2", "P-3", "P-1"}))
        << "by broker, then number";
    // Selections count from 1. P-1 was the first row under the number order and is now the third,
    // so the highlight follows the record and not the position.
    EXPECT_EQ(window.control("?BROWSE:1").selected, 3) << "P-1 stays highlighted";
    run.highlight("?BROWSE:1", 1);
    window = run.top();
    EXPECT_TRUE(window.control("?LIST").rows.empty()) << "P-2 covers nothing";
    run.press("?Change");
    // Comparing window ids shows that no form was opened: with an empty equipment list the button
    // has no link to work on.
    EXPECT_EQ(run.top().id, window.id) << "no link to change";

    run.chooseTab("?TAB1");
    EXPECT_EQ(run.top().column("?BROWSE:1", 0), (std::vector<std::string>{"P-1", "P-2", "P-3"}));

    run.press("?Insert:3");
    EXPECT_EQ(policyForms, (std::vector<Request>{Request::Insert}))
        << "the policy list calls the policy form";
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(PolicyEquipment, AMachineNumberCutToTwelveInItsLinkStillShowsTheMachine) {
    // Links keep 12 characters of a machine's number: both long machines are linked as EXC-CAT336-0,
    // and the first of them by number is the one shown, once. EXC-CAT336 is a machine of its own.
    addMachine("EXC-CAT336-0002", "Excavadora B", "", "2022-06-07", 3000);
    // Goes in after 0002, so a match by insertion order would show Excavadora B with 3.000 instead
    // of this machine.
    addMachine("EXC-CAT336-0001", "Excavadora A", "", "2021-03-02", 2500);
    addMachine("EXC-CAT336", "Excavadora corta", "", "2020-01-02", 1000);
    addPolicy("P-1");
    addLink("EXC-CAT336-0", "P-1", 900);
    addLink("EXC-CAT336", "P-1", 800);

    ScriptedRun run = startPolicies();
    // Two links must give exactly two rows. A join on the 12-character prefix could pair
    // EXC-CAT336-0 with both long machines, and also pair the short link EXC-CAT336 with all
    // three, so the comparison takes the whole list.
    EXPECT_EQ(run.top().control("?LIST").rows,
              (std::vector<std::vector<std::string>>{{"EXC-CAT336", "Excavadora corta", "02.01.20", "1.000"},
                                                     {"EXC-CAT336-0", "Excavadora A", "02.03.21", "2.500"}}));
    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(PolicyEquipment, AnInsertedLinkStartsWithThePolicyAndKeepsTheInsuredValue) {
    addPolicy("P-1");
    addPolicy("P-2");
    addMachine("M-1", "Torno");

    ScriptedRun run = startPolicies();
    // Moves off the first policy, so the P-2 found in the form below can only come from the
    // highlighted row.
    run.highlight("?BROWSE:1", 2);
    run.press("?Insert");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Adding a PMQ Record");
    EXPECT_EQ(form.control("?PMQ:NRO_POLIZA").value, "P-2") << "primed by the list's range";
    run.type("?PMQ:NRO_MAQUINA", "M-1");
    EXPECT_EQ(run.top().id, form.id) << "a machine MAQ holds opens no lookup";
    // The entry uses a dot for thousands and a comma for decimals, so 12.345,67 is stored as
    // 12345.67, as the stored link shows further down.
    run.type("?PMQ:VALOR", "12.345,67");
    EXPECT_EQ(run.top().control("?PMQ:VALOR").value, "12.345,67");
    run.press("?OK");
    WindowView window = run.top();
    EXPECT_EQ(window.caption, "Polizas de Seguros por Equipos");
    EXPECT_EQ(window.column("?LIST", 0), (std::vector<std::string>{"M-1"}));
    // Each stored link is written as machine, policy and insured value, which proves that the
    // record was saved and not merely listed.
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-2|12345.67"}));
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyEquipment, ChangingALinkShowsAndRewritesItsInsuredValue) {
    addPolicy("P-1");
    addMachine("M-1", "Torno", "", "", 1500);
    // The insured 900 differs from the machine's 1500, so a form filled from the wrong record
    // would show another figure.
    addLink("M-1", "P-1", 900);

    ScriptedRun run = startPolicies();
    run.press("?Change");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Changing a PMQ Record");
    EXPECT_EQ(form.control("?PMQ:VALOR").value, "900,00") << "the link's insured value, not the machine's";
    run.type("?PMQ:VALOR", "1.250,50");
    run.press("?OK");
    // The single entry shows that the change rewrote the link and did not add a second one. The
    // value 1.250,50 is written here as 1250.5.
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-1|1250.5"}));
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyEquipment, AnUnknownMachineOpensTheEquipmentLookup) {
    addPolicy("P-1");
    addMachine("M-1", "Torno");
    addMachine("MAQUINA-0000001X", "Grua de dieciseis"); // longer than a link's 12 characters
    addMachine("N-1", "Fresa");

    // Opens the link form directly, without the policy list, so finish() below gives the form's
    // own response.
    ScriptedRun run = startLinkForm("P-1");
    WindowView form = run.top();
    // MAQ holds no X-1, so completing the entry is enough to open the lookup; no button is
    // pressed.
    run.type("?PMQ:NRO_MAQUINA", "X-1");
    WindowView lookup = run.top();
    ASSERT_NE(lookup.id, form.id) << "the lookup opens";
    EXPECT_EQ(lookup.caption, "Equipos");
    EXPECT_TRUE(lookup.control("?Select").visible) << "in select mode";
    EXPECT_EQ(lookup.column("?BROWSE:1", 0), (std::vector<std::string>{"M-1", "MAQUINA-0000001X", "N-1"}));
    run.press("?Cancel");
    form = run.top();
    EXPECT_EQ(form.focusName(), "?PMQ:NRO_MAQUINA") << "cancelled: back on the entry";
    EXPECT_EQ(form.control("?PMQ:NRO_MAQUINA").value, "X-1");

    run.press("?CallLookup");
    run.type("?MAQ:NRO_MAQUINA", "MAQ");
    // M-1 sorts before MAQ because the hyphen comes before the letters, so the first number that
    // fits the typed text is MAQUINA-0000001X in row 2.
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2) << "the locator positions the lookup";
    run.press("?Select");
    form = run.top();
    EXPECT_EQ(form.control("?PMQ:NRO_MAQUINA").value, "MAQUINA-0000") << "cut to the link's 12 characters";
    // No machine is numbered exactly MAQUINA-0000, yet the form accepts the entry without opening
    // the lookup again: the check has to compare at the link's length, or a long machine could
    // never be linked.
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    // No insured value was typed, so the link is stored with 0.
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"MAQUINA-0000|P-1|0"}));
}

TEST_P(PolicyEquipment, WithoutTheDeleteRightNeitherListDeletes) {
    addPolicy("P-1");
    addLink("M-1", "P-1");
    // This one grant governs both lists: the controls ending in :3 belong to the policies and the
    // others to their equipment.
    grant("qel200", {1, 1, 0, 0});
    ScriptedRun run = startPolicies();
    WindowView window = run.top();
    for (const char* button : {"?Delete:3", "?Delete"})
        EXPECT_FALSE(window.control(button).visible) << button;
    for (const char* button : {"?Insert:3", "?Insert", "?Change:3", "?Change"})
        EXPECT_TRUE(window.control(button).visible) << button;
    for (const char* list : {"?BROWSE:1", "?LIST"}) {
        // The actions are bit flags, so the mask tests deletion alone and leaves the list free to
        // offer others.
        EXPECT_EQ(window.control(list).listActions & static_cast<std::uint8_t>(ListAction::Delete), 0)
            << list;
        EXPECT_TRUE(window.control(list).popup.empty()) << list;
    }
    run.focus("?LIST");
    // The key is a separate way into deletion, so hiding the buttons does not cover it. A message
    // box here would be the delete confirmation.
    run.pressKey(KeyCode::Delete);
    EXPECT_FALSE(run.messageBox()) << "no delete offered";
    run.press("?Close");
    run.finish();
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{"M-1|P-1|0"}));
}

} // namespace

// TEST_P only defines the cases; a parameterized suite runs once it is instantiated with its
// parameters, so the fixture has to be named here.
ZEMO_ENGINES(PolicyEquipment);

} // namespace screens
