/*
 * Seeds companies, policy types, policies, machines and links through the shared record buffers,
 * and runs the two lookups and the two queries on scripted user threads. The add helpers fill a
 * global record and insert it, so they go after SetUp and before the run that is to list the rows.
 * A start method sets GlobalRequest inside the thread's callback, enters the browse there and
 * hands GlobalResponse back as the run's result. The queries open their lookup through the same
 * run method as the lookup starters, on the same view set.
 */
#include "QueryScreenTest.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/CompanyLookup.h"
#include "zemo/windows/PolicyTypeLookup.h"

namespace screens {

void QueryScreenTest::SetUp() {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the grants would go on over a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const char* procedure : {"qel030c", "qel015c", "qel815", "qel820"})
        grant(procedure, {1, 1, 1, 0});
}

void QueryScreenTest::addCompany(const std::string& code, const std::string& name,
                                 const std::string& partner) {
    (void)Access::CSG->primeRecord();
    test_support::setText(CSG.CIA_SEGUROS, code);
    test_support::setText(CSG.RAZON_SOCIAL, name);
    test_support::setText(CSG.TERCERO, partner);
    // ASSERT_EQ leaves this helper, not the test that called it; a caller that must stop on a
    // failed insert has to look at HasFatalFailure itself.
    ASSERT_EQ(Access::CSG->insert(), platform::Level::Benign) << code;
}

void QueryScreenTest::addType(const std::string& code, const std::string& description) {
    (void)Access::TPZ->primeRecord();
    test_support::setText(TPZ.TIPO_POLIZA, code);
    test_support::setText(TPZ.DESCRIPCION, description);
    ASSERT_EQ(Access::TPZ->insert(), platform::Level::Benign) << code;
}

void QueryScreenTest::addPolicy(const std::string& number, const std::string& company,
                                const std::string& type) {
    (void)Access::POL->primeRecord();
    test_support::setText(POL.NRO_POLIZA, number);
    // POL holds the company's partner code, CSG.TERCERO, not CSG.CIA_SEGUROS: a policy of MAPFRE
    // is added with "T-MAPFRE-SEGUROS".
    test_support::setText(POL.CIA_SEGUROS, company);
    test_support::setText(POL.TIPO_POLIZA, type);
    ASSERT_EQ(Access::POL->insert(), platform::Level::Benign) << number;
}

void QueryScreenTest::addMachine(const std::string& number, const std::string& description) {
    (void)Access::MAQ->primeRecord();
    test_support::setText(MAQ.NRO_MAQUINA, number);
    test_support::setText(MAQ.DESCRIPCION, description);
    ASSERT_EQ(Access::MAQ->insert(), platform::Level::Benign) << number;
}

void QueryScreenTest::addLink(const std::string& policy, const std::string& machine) {
    (void)Access::PMQ->primeRecord();
    test_support::setText(PMQ.NRO_POLIZA, policy);
    test_support::setText(PMQ.NRO_MAQUINA, machine);
    ASSERT_EQ(Access::PMQ->insert(), platform::Level::Benign) << policy << " " << machine;
}

void QueryScreenTest::runCompanyLookup() {
    ZEMO::enterBrowse<ZEMO::CompanyLookup>(
        {"QEL030C", &moduleResources(), "ZEMO$ZEMO010", "P1$QUICKWINDOW", 1}, ZEMO::tableField,
        m_companyViews, context);
}

void QueryScreenTest::runTypeLookup() {
    ZEMO::enterBrowse<ZEMO::PolicyTypeLookup>(
        {"QEL015C", &moduleResources(), "ZEMO$ZEMO014", "P1$QUICKWINDOW", 1}, ZEMO::tableField, m_typeViews,
        context);
}

test_support::ScriptedRun QueryScreenTest::startCompanyLookup(platform::Request request,
                                                              std::string* chosen) {
    // The pointer is captured by value, so the string behind it must outlive the run.
    return user.start([this, request, chosen] {
        GlobalRequest = request;
        runCompanyLookup();
        // Written after a cancelled lookup too, so the code alone does not tell that something was
        // chosen; the response does.
        if (chosen)
            *chosen = test_support::utf8(CSG.CIA_SEGUROS);
        return GlobalResponse;
    });
}

test_support::ScriptedRun QueryScreenTest::startTypeLookup(platform::Request request, std::string* chosen) {
    return user.start([this, request, chosen] {
        GlobalRequest = request;
        runTypeLookup();
        if (chosen)
            *chosen = test_support::utf8(TPZ.TIPO_POLIZA);
        return GlobalResponse;
    });
}

test_support::ScriptedRun QueryScreenTest::startCompanyQuery(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        // The last argument runs the lookup on the query's own thread, where the record it leaves
        // in CSG is current for the query.
        ZEMO::enterBrowse<ZEMO::CompanyQuery>(
            {"QEL815", &moduleResources(), "ZEMO$ZEMO011", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_companyQueryViews, context, [this] { runCompanyLookup(); });
        return GlobalResponse;
    });
}

test_support::ScriptedRun QueryScreenTest::startTypeQuery(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        ZEMO::enterBrowse<ZEMO::PolicyTypeQuery>(
            {"QEL820", &moduleResources(), "ZEMO$ZEMO015", "P1$QUICKWINDOW", 2}, ZEMO::tableField,
            m_typeQueryViews, context, [this] { runTypeLookup(); });
        return GlobalResponse;
    });
}

} // namespace screens
