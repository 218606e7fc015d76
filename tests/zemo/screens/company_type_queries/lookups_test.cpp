// The company and policy-type lookups: choosing a record hands it to the caller's thread, started
// from the menu they offer no choosing, and an empty table gives an empty list that chooses nothing.

#include "QueryScreenTest.h"
#include "libs/tarv/RequestGlobals.h"

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using Lookups = QueryScreenTest;

// One lookup as the cases below drive it.
struct Lookup {
    const char* caption;
    const char* locator;
    // Called as (this->*start)(request, chosen). Default arguments do not carry over to a member
    // pointer, so a case that wants no code passes nullptr itself.
    ScriptedRun (QueryScreenTest::*start)(Request, std::string*);
};

// The starters are public in the fixture because their addresses are taken here, outside the
// class.
const Lookup companies{"Consultar Compañias de Seguro", "?CSG:CIA_SEGUROS",
                       &QueryScreenTest::startCompanyLookup};
// The blank at the end belongs to the caption, which is compared exactly.
const Lookup types{"Consultar Tipos de Polizas ", "?TPZ:TIPO_POLIZA", &QueryScreenTest::startTypeLookup};

TEST_P(Lookups, ChoosingACompanyLeavesItCurrentOnTheCallersThread) {
    // Added out of code order, so that a list in insertion order would fail the check below.
    addCompany("MAPFRE", "Mapfre Compañía de Seguros", "T-100");
    addCompany("ALLIANZ SEGUROS GENE", "Allianz", "T-200");
    addCompany("ZURICH", "Zurich", "T-300");
    std::string chosen;
    ScriptedRun run = (this->*companies.start)(Request::Select, &chosen);
    WindowView window = run.top();
    EXPECT_EQ(window.caption, companies.caption);
    EXPECT_TRUE(window.control("?Select:2").visible);
    const auto& list = window.control("?BROWSE:1");
    EXPECT_EQ(list.column(0), (std::vector<std::string>{"ALLIANZ SEGU", "MAPFRE", "ZURICH"}))
        << "in code order, codes cut to 12 characters";
    EXPECT_EQ(list.rows.at(1).at(1), "Mapfre Compañía de Seguros");
    EXPECT_EQ(list.rows.at(1).at(2), "T-100");

    run.type(companies.locator, "M");
    // `selected` counts from 1 while `rows` counts from 0: this 2 is the MAPFRE row read above as
    // rows.at(1).
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2) << "the locator positions the list";
    run.press("?Select:2");
    // finish() comes before `chosen` is read, because the callback fills it on the other thread
    // after the lookup returns.
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(chosen, "MAPFRE");
}

TEST_P(Lookups, ChoosingATypeLeavesItCurrentOnTheCallersThread) {
    addType("VEH", "Vehiculos");
    addType("INC", "Incendio");
    // Differs from INC in case alone: both must be accepted as separate codes, and the lower-case
    // one sorts after VEH.
    addType("inc", "Incendio menor");
    std::string chosen;
    ScriptedRun run = (this->*types.start)(Request::Select, &chosen);
    WindowView window = run.top();
    EXPECT_EQ(window.caption, types.caption);
    EXPECT_EQ(window.control("?BROWSE:1").column(0), (std::vector<std::string>{"INC", "VEH", "inc"}));
    EXPECT_EQ(window.control("?BROWSE:1").column(1),
              (std::vector<std::string>{"Incendio", "Vehiculos", "Incendio menor"}));

    // A locator that ignored case would stop at INC, row 1, instead of row 3.
    run.type(types.locator, "i");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 3) << "the locator is case-sensitive";
    // Row 2 is not the row the locator left highlighted, so VEH below shows that the double-click
    // chose its own row.
    run.doubleClick("?BROWSE:1", 2);
    EXPECT_EQ(run.finish(), Response::Completed) << "a double-click chooses too";
    EXPECT_EQ(chosen, "VEH");
}

TEST_P(Lookups, StartedWithoutASelectRequestNothingCanBeChosen) {
    addCompany("MAPFRE", "Mapfre", "T-100");
    addType("VEH", "Vehiculos");
    for (const Lookup& lookup : {companies, types}) {
        ScriptedRun run = (this->*lookup.start)(Request::None, nullptr);
        WindowView window = run.top();
        EXPECT_FALSE(window.control("?Select:2").visible) << lookup.caption;
        EXPECT_EQ(window.control("?BROWSE:1").rows.size(), 1u) << lookup.caption;
        run.press("?Select:2");
        run.doubleClick("?BROWSE:1", 1);
        EXPECT_FALSE(run.takeRefusals().empty()) << lookup.caption << ": the hidden button is refused";
        // Fatal, since the ?Close that follows needs an open window.
        ASSERT_TRUE(run.hasWindow()) << lookup.caption << ": still open";
        run.press("?Close");
        EXPECT_EQ(run.finish(), Response::Cancelled) << lookup.caption;
    }
}

TEST_P(Lookups, AnEmptyTableChoosesNothing) {
    for (const Lookup& lookup : {companies, types}) {
        ScriptedRun run = (this->*lookup.start)(Request::Select, nullptr);
        EXPECT_TRUE(run.top().control("?BROWSE:1").rows.empty()) << lookup.caption;
        // The request is Select here, so it is the lack of a row, not of the request, that keeps
        // the window open.
        run.press("?Select:2");
        ASSERT_TRUE(run.hasWindow()) << lookup.caption << ": no row, nothing chosen";
        run.press("?Close");
        EXPECT_EQ(run.finish(), Response::Cancelled) << lookup.caption;
    }
}

} // namespace

// TEST_P cases run once their suite is instantiated, here for the engines; the name must be the
// alias they were registered under, not QueryScreenTest.
ZEMO_ENGINES(Lookups);

} // namespace screens
