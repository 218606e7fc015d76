#pragma once

#include "platform/core/Requests.h"
#include "tests/support/ScreenTest.h"
#include "zemo/module/BrowseViews.h"

#include <string>
#include <vector>

namespace screens {

// The equipment coverage screens over a fresh database of the engine under test: QEL210 with its
// link form QEL210F, and QEL200 with its link form QEL201F and the real equipment lookup. The
// procedures they call that belong to other screens (the policies browse as a lookup, the policy
// form) are stand-ins that note the request they were handed and answer as the test says; the
// policies browse can also be the real one.
class EquipmentScreenTest : public ScreenTest {
protected:
    EquipmentScreenTest();
    void SetUp() override;

    void addMachine(const std::string& number, const std::string& description, const std::string& area = "",
                    const std::string& acquired = "", double value = 0);
    void addPolicy(const std::string& number, const std::string& broker = "", const std::string& starts = "",
                   const std::string& expires = "");
    void addLink(const std::string& machine, const std::string& policy, double value = 0);
    // Every link as "machine|policy|insured value", in machine then policy order.
    std::vector<std::string> storedLinks();

    // QEL210 (and QEL210F from its policy list) on a new thread.
    test_support::ScriptedRun startEquipment(platform::Request request = platform::Request::None);
    // QEL201F on a new thread with `request`, as its list calls it, the policy number primed.
    test_support::ScriptedRun startLinkForm(const std::string& policy);
    // QEL200 (and QEL201F from its equipment list) on a new thread.
    test_support::ScriptedRun startPolicies();

    // The stand-in policies browse: the requests it was handed, and the policy it picks (none:
    // the user cancels).
    std::vector<platform::Request> policyLookups;
    std::string policyPicked;
    // Set, QEL210F looks policies up in the real policies browse instead.
    bool realPolicyBrowse = false;
    // The stand-in policy form: the requests it was handed.
    std::vector<platform::Request> policyForms;

private:
    void runEquipmentForm();
    void runPolicyBrowse();
    void runPolicyForm();

    ZEMO::BrowseViews<platform::data::ViewManager> m_equipmentViews;
    ZEMO::BrowseViews<platform::data::ViewManager> m_policyViews;
    ZEMO::BrowseViews<platform::data::ViewManager> m_policyBrowseViews;
};

} // namespace screens
