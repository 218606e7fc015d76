/*
 * Seeds machines, policies and links, reads the stored links back, and runs the two coverage
 * screens and their link forms on scripted user threads. A test sets policyPicked or
 * realPolicyBrowse before the step that opens a lookup; the callback given to the equipment link
 * form reads them at that moment and answers through GlobalResponse and the current POL record.
 * The requests handed to the callbacks are collected in policyLookups and policyForms for the test
 * to compare. storedLinks reads the table through a view of its own, so it tells what was written,
 * whatever a window shows.
 */
#include "EquipmentScreenTest.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/FieldText.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/wibe9/WIBE9.h"
#include "moduleResources.h"
#include "zemo/data/EquipmentListViews.h"
#include "zemo/data/PolicyListViews.h"
#include "zemo/data/QueryViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/EquipmentPoliciesBrowse.h"
#include "zemo/windows/EquipmentPolicyForm.h"
#include "zemo/windows/PolicyBrowse.h"
#include "zemo/windows/PolicyEquipmentBrowse.h"
#include "zemo/windows/PolicyEquipmentForm.h"
#include "zemo/windows/QueryWindow.h"

namespace screens {

using platform::Level;
using test_support::ScriptedRun;

// The view sets are built here, so the header needs no include of the view definitions. The middle
// one takes a lambda because policyQueryViews needs a field list, while the other two functions
// are passed as they are.
EquipmentScreenTest::EquipmentScreenTest()
    : m_equipmentViews(ZEMO::equipmentPolicyListViews),
      m_policyViews([] { return ZEMO::policyQueryViews(ZEMO::query::policyFields); }),
      m_policyBrowseViews(ZEMO::policyListViews) {}

void EquipmentScreenTest::SetUp() {
    ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // qel010 is the real policies browse, entered when a test sets realPolicyBrowse; its rights
    // are granted in either case.
    for (const char* procedure : {"qel210", "qel210f", "qel200", "qel201f", "qel010"})
        grant(procedure, GAX40::Rights::all());
}

void EquipmentScreenTest::addMachine(const std::string& number, const std::string& description,
                                     const std::string& area, const std::string& acquired, double value) {
    (void)Access::MAQ->primeRecord();
    test_support::setText(MAQ.NRO_MAQUINA, number);
    test_support::setText(MAQ.DESCRIPCION, description);
    test_support::setText(MAQ.AREA, area);
    // Without a date the field stays as primeRecord left it. A text that cannot be stored ends the
    // helper before the insert, so no half-filled machine gets into the table.
    if (!acquired.empty()) {
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("MAQ:F_ADQUIRI"), acquired).ok());
    }
    MAQ.VALOR = value;
    ASSERT_EQ(Access::MAQ->insert(), Level::Benign) << number;
}

void EquipmentScreenTest::addPolicy(const std::string& number, const std::string& broker,
                                    const std::string& starts, const std::string& expires) {
    (void)Access::POL->primeRecord();
    test_support::setText(POL.NRO_POLIZA, number);
    test_support::setText(POL.CORREDOR, broker);
    // The two dates are independent: either may be left out, and a refused one means the policy is
    // not inserted.
    if (!starts.empty()) {
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_INICIO"), starts).ok());
    }
    if (!expires.empty()) {
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_VENCE"), expires).ok());
    }
    ASSERT_EQ(Access::POL->insert(), Level::Benign) << number;
}

// Neither number is looked up first, so a test can link a machine to a policy that POL does not
// hold, such as P-9.
void EquipmentScreenTest::addLink(const std::string& machine, const std::string& policy, double value) {
    (void)Access::PMQ->primeRecord();
    test_support::setText(PMQ.NRO_MAQUINA, machine);
    test_support::setText(PMQ.NRO_POLIZA, policy);
    PMQ.VALOR = value;
    ASSERT_EQ(Access::PMQ->insert(), Level::Benign) << machine << " " << policy;
}

