#pragma once

#include "zemo/security/SecurityService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// One call the windows made to the security service, with its arguments as passed.
struct SecurityCall {
    std::string operation;
    std::vector<std::string> arguments;
};

// A security service that answers from what the test sets up and records every call. Like the real
// one, an access check leaves its rights in the process-wide right bytes; `globalsAfterCheck` makes
// those bytes hold someone else's rights instead, as when another thread checks in between.
class RecordingSecurity final : public ZEMO::SecurityService {
public:
    // Procedures the user may run, with the rights on each; any other is refused.
    std::map<std::string, GAX40::Rights, std::less<>> grants;
    std::string flag = "0";
    // Rules by control name; a control without one gets two blanks.
    std::map<std::string, std::string, std::less<>> rules;
    std::optional<GAX40::Rights> globalsAfterCheck;

    ZEMO::AccessAnswer O_VERIFI(std::string_view user, std::string_view application,
                                std::string_view procedure) override;
    std::string LEERSPR(std::string_view application, std::string_view procedure) override;
    std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                        std::string_view group) override;
    void O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                   std::string_view procedure) override;
    // Records the control names it receives, each up to its zero byte without trailing blanks.
    void GAX045(std::vector<ZEMO::GAXQUEUECTLRecord>& controls,
                std::vector<ZEMO::GAXQUEUECMPRecord>& fields) override;
    platform::DayCount O_CALENDAR(platform::DayCount date) override;

    std::vector<SecurityCall> calls(std::string_view operation) const;

private:
    void record(std::string operation, std::vector<std::string> arguments);

    mutable std::mutex m_mutex;
    std::vector<SecurityCall> m_calls;
};

} // namespace fixture
