// The policy form: inserting and changing a policy, the calendar buttons, and the broker, company
// and type codes checked against their tables, with the lookups that let the user pick one.

#include "PolicyFormTest.h"
#include "libs/tarv/Records.h"
#include "platform/core/DateText.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/ui/KeyCode.h"

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace policyform {

namespace {

using PolicyForm = PolicyFormTest;

// Both lookups list partners, so the window's caption is what tells the tests which of the two was
// opened.
constexpr const char* brokerLookup = "Seleccionar Tercero por Categoria";
constexpr const char* partnerLookup = "Consultar Terceros";

// The dates of a packed record, copied member by member so that no reference binds to them unaligned.
StoredDate startOf(const TARV::POLRecord& policy) {
    return {policy.F_INICIO.day, policy.F_INICIO.month, policy.F_INICIO.year};
}

StoredDate expiryOf(const TARV::POLRecord& policy) {
    return {policy.F_VENCE.day, policy.F_VENCE.month, policy.F_VENCE.year};
}

// Binds to a char[21] and nothing else, so a field of another length does not compile with it.
// Chars have no alignment need, so unlike the dates they can be bound in place in the packed
// record.
std::string field(const char (&text)[21]) {
    return std::string(platform::fieldText(text));
}

TEST_P(PolicyForm, InsertsAPolicyWhoseCodesAreFoundWithoutOpeningALookup) {
    ScriptedRun run = startPolicyForm(Request::Insert);
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Adding a POL Record");
    EXPECT_EQ(form.focusName(), "?POL:NRO_POLIZA:PROMPT");
    EXPECT_EQ(form.control("?POL:CIA_SEGUROS:PROMPT").text, "Compañia de Seguros :");
    EXPECT_EQ(form.control("?POL:F_INICIO").tooltip, "Fecha de Iniciacion");

    run.type("?POL:NRO_POLIZA", "P-100");
    // Typed as day, month, year: "01.03.2026" must be stored as {1, 3, 2026}, the first of March
    // and not the third of January.
    run.type("?POL:F_INICIO", "01.03.2026");
    run.type("?POL:F_VENCE", "28.02.2027");
    run.type("?POL:CORREDOR", "C-001");
    run.type("?POL:CIA_SEGUROS", "S-002");
    run.type("?POL:TIPO_POLIZA", "AUTO");
    EXPECT_EQ(run.top().id, form.id) << "every code was found: no lookup";
    EXPECT_TRUE(typeRequests.empty());
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);

    auto stored = storedPolicy("P-100");
    ASSERT_TRUE(stored);
    EXPECT_EQ(startOf(*stored), (StoredDate{1, 3, 2026}));
    EXPECT_EQ(expiryOf(*stored), (StoredDate{28, 2, 2027}));
    EXPECT_EQ(field(stored->CORREDOR), "C-001");
    EXPECT_EQ(field(stored->CIA_SEGUROS), "S-002");
    EXPECT_EQ(std::string(fieldText(stored->TIPO_POLIZA)), "AUTO");
}

// A code that is not in its table opens that field's lookup at once: picking there fills the field,
// cancelling leaves the code as typed with the focus back on its entry.
TEST_P(PolicyForm, ACodeNotFoundOpensItsLookup) {
    struct Case {
        const char* entry;
        const char* lookup;
        int pickedRow; // 0: cancelled
        const char* shown;
    };
    // "C-9" is typed in all four cases and is in neither list. The two fields are told apart by
    // the lookup they open: row 2 of the brokers is C-002, row 3 of all partners is S-001.
    const Case cases[] = {
        {"?POL:CORREDOR", brokerLookup, 2, "C-002"}, // brokers by name: Andes, Zeta
        {"?POL:CORREDOR", brokerLookup, 0, "C-9"},
        {"?POL:CIA_SEGUROS", partnerLookup, 3, "S-001"}, // every partner by code: C-001, C-002, S-001
        {"?POL:CIA_SEGUROS", partnerLookup, 0, "C-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " row " + std::to_string(c.pickedRow));
        ScriptedRun run = startPolicyForm(Request::Insert);
        std::uint64_t const form = run.top().id;
        run.type(c.entry, "C-9");
        WindowView lookup = run.top();
        // Fatal on purpose of the script: if no lookup had opened, the presses below would go to
        // the form itself.
        ASSERT_NE(lookup.id, form) << "the lookup opened";
        EXPECT_EQ(lookup.caption, c.lookup);
        EXPECT_TRUE(lookup.control("?Select").visible) << "the lookup is selecting";
        if (c.pickedRow == 0) {
            run.press("?Cancel");
        } else {
            run.highlight("?List", c.pickedRow);
            run.press("?Select");
        }
        WindowView shown = run.top();
        ASSERT_EQ(shown.id, form);
        EXPECT_EQ(shown.control(c.entry).value, c.shown);
        if (c.pickedRow == 0) {
            EXPECT_EQ(shown.focusName(), c.entry) << "the focus goes back to the code not found";
        }
        // Each case ends by cancelling the form, so nothing is stored and the next case starts
        // from the same tables.
        run.press("?Cancel");
        EXPECT_EQ(run.finish(), Response::Cancelled);
    }
}

TEST_P(PolicyForm, ATypeNotFoundOpensThePolicyTypesWithTheSelectRequest) {
    typePick = "TRCM";
    ScriptedRun run = startPolicyForm(Request::Insert);
    run.type("?POL:TIPO_POLIZA", "XX");
    // The request is Select because SetUp granted the rights; without them the same lookup is
    // asked with View.
    EXPECT_EQ(typeRequests, (std::vector<Request>{Request::Select}));
    EXPECT_EQ(run.top().control("?POL:TIPO_POLIZA").value, "TRCM");

    typePick.clear();
    run.type("?POL:TIPO_POLIZA", "YY");
    EXPECT_EQ(run.top().control("?POL:TIPO_POLIZA").value, "YY") << "nothing picked: the code stays";
    EXPECT_EQ(run.top().focusName(), "?POL:TIPO_POLIZA");

    run.type("?POL:TIPO_POLIZA", "");
    run.type("?POL:CORREDOR", "");
    run.type("?POL:CIA_SEGUROS", "");
    // The two requests are those for "XX" and "YY"; blanking the three entries must add none.
    EXPECT_EQ(typeRequests.size(), 2u) << "a blank code is not looked up";
    EXPECT_EQ(run.top().caption, "Adding a POL Record") << "no lookup for blank codes";
    run.press("?Cancel");
    run.finish();
}

TEST_P(PolicyForm, ARequiredEntryIsLookedUpEvenBlank) {
    // The third argument marks the broker entry as required in the window definition, which is the
    // only difference from the form used in the test above.
    ScriptedRun run = startPolicyForm(Request::Insert, {}, "?POL:CORREDOR");
    std::uint64_t const form = run.top().id;
    run.type("?POL:CORREDOR", "");
    ASSERT_EQ(run.top().caption, brokerLookup) << "a blank required code is looked up";
    run.press("?Cancel");
    ASSERT_EQ(run.top().id, form);
    EXPECT_EQ(run.top().focusName(), "?POL:CORREDOR");
    // The same blank input on an entry without the mark opens nothing, so the lookup depends on
    // the mark of the entry and not on the form as a whole.
    run.type("?POL:CIA_SEGUROS", "");
    EXPECT_EQ(run.top().id, form) << "the company entry is not required";
    run.press("?Cancel");
    run.finish();
}

TEST_P(PolicyForm, TheLookupButtonsOpenTheirLookupWhateverTheFieldHolds) {
    addPolicy("P-1", "C-001", "S-001", "AUTO");
    ScriptedRun run = startPolicyForm(Request::Change, "P-1");
    std::uint64_t const form = run.top().id;
    EXPECT_EQ(run.top().caption, "Changing a POL Record");

    // The button of the company field, which holds the valid code S-001: typing that code would
    // open nothing, but the button does not check it first.
    run.press("?CallLookup:2");
    WindowView lookup = run.top();
    ASSERT_EQ(lookup.caption, partnerLookup) << "a code that exists opens the lookup as well";
    EXPECT_EQ(lookup.control("?List").highlighted(0), "S-001") << "the lookup opens on the field's partner";
    run.press("?Cancel");
    ASSERT_EQ(run.top().id, form);
    EXPECT_EQ(run.top().control("?POL:CIA_SEGUROS").value, "S-001") << "cancelled: unchanged";

    run.press("?CallLookup");
    ASSERT_EQ(run.top().caption, brokerLookup);
    // Here the name is the first column and the code the second; S-001 and S-002 are left out
    // because their category is CIAS.
    EXPECT_EQ(
        run.top().control("?List").rows,
        (std::vector<std::vector<std::string>>{{"Andes Corredores", "C-001"}, {"Zeta Corredores", "C-002"}}))
        << "only the brokers, by name";
    run.highlight("?List", 2);
    run.press("?Select");
    EXPECT_EQ(run.top().control("?POL:CORREDOR").value, "C-002");

    typePick = "TRCM";
    run.press("?CallLookup:3");
    EXPECT_EQ(typeRequests, (std::vector<Request>{Request::Select}));
    EXPECT_EQ(run.top().control("?POL:TIPO_POLIZA").value, "TRCM");

    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    // Two fields were picked and one lookup was cancelled, so the stored policy must hold the new
    // broker and type and the old company.
    auto stored = storedPolicy("P-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(field(stored->CORREDOR), "C-002");
    EXPECT_EQ(field(stored->CIA_SEGUROS), "S-001");
    EXPECT_EQ(std::string(fieldText(stored->TIPO_POLIZA)), "TRCM");
}

TEST_P(PolicyForm, TheCalendarButtonsFillTheirDate) {
    addPolicy("P-1", "C-001", "S-001", "AUTO");
    ScriptedRun run = startPolicyForm(Request::Change, "P-1");
    std::uint64_t const form = run.top().id;
    // Kept before the press, because the calendar reports the control it stands beside by number,
    // and that number belongs to the form's window.
    int const startButton = run.top().control("?Button7").number;

    run.press("?Button7");
    WindowView calendar = run.top();
    ASSERT_EQ(calendar.caption, "Calendario");
    EXPECT_EQ(calendar.beside, startButton) << "it opens beside its button";
    // The added policy starts on 1 March 2026, so the calendar opens on that month and picking day
    // 15 gives 15.03.2026.
    EXPECT_EQ(calendar.control("?Mes").text, "Marzo 2026") << "the month of the start date";
    run.press(dayButton(calendar, 15));
    ASSERT_EQ(run.top().id, form);
    EXPECT_EQ(run.top().control("?POL:F_INICIO").value, "15.03.2026");

    run.press("?Button8");
    calendar = run.top();
    EXPECT_EQ(calendar.control("?Mes").text, "Febrero 2027") << "the month of the expiry date";
    run.press("?Cancel");
    EXPECT_EQ(run.top().control("?POL:F_VENCE").value, "28.02.2027") << "no day picked: unchanged";

    // Blanked first so that the calendar gets no date to open on; ?Hoy then puts in the current
    // date, which is why the expected value comes from today() and is not a literal.
    run.type("?POL:F_VENCE", "");
    run.press("?Button8");
    run.press("?Hoy");
    EXPECT_EQ(run.top().control("?POL:F_VENCE").value, formatDate(today(), YearDigits::Four))
        << "a blank date: the calendar opens on this month";

    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    auto stored = storedPolicy("P-1");
    ASSERT_TRUE(stored);
    // The dates go through startOf and expiryOf because the record is packed and EXPECT_EQ takes
    // its arguments by reference.
    EXPECT_EQ(startOf(*stored), (StoredDate{15, 3, 2026}));
    EXPECT_EQ(expiryOf(*stored), today());
}

TEST_P(PolicyForm, OpenedForViewItCallsNoLookupAndPicksNoDate) {
    addPolicy("P-1", "C-001", "S-001", "AUTO");
    ScriptedRun run = startPolicyForm(Request::View, "P-1");
    std::uint64_t const form = run.top().id;
    EXPECT_EQ(run.top().caption, "View Record");
    for (const char* button : {"?CallLookup", "?CallLookup:2", "?CallLookup:3", "?Button7"}) {
        run.press(button);
        EXPECT_EQ(run.top().id, form) << button << ": nothing opens";
    }
    EXPECT_TRUE(typeRequests.empty());
    EXPECT_EQ(run.top().control("?POL:CORREDOR").value, "C-001");
    EXPECT_EQ(run.top().control("?POL:F_INICIO").value, "01.03.2026");
    run.press("?OK");
    // OK on a form opened for view closes it with Cancelled, so a caller does not take it for a
    // change.
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(PolicyForm, WithoutRightsTheLookupsOnlyShow) {
    // Replaces the rights from SetUp and must come before the form is started, as the form checks
    // them on its way in.
    grant("qel010f", {0, 0, 0, 0});
    addPolicy("P-1", "C-001", "S-001", "AUTO");
    ScriptedRun run = startPolicyForm(Request::Change, "P-1");
    std::uint64_t const form = run.top().id;
    run.press("?CallLookup:3");
    // The form was started with Change, yet the lookup is handed View: the missing rights decide,
    // not the form's own request.
    EXPECT_EQ(typeRequests, (std::vector<Request>{Request::View}));

    run.press("?CallLookup");
    WindowView lookup = run.top();
    ASSERT_EQ(lookup.caption, brokerLookup);
    EXPECT_FALSE(lookup.control("?Select").visible) << "a lookup run for view picks nothing";
    run.doubleClick("?List", 2);
    run.pressKey(ui::KeyCode::Enter);
    // Hiding ?Select is not enough, because a double-click and Enter are other ways to pick; the
    // lookup must stay on top after both.
    ASSERT_EQ(run.top().id, lookup.id) << "neither a double-click nor Enter picks";
    run.press("?Cancel");
    ASSERT_EQ(run.top().id, form);
    EXPECT_EQ(run.top().control("?POL:CORREDOR").value, "C-001");
    run.press("?Cancel");
    run.finish();
}

} // namespace

ZEMO_ENGINES(PolicyForm);

} // namespace policyform
