#pragma once

#include "tests/support/ScreenTest.h"
#include "tests/support/ScriptedRun.h"
#include "zemo/data/QueryViews.h"
#include "zemo/windows/BrokerQuery.h"
#include "zemo/windows/ExpiryQuery.h"

#include <string>
#include <vector>

namespace screens {

// The queries by expiry date and by broker and the broker lookup over a fixture of policies,
// machines, links and brokers, run as the module runs them but with the test's own context.
class QueryTest : public ScreenTest {
protected:
    void SetUp() override;

    // Dates are written "yyyy-mm-dd"; texts are UTF-8.
    void addPolicy(const std::string& number, const std::string& expiry, const std::string& broker = "",
                   const std::string& company = "", const std::string& type = "");
    void addMachine(const std::string& number, const std::string& description, const std::string& acquired,
                    double value);
    void addLink(const std::string& policy, const std::string& machine);
    void addBroker(const std::string& code, const std::string& name, const std::string& partner);

    test_support::ScriptedRun startExpiry(platform::Request request = platform::Request::None);
    test_support::ScriptedRun startBroker();
    test_support::ScriptedRun startLookup(platform::Request request = platform::Request::None);

    void runBrokerLookup();

    // The requests the broker query handed its lookup, in order.
    std::vector<platform::Request> lookupRequests;
    // The current POL record's number (query) or CRR record's code (lookup) on the run's thread
    // once the procedure returned: what a caller finds chosen.
    std::string chosen;

private:
    ZEMO::BrowseViews<platform::data::ViewManager> m_expiryViews{
        [] { return ZEMO::policyQueryViews(ZEMO::ExpiryQuery::setup.lists.front().fields); }};
    ZEMO::BrowseViews<platform::data::ViewManager> m_brokerQueryViews{
        [] { return ZEMO::policyQueryViews(ZEMO::BrokerQuery::setup.lists.front().fields); }};
    ZEMO::BrowseViews<platform::data::ViewManager> m_lookupViews{ZEMO::brokerListViews};
};

} // namespace screens
