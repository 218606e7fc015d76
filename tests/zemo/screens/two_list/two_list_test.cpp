// A two-list member of the browse family: the upper list ordered by the chosen tab, the lower list
// following the upper row through its range, and an insert from the lower list reaching its form
// with the range's value already set.

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/FieldText.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "tests/support/ScreenTest.h"
#include "twoListResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/BrowseWindow.h"
#include "zemo/windows/UpdateForm.h"

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

constexpr ZEMO::TableUse tables[] = {{TARV::TableId::POL}, {TARV::TableId::PIN}};
// The names follow the order of the list's columns: the test reads column 0 as the policy number.
// twoListViews likewise adds two fields to each view.
constexpr std::string_view policyFields[] = {"POL:NRO_POLIZA", "POL:F_VENCE"};
constexpr std::string_view entryFields[] = {"PIN:INDICE", "PIN:NRO_POLIZA"};
// The first order applies while ?TAB2 is chosen. The second names no tab and serves otherwise,
// which is why the window opens sorted by number.
const ZEMO::SortSetup policyOrders[] = {
    {.key = Keys::POL::POLLLAVE1,
     .locator = ZEMO::LocatorKind::Entry,
     .locatorControl = "?POL:F_VENCE",
     .locatorField = "POL:F_VENCE",
     .tab = "?TAB2"},
    {.key = Keys::POL::POLLLAVE,
     .locator = ZEMO::LocatorKind::Entry,
     .locatorControl = "?POL:NRO_POLIZA",
     .locatorField = "POL:NRO_POLIZA"},
};
// The range limits the lower list to entries whose policy number equals that of the current POL
// row. The same range supplies the number for a new entry.
const ZEMO::SortSetup entryOrders[] = {
    {.key = Keys::PIN::PINLLAVE1,
     .range = ZEMO::ListRange{"PIN:NRO_POLIZA", TARV::TableId::POL},
     .locator = ZEMO::LocatorKind::Step,
     .locatorField = "PIN:INDICE"},
};
// The upper list comes first, in the same order as the views in twoListViews. The buttons belong
// to the lower list alone, so ?Insert adds an entry, not a policy. updateProcedure counts from one
// and picks the form from the called procedures given in start().
const ZEMO::ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::POL,
     .orders = policyOrders,
     .fields = policyFields,
     .sheet = "?CURRENTTAB"},
    {.control = "?LIST",
     .table = TARV::TableId::PIN,
     .buttons = {"?Insert", "?Change", "?Delete"},
     .updateProcedure = 1,
     .orders = entryOrders,
     .fields = entryFields},
};
constexpr std::string_view securedBrowse[] = {"?Insert", "?Change", "?Delete", "?Close", "?Help"};
const ZEMO::BrowseSetup twoLists{
    .procedure = "qel020", .tables = tables, .lists = lists, .secured = securedBrowse, .maintenance = true};

constexpr ZEMO::TableUse entryTables[] = {{TARV::TableId::PIN}};
constexpr std::string_view securedForm[] = {"?PIN:NRO_POLIZA", "?PIN:INDICE", "?OK", "?Cancel"};
// The messages are for viewing, adding and changing, in that order; the test expects the second as
// the form's caption after ?Insert.
const ZEMO::FormSetup entryForm{.procedure = "qel020f",
                                .firstField = "?PIN:INDICE",
                                .updateFile = TARV::TableId::PIN,
                                .primary = TARV::TableId::PIN,
                                .tables = entryTables,
                                .secured = securedForm,
                                .messages = {"View Record", "Adding a PIN Record", "Changing a PIN Record"}};

// Builds one view per list, the upper table first. It is passed on as a function, so the access
// objects are read when it is called and not while the program's constants are being set up.
ZEMO::ListViewSet twoListViews() {
    ZEMO::ListViewSet views;
    views.push_back(std::make_unique<data::ViewManager>(Access::POL.get()));
    views.back()->addField(0, 0);
    views.back()->addField(0, 2);
    views.push_back(std::make_unique<data::ViewManager>(Access::PIN.get()));
    views.back()->addField(0, 0);
    views.back()->addField(0, 1);
    return views;
}

