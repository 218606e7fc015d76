// The road of one request: the policies browse inserts and changes a policy through the policy form,
// the broker picked in its lookup, and highlights the policy written.

#include "PolicyFormTest.h"
#include "moduleResources.h"
#include "platform/core/FixedText.h"
#include "zemo/data/PolicyListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/PolicyBrowse.h"

using namespace platform;
using test_support::ScriptedRun;

namespace policyform {

namespace {

// Joins the policies browse to the form of the base fixture: the browse calls runPolicyForm on its
// own thread, so the request and the current POL record pass between them as they do between the
// two procedures.
class PolicyRoad : public PolicyFormTest {
protected:
    void SetUp() override {
        PolicyFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The browse has its rights under its own name, beside those granted for "qel010f" in the
        // base SetUp; both are needed to insert and change.
        grant("qel010", {1, 1, 1, 0});
    }

    ScriptedRun startPolicyBrowse() {
        return user.start([this] {
            GlobalRequest = Request::None;
            // The first callback is the update procedure and runs the form without an extra
            // required entry. The second stands for the other procedure the browse can call and
            // only answers Cancelled, as this road does not use it.
            ZEMO::enterBrowse<ZEMO::PolicyBrowse>(
                {"QEL010", &moduleResources(), "ZEMO$ZEMO007", "P1$QUICKWINDOW", 2}, ZEMO::tableField, views,
                context, [this] { runPolicyForm(); }, [] { GlobalResponse = Response::Cancelled; });
            return GlobalResponse;
        });
    }

    // A fixture member rather than a local of startPolicyBrowse, since the browse goes on using it
    // on its thread after that method has returned.
    ZEMO::BrowseViews<platform::data::ViewManager> views{ZEMO::policyListViews};
};

TEST_P(PolicyRoad, TheBrowseInsertsAndChangesAPolicyThroughTheForm) {
    // The gap between P-1 and P-3 makes the new P-2 land in the middle, so row 2 can be
    // highlighted only if the browse has looked for the inserted record and not just gone to the
    // first or last row.
    addPolicy("P-1", "C-001", "S-001", "AUTO");
    addPolicy("P-3", "C-001", "S-001", "AUTO");
    ScriptedRun run = startPolicyBrowse();
    std::uint64_t const browse = run.top().id;

    run.press("?Insert:3");
    ASSERT_EQ(run.top().caption, "Adding a POL Record");
    EXPECT_EQ(run.top().control("?POL:NRO_POLIZA").value, "") << "a new policy";
    run.type("?POL:NRO_POLIZA", "P-2");
    // "Zeta" is part of a name and not a broker code, so leaving the entry opens the broker
    // lookup.
    run.type("?POL:CORREDOR", "Zeta");
    ASSERT_EQ(run.top().caption, "Seleccionar Tercero por Categoria");
    // The lookup lists by name, so row 2 is Zeta Corredores, whose code C-002 is what the form
    // must take over.
    run.highlight("?List", 2);
    run.press("?Select");
    // This code and the type below exist in their tables, so neither opens a lookup and the next
    // press reaches the form.
    run.type("?POL:CIA_SEGUROS", "S-002");
    run.type("?POL:TIPO_POLIZA", "TRCM");
    run.press("?OK");
    // The same window id shows that the form has closed and the browse that called it is on top
    // again, not a second one.
    ASSERT_EQ(run.top().id, browse);
    test_support::WindowView shown = run.top();
    EXPECT_EQ(shown.control("?BROWSE:1").column(0), (std::vector<std::string>{"P-1", "P-2", "P-3"}));
    EXPECT_EQ(shown.control("?BROWSE:1").selected, 2) << "the inserted policy is highlighted";

    run.press("?Change:3");
    ASSERT_EQ(run.top().caption, "Changing a POL Record");
    EXPECT_EQ(run.top().control("?POL:CORREDOR").value, "C-002") << "the broker picked was stored";
    run.type("?POL:CIA_SEGUROS", "S-001");
    run.press("?OK");
    ASSERT_EQ(run.top().id, browse);
    // Read from the table on the test's thread, so it checks what was written and not what the
    // browse displays.
    auto stored = storedPolicy("P-2");
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(fieldText(stored->CIA_SEGUROS)), "S-001");
    // The type was not touched in the second visit and must come through the change as it was.
    EXPECT_EQ(std::string(fieldText(stored->TIPO_POLIZA)), "TRCM");
    run.press("?Close");
    run.finish();
}

} // namespace

ZEMO_ENGINES(PolicyRoad);

} // namespace policyform
