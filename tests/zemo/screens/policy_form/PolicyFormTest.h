#pragma once

#include "libs/tarv/POLRecord.h"
#include "tests/support/ScreenTest.h"
#include "zemo/security/SecurityService.h"

#include <optional>
#include <string>
#include <vector>

namespace policyform {

// The security service of the screen tests with the real calendar: every other call goes to the
// recording service, so access checks and rules answer as the test set them up.
class CalendarService final : public ZEMO::SecurityService {
public:
    explicit CalendarService(ZEMO::SecurityService& checks) : m_checks(&checks) {}

    ZEMO::AccessAnswer O_VERIFI(std::string_view user, std::string_view application,
                                std::string_view procedure) override;
    std::string LEERSPR(std::string_view application, std::string_view procedure) override;
    std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                        std::string_view group) override;
    void O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                   std::string_view procedure) override;
    void GAX045(std::vector<ZEMO::GAXQUEUECTLRecord>& controls,
                std::vector<ZEMO::GAXQUEUECMPRecord>& fields) override;
    platform::DayCount O_CALENDAR(platform::DayCount date) override;

private:
    ZEMO::SecurityService* m_checks;
};

// The policy form over a database holding two brokers and two insurers (partners of the categories
// "CORR" and "CIAS") and two policy types, with the real partner lookups and calendar, and a stand-in
// for the policy types browse that notes the request it gets and picks `typePick` (nothing when
// empty).
class PolicyFormTest : public screens::ScreenTest {
protected:
    void SetUp() override;

    // Runs the policy form with `request` on a new thread; for any request but insert the stored
    // policy `current` is its thread's current record first.
    test_support::ScriptedRun startPolicyForm(platform::Request request, const std::string& current = {},
                                              std::string_view required = {});
    // Runs the policy form as its procedure does; with `required`, that entry must be filled.
    void runPolicyForm(std::string_view required = {});

    void addPartner(int serial, const std::string& code, const std::string& name,
                    const std::string& category);
    void addPolicy(const std::string& number, const std::string& broker, const std::string& company,
                   const std::string& type);
    // The stored policy with that number, read on this thread.
    std::optional<TARV::POLRecord> storedPolicy(const std::string& number);

    CalendarService calendarService{service};
    std::vector<platform::Request> typeRequests;
    std::string typePick;
};

// The name of the day button of `day` in the calendar window shown.
std::string dayButton(const test_support::WindowView& calendar, int day);

} // namespace policyform
