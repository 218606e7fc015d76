#pragma once

#include "libs/gax40/Rights.h"
#include "platform/core/Dates.h"
#include "zemo/module/SecurityQueues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZEMO {

// The answer of an access check: whether the user may run the procedure and, when allowed, the
// rights this very call gave. The process-wide right bytes may already hold another thread's answer
// by the time the caller reads them, so the rights travel with the answer.
struct AccessAnswer {
    std::uint8_t allowed = 0;
    GAX40::Rights rights;
};

// The operations of the security service that the module's windows call, and nothing more. Windows
// reach the service only through this seam, so a test can stand in for it and see every call.
// Texts are Windows-1252; fixed texts are passed as they are held, padded with blanks.
class SecurityService {
public:
    virtual ~SecurityService() = default;

    // Whether `user` may run `procedure` (or "GAX045", the security editor) of `application`.
    virtual AccessAnswer O_VERIFI(std::string_view user, std::string_view application,
                                  std::string_view procedure) = 0;
    // The procedure's control-security flag in the first character ("1": its control rules apply).
    virtual std::string LEERSPR(std::string_view application, std::string_view procedure) = 0;
    // The control's rule for `group`: SCCNOEJEC and SCCVER in the first two characters.
    virtual std::string LEERSCC(std::string_view application, std::string_view procedure,
                                std::string_view control, std::string_view group) = 0;
    // Shows the technical sheet `sheet` of `procedure` of `module`.
    virtual void O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                           std::string_view procedure) = 0;
    // The security editor for the procedure named in GAX::PROCESO, given the window's secured
    // controls and its (empty) field queue.
    virtual void GAX045(std::vector<GAXQUEUECTLRecord>& controls, std::vector<GAXQUEUECMPRecord>& fields) = 0;
    // The calendar on the month of `date`; the date chosen.
    virtual platform::DayCount O_CALENDAR(platform::DayCount date) = 0;
};

} // namespace ZEMO
