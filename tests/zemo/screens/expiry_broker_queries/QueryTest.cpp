/*
 * Fills the policy, machine, link and broker tables and runs the two policy queries and the broker
 * lookup as scripted sessions. The add helpers prime a table's shared record, fill its fields and
 * insert it. The start functions pass the run a lambda that sets GlobalRequest, enters the window
 * with views owned by the fixture and returns GlobalResponse. The broker lookup is entered through
 * one function, whether started alone or called from the broker query, so both routes use the same
 * setup.
 */
#include "QueryTest.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/FieldText.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/BrokerLookup.h"
#include "zemo/windows/BrokerQuery.h"
#include "zemo/windows/ExpiryQuery.h"

namespace screens {

void QueryTest::SetUp() {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    grant("qel800", {1, 1, 1, 0});
    grant("qel810", {1, 1, 1, 0});
    grant("qel025c", {1, 1, 1, 0});
}

// The start date is the same for each policy; only the expiry varies. A failed ASSERT leaves this
// helper alone and not the calling test, which goes on unless it checks for a fatal failure.
void QueryTest::addPolicy(const std::string& number, const std::string& expiry, const std::string& broker,
                          const std::string& company, const std::string& type) {
    (void)Access::POL->primeRecord();
    test_support::setText(POL.NRO_POLIZA, number);
    ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_INICIO"), "2024-01-01").ok());
    ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("POL:F_VENCE"), expiry).ok());
    test_support::setText(POL.CORREDOR, broker);
    test_support::setText(POL.CIA_SEGUROS, company);
    test_support::setText(POL.TIPO_POLIZA, type);
    ASSERT_EQ(Access::POL->insert(), platform::Level::Benign) << number;
}

void QueryTest::addMachine(const std::string& number, const std::string& description,
                           const std::string& acquired, double value) {
    (void)Access::MAQ->primeRecord();
    test_support::setText(MAQ.NRO_MAQUINA, number);
    test_support::setText(MAQ.DESCRIPCION, description);
    ASSERT_TRUE(TARV::storeFieldText(ZEMO::tableField("MAQ:F_ADQUIRI"), acquired).ok());
    MAQ.VALOR = value;
    ASSERT_EQ(Access::MAQ->insert(), platform::Level::Benign) << number;
}

// Neither number is looked up first, so tests can store links to a missing machine or policy. The
// value 100 is fixed.
void QueryTest::addLink(const std::string& policy, const std::string& machine) {
    (void)Access::PMQ->primeRecord();
    test_support::setText(PMQ.NRO_POLIZA, policy);
    test_support::setText(PMQ.NRO_MAQUINA, machine);
    PMQ.VALOR = 100;
    ASSERT_EQ(Access::PMQ->insert(), platform::Level::Benign) << policy << " " << machine;
}

void QueryTest::addBroker(const std::string& code, const std::string& name, const std::string& partner) {
    (void)Access::CRR->primeRecord();
    test_support::setText(CRR.CORREDOR, code);
    test_support::setText(CRR.RAZON_SOCIAL, name);
    test_support::setText(CRR.TERCERO, partner);
    ASSERT_EQ(Access::CRR->insert(), platform::Level::Benign) << code;
}

// Leaves GlobalRequest as it finds it: the caller must have set it, since it decides whether the
// lookup runs for selection.
void QueryTest::runBrokerLookup() {
    ZEMO::enterBrowse<ZEMO::BrokerLookup>(
        {"QEL025C", &moduleResources(), "ZEMO$ZEMO012", "P1$QUICKWINDOW", 1}, ZEMO::tableField, m_lookupViews,
        context);
}

test_support::ScriptedRun QueryTest::startExpiry(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        ZEMO::enterBrowse<ZEMO::ExpiryQuery>(
            {"QEL800", &moduleResources(), "ZEMO$ZEMO009", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_expiryViews, context);
        // Read inside the lambda, on the run's thread and after the window has returned, while POL
        // still holds the record a caller would find.
        chosen = test_support::utf8(POL.NRO_POLIZA);
        return GlobalResponse;
    });
}

test_support::ScriptedRun QueryTest::startBroker() {
    return user.start([this] {
        GlobalRequest = platform::Request::None;
        ZEMO::enterBrowse<ZEMO::BrokerQuery>(
            {"QEL810", &moduleResources(), "ZEMO$ZEMO013", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_brokerQueryViews, context, [this] {
                // Noted before the lookup is entered, so the entry is the request as the query
                // handed it over.
                lookupRequests.push_back(GlobalRequest);
                runBrokerLookup();
            });
        return GlobalResponse;
    });
}

test_support::ScriptedRun QueryTest::startLookup(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        runBrokerLookup();
        // Takes the broker's own code from CRR, not the partner code that policies hold.
        chosen = test_support::utf8(CRR.CORREDOR);
        return GlobalResponse;
    });
}

} // namespace screens