std::vector<std::string> EquipmentScreenTest::storedLinks() {
    platform::data::ViewManager view(Access::PMQ.get());
    // Fields 0, 1 and 2 are read below as machine, policy and value; the loop relies on PMQ
    // declaring them first and in that order.
    for (std::size_t field = 0; field < 3; ++field)
        view.addField(0, field);
    view.setOrder(Keys::PMQ::PMQLLAVE1);
    (void)view.open();
    // One page of at most 100 links is read, so a test that stores more would not see the rest.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(view.firstPage(100).ok());
    std::vector<std::string> rows;
    const platform::data::ViewPage& page = view.page();
    for (std::size_t row = 0; row < page.size(); ++row) {
        // A link of M-1 to P-1 added without a value reads "M-1|P-1|0"; a blank policy number
        // leaves nothing between the bars.
        rows.push_back(test_support::utf8(page.text(row, 0)) + "|" + test_support::utf8(page.text(row, 1)) +
                       "|" + TARV::plainNumber(page.real(row, 2)));
    }
    (void)view.close();
    return rows;
}

void EquipmentScreenTest::runEquipmentForm() {
    ZEMO::enterProcedure<ZEMO::EquipmentPolicyForm>(
        {"QEL210F", &moduleResources(), "ZEMO$ZEMO016"}, ZEMO::tableField, context, [this] {
            // Noted before the branches, so lookups in the real browse are counted as well.
            policyLookups.push_back(GlobalRequest);
            if (realPolicyBrowse) {
                runPolicyBrowse();
                return;
            }
            if (policyPicked.empty()) {
                GlobalResponse = platform::Response::Cancelled;
                return;
            }
            // Fetching by key makes the whole policy current in POL, as choosing it in the browse
            // would. If the policy was not added, the assertion leaves the callback before
            // Completed is set.
            test_support::setText(POL.NRO_POLIZA, policyPicked);
            ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
            GlobalResponse = platform::Response::Completed;
        });
}

void EquipmentScreenTest::runPolicyBrowse() {
    // The two empty callbacks stand for procedures the browse can call; here those calls do
    // nothing.
    ZEMO::enterBrowse<ZEMO::PolicyBrowse>(
        {"QEL010", &moduleResources(), "ZEMO$ZEMO007", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
        m_policyBrowseViews, context, [] {}, [] {});
}

void EquipmentScreenTest::runPolicyForm() {
    ZEMO::enterProcedure<ZEMO::PolicyEquipmentForm>({"QEL201F", &moduleResources(), "ZEMO$ZEMO019"},
                                                    ZEMO::tableField, context, &WIBE9::BRWMAQ);
}

ScriptedRun EquipmentScreenTest::startEquipment(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        ZEMO::enterBrowse<ZEMO::EquipmentPoliciesBrowse>(
            {"QEL210", &moduleResources(), "ZEMO$ZEMO017", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_equipmentViews, context, [this] { runEquipmentForm(); });
        return GlobalResponse;
    });
}

ScriptedRun EquipmentScreenTest::startLinkForm(const std::string& policy) {
    return user.start([this, policy] {
        (void)Access::PMQ->primeRecord();
        // Primed inside the callback, on the thread that runs the form, because the form takes the
        // policy number from the PMQ record current there.
        test_support::setText(PMQ.NRO_POLIZA, policy);
        GlobalRequest = platform::Request::Insert;
        runPolicyForm();
        return GlobalResponse;
    });
}

ScriptedRun EquipmentScreenTest::startPolicies() {
    return user.start([this] {
        ZEMO::enterBrowse<ZEMO::PolicyEquipmentBrowse>(
            {"QEL200", &moduleResources(), "ZEMO$ZEMO018", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_policyViews, context,
            [this] {
                // Cancelled tells the list that the policy form changed nothing, so the noted
                // request is the one trace of the call.
                policyForms.push_back(GlobalRequest);
                GlobalResponse = platform::Response::Cancelled;
            },
            [this] { runPolicyForm(); });
        return GlobalResponse;
    });
}

} // namespace screens
