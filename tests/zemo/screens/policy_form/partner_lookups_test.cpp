// The two partner lookups on their own: what they list, how they position and what picking leaves.

#include "PolicyFormTest.h"
#include "libs/hunp0/HUNP0.h"
#include "libs/hunp1/HUNP1.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/core/FixedText.h"

using namespace platform;
using test_support::ScriptedRun;

namespace policyform {

namespace {

using PartnerLookups = PolicyFormTest;

// Runs a lookup with `request` and `code` in PRO:TERCERO; the result is the response and, when
// completed, the code of the partner left current, as "response|code".
ScriptedRun startLookup(test_support::ScriptedUser& user, void (*lookup)(), Request request,
                        const std::string& code) {
    // The arguments are captured by value because the closure runs on another thread and may
    // outlive this call. The record, the request and the response are all touched inside it, so
    // they are those of the thread on which the lookup runs.
    return user.start([lookup, request, code] {
        PRO = {};
        copyToField(PRO.TERCERO, code);
        GlobalRequest = request;
        lookup();
        return GlobalResponse;
    });
}

// Gives the category lookup the parameterless signature that startLookup takes; the qualified name
// picks the category in HUNP1, not this function.
void brokers() {
    HUNP1::SLCPROCATG(HUNP1::brokers);
}

TEST_P(PartnerLookups, ThePartnerLookupListsEveryPartnerByCodeAndStartsAtTheCodeGiven) {
    // Added last but first by code, so the expected list also shows that the order does not come
    // from insertion.
    addPartner(5, "A-001", "Aseguradora Andina", "CIAS");
    ScriptedRun run = startLookup(user, &HUNP0::BRWPRO, Request::Select, "C-005");
    test_support::WindowView const shown = run.top();
    const auto& list = shown.control("?List");
    EXPECT_EQ(list.column(0), (std::vector<std::string>{"A-001", "C-001", "C-002", "S-001", "S-002"}));
    EXPECT_EQ(list.rows.at(0).at(2), "CIAS");
    // Selected rows count from 1, whereas column() and rows.at() count from 0. C-005 would stand
    // between C-002 and S-001, so the lookup opens on S-001, row 4.
    EXPECT_EQ(list.selected, 4) << "no such code: the first one after it";

    run.type("?PRO:TERCERO", "C-00");
    // "C-00" sorts after A-001 and before C-001, hence row 2.
    EXPECT_EQ(run.top().control("?List").selected, 2) << "the locator moves to the first code at or after it";
    run.press("?Select");
    EXPECT_EQ(run.finish(), Response::Completed);
}

TEST_P(PartnerLookups, TheBrokerLookupListsOneCategoryByName) {
    // Its code is the highest of the brokers but its name falls between the other two, so order by
    // name and order by code give different lists.
    addPartner(5, "C-003", "Mercurio Corredores", "CORR");
    ScriptedRun run = startLookup(user, &brokers, Request::Select, "C-002");
    test_support::WindowView const shown = run.top();
    const auto& list = shown.control("?List");
    EXPECT_EQ(list.column(0),
              (std::vector<std::string>{"Andes Corredores", "Mercurio Corredores", "Zeta Corredores"}))
        << "insurers are not brokers";
    EXPECT_EQ(list.selected, 3) << "it opens on the broker asked for";

    run.type("?PRO:NOMBRE", "M");
    EXPECT_EQ(run.top().control("?List").selected, 2) << "positioned by name";
    // Lower-case "a" sorts after every capital, so no name lies at or after it and the last row,
    // 3, is highlighted. A comparison that ignored case would have gone to Andes in row 1.
    run.type("?PRO:NOMBRE", "a");
    EXPECT_EQ(run.top().control("?List").selected, 3) << "names compare case-sensitively";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_P(PartnerLookups, PickingLeavesThePartnerCurrentOnTheCallersThread) {
    std::string picked;
    // The name is read inside the closure, straight after the lookup returns, because the picked
    // record is current on that thread. `picked` is captured by reference and may be read here
    // only once finish() has returned.
    ScriptedRun run = user.start([&picked] {
        PRO = {};
        GlobalRequest = Request::Select;
        HUNP0::BRWPRO();
        picked = std::string(fieldText(PRO.NOMBRE));
        return GlobalResponse;
    });
    // Row 3 by code, after C-001 and C-002, is S-001.
    run.doubleClick("?List", 3);
    EXPECT_EQ(run.finish(), Response::Completed);
    // The field's text is converted before the comparison because the name holds an accented
    // letter.
    EXPECT_EQ(test_support::utf8(picked), "Seguros Bolívar");
}

} // namespace

ZEMO_ENGINES(PartnerLookups);

} // namespace policyform
