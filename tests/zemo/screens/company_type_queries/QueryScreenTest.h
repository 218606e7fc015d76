#pragma once

#include "platform/core/Requests.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/CompanyTypeViews.h"
#include "zemo/data/PolicyTypeListViews.h"
#include "zemo/data/QueryViews.h"
#include "zemo/windows/CompanyQuery.h"
#include "zemo/windows/PolicyTypeQuery.h"

#include <string>
#include <vector>

namespace screens {

// The queries by insurance company and by policy type and their lookups, over a fresh database of
// the engine under test, with every right on the four windows for the signed-on user.
class QueryScreenTest : public ScreenTest {
public:
    // A lookup on a new thread with `request` in GlobalRequest; `chosen` receives the code of the
    // record current on that thread once the lookup has returned.
    test_support::ScriptedRun startCompanyLookup(platform::Request request, std::string* chosen = nullptr);
    test_support::ScriptedRun startTypeLookup(platform::Request request, std::string* chosen = nullptr);
    // A query on a new thread with `request` in GlobalRequest, calling the test's lookups.
    test_support::ScriptedRun startCompanyQuery(platform::Request request = platform::Request::None);
    test_support::ScriptedRun startTypeQuery(platform::Request request = platform::Request::None);

protected:
    void SetUp() override;

    void addCompany(const std::string& code, const std::string& name, const std::string& partner);
    void addType(const std::string& code, const std::string& description);
    // A policy with its company's partner code and its type; the dates are of no concern here.
    void addPolicy(const std::string& number, const std::string& company, const std::string& type);
    void addMachine(const std::string& number, const std::string& description);
    void addLink(const std::string& policy, const std::string& machine);

    // The lookups on the calling thread, as the queries call them.
    void runCompanyLookup();
    void runTypeLookup();

private:
    ZEMO::BrowseViews<platform::data::ViewManager> m_companyViews{ZEMO::companyListViews};
    ZEMO::BrowseViews<platform::data::ViewManager> m_typeViews{ZEMO::policyTypeListViews};
    ZEMO::BrowseViews<platform::data::ViewManager> m_companyQueryViews{
        [] { return ZEMO::policyQueryViews(ZEMO::CompanyQuery::setup.lists.front().fields); }};
    ZEMO::BrowseViews<platform::data::ViewManager> m_typeQueryViews{
        [] { return ZEMO::policyQueryViews(ZEMO::PolicyTypeQuery::setup.lists.front().fields); }};
};

} // namespace screens
