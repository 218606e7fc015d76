#pragma once

#include "platform/core/Requests.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/PolicyListViews.h"

#include <string>
#include <vector>

namespace screens {

// The policies browse and the entry form over a fresh database, on top of the class screens that
// the entry form looks classes up in. The browse's policy form is a stand-in that notes the request
// it was handed and cancels.
class PolicyScreenTest : public ScreenTest {
protected:
    void SetUp() override;

    struct Policy {
        std::string number;
        std::string expiry; // "2027-03-01"
        std::string broker;
        std::string company;
        std::string type;
    };
    void addPolicies(const std::vector<Policy>& policies);
    void addEntry(const std::string& policy, const std::string& code, const std::string& text = {});
    // Every entry as "policy|code|text", in policy and class order, read from the table.
    std::vector<std::string> storedEntries();

    // The policies browse on this thread, and on a new one with `request` in GlobalRequest.
    void runPolicies();
    test_support::ScriptedRun startPolicies(platform::Request request = platform::Request::None);
    // The entry form on a new thread with a new entry of `policy` current, as the lower list primes
    // it, or with the stored entry of `policy` and `code` current for any other request.
    test_support::ScriptedRun startEntryForm(platform::Request request, const std::string& policy,
                                             const std::string& code = {});

    std::vector<platform::Request> policyFormRequests;

    // The entry form on this thread, with the record the caller made current.
    void runEntryForm();

private:
    ZEMO::BrowseViews<platform::data::ViewManager> m_policyViews{ZEMO::policyListViews};
};

} // namespace screens