// Adds policies and entries and opens the two-list window over them. Each test supplies its own
// records, as nothing is added beforehand.
class TwoLists : public ScreenTest {
protected:
    void addPolicy(const char* number, const char* expiry) {
        (void)Access::POL->primeRecord();
        test_support::setText(POL.NRO_POLIZA, number);
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_VENCE"), expiry).ok());
        ASSERT_EQ(Access::POL->insert(), Level::Benign);
    }
    void addEntry(const char* policy, const char* code) {
        (void)Access::PIN->primeRecord();
        test_support::setText(PIN.NRO_POLIZA, policy);
        test_support::setText(PIN.INDICE, code);
        ASSERT_EQ(Access::PIN->insert(), Level::Benign);
    }

    // Opens the browse in a scripted session and hands it the form as a callable procedure. The
    // form runs within the browse, and closing it leads back to the list. Window and form share
    // one resource and differ in the window name.
    ScriptedRun start() {
        return user.start([this] {
            ZEMO::enterBrowse<ZEMO::BrowseWindow>(
                {"TWO", &twoListResources(), "TEST$TWO001", "P1$QUICKWINDOW", 2}, ZEMO::tableField, m_views,
                context, twoLists, ZEMO::CalledProcedures{[this] {
                    ZEMO::enterProcedure<ZEMO::UpdateForm>(
                        {"TWOF", &twoListResources(), "TEST$TWO001", "P2$ENTRYFORM"}, ZEMO::tableField,
                        context, entryForm);
                }});
            return GlobalResponse;
        });
    }

private:
    // Kept in the fixture because the browse uses the views for as long as the session is open.
    ZEMO::BrowseViews<data::ViewManager> m_views{twoListViews};
};

// P-1 has the lower number but the later expiry, so the two orders are opposite and a tab that
// changes nothing would be noticed.
TEST_P(TwoLists, TabsOrderTheUpperListAndTheLowerFollowsItsRow) {
    addPolicy("P-1", "2027-03-01");
    addPolicy("P-2", "2027-01-01");
    addEntry("P-1", "A1");
    addEntry("P-2", "B1");
    addEntry("P-2", "B2");
    ScriptedRun run = start();
    WindowView window = run.top();
    EXPECT_EQ(window.column("?BROWSE:1", 0), (std::vector<std::string>{"P-1", "P-2"}))
        << "first tab: by number";
    // Nothing has been highlighted yet: the window opens on the first policy, P-1, and the lower
    // list already follows it.
    EXPECT_EQ(window.column("?LIST", 0), (std::vector<std::string>{"A1"}));

    run.chooseTab("?TAB2");
    window = run.top();
    EXPECT_EQ(window.column("?BROWSE:1", 0), (std::vector<std::string>{"P-2", "P-1"})) << "by expiry";

    // Rows count from one. After the change of order row 1 is P-2, so its two entries replace A1.
    run.highlight("?BROWSE:1", 1);
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"B1", "B2"}));

    run.press("?Insert");
    WindowView form = run.top();
    ASSERT_EQ(form.caption, "Adding a PIN Record");
    EXPECT_EQ(form.control("?PIN:NRO_POLIZA").value, "P-2") << "primed by the lower list's range";
    // Just the code is typed. The entry can appear under P-2 below because the form saved the
    // policy number it was given.
    run.type("?PIN:INDICE", "B3");
    run.press("?OK");
    EXPECT_EQ(run.top().column("?LIST", 0), (std::vector<std::string>{"B1", "B2", "B3"}));
    // After saving, the list must stand on the new entry, which sorts last of the three.
    EXPECT_EQ(run.top().control("?LIST").selected, 3);
    run.press("?Close");
    run.finish();
}

} // namespace

ZEMO_ENGINES(TwoLists);

} // namespace screens
