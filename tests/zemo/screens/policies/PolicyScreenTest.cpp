/*
 * Stores policies and entries straight through the table access objects, then runs the policies
 * browse or the entry form over them for the tests. The start methods run the procedure in a
 * lambda that first sets GlobalRequest and at the end hands back GlobalResponse. The browse
 * reaches the real entry form, and that form the class browse, through callbacks, while its policy
 * form only notes the request. Records and rights are meant to be in place before a run starts.
 */
#include "PolicyScreenTest.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/FieldText.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/PolicyBrowse.h"
#include "zemo/windows/PolicyEntryForm.h"

namespace screens {

using platform::Level;
using platform::Request;

void PolicyScreenTest::SetUp() {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    grant("qel010", {1, 1, 1, 0});
    grant("qel011f", {1, 1, 1, 0});
}

void PolicyScreenTest::addPolicies(const std::vector<Policy>& policies) {
    for (const Policy& policy : policies) {
        (void)Access::POL->primeRecord();
        test_support::setText(POL.NRO_POLIZA, policy.number);
        ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_VENCE"), policy.expiry).ok());
        test_support::setText(POL.CORREDOR, policy.broker);
        test_support::setText(POL.CIA_SEGUROS, policy.company);
        test_support::setText(POL.TIPO_POLIZA, policy.type);
        // A failed assertion leaves only this helper; the calling test carries on, with the
        // remaining policies not added.
        ASSERT_EQ(Access::POL->insert(), Level::Benign) << policy.number;
    }
}

void PolicyScreenTest::addEntry(const std::string& policy, const std::string& code, const std::string& text) {
    (void)Access::PIN->primeRecord();
    test_support::setText(PIN.NRO_POLIZA, policy);
    test_support::setText(PIN.INDICE, code);
    test_support::setText(PIN.TEXTO, text);
    ASSERT_EQ(Access::PIN->insert(), Level::Benign) << policy << " " << code;
}

std::vector<std::string> PolicyScreenTest::storedEntries() {
    return storedRows(Access::PIN, Keys::PIN::PINLLAVE1,
                      {Fields::PIN::NRO_POLIZA, Fields::PIN::INDICE, Fields::PIN::TEXTO});
}

void PolicyScreenTest::runEntryForm() {
    ZEMO::enterProcedure<ZEMO::PolicyEntryForm>({"QEL011F", &moduleResources(), "ZEMO$ZEMO008"},
                                                ZEMO::tableField, context, [this] { runClassBrowse(); });
}

void PolicyScreenTest::runPolicies() {
    ZEMO::enterBrowse<ZEMO::PolicyBrowse>(
        {"QEL010", &moduleResources(), "ZEMO$ZEMO007", "P1$QUICKWINDOW", 2}, ZEMO::tableField, m_policyViews,
        context,
        [this] {
            policyFormRequests.push_back(GlobalRequest);
            // Cancelled tells the browse that the form stored nothing, so a test can press several
            // form buttons in a row without a window to close.
            GlobalResponse = platform::Response::Cancelled;
        },
        [this] { runEntryForm(); });
}

test_support::ScriptedRun PolicyScreenTest::startPolicies(Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        runPolicies();
        return GlobalResponse;
    });
}

test_support::ScriptedRun PolicyScreenTest::startEntryForm(Request request, const std::string& policy,
                                                           const std::string& code) {
    return user.start([this, request, policy, code] {
        (void)Access::PIN->primeRecord();
        test_support::setText(PIN.NRO_POLIZA, policy);
        // An insert keeps the primed record with just its policy number. Other requests complete
        // the key and fetch, so View with "P-1" and "A1" needs that entry stored beforehand.
        if (request != Request::Insert) {
            test_support::setText(PIN.INDICE, code);
            // The lambda returns a value, which rules out ASSERT here.
            EXPECT_EQ(Access::PIN->fetch(Keys::PIN::PINLLAVE1), Level::Benign);
        }
        GlobalRequest = request;
        runEntryForm();
        return GlobalResponse;
    });
}

} // namespace screens
