#pragma once

#include "zemo/security/SecurityService.h"

namespace ZEMO {

// The security service the module runs with: every operation goes to the sibling library GAX40.
// It keeps no state, so one instance serves every thread.
class Gax40Service final : public SecurityService {
public:
    AccessAnswer O_VERIFI(std::string_view user, std::string_view application,
                          std::string_view procedure) override;
    std::string LEERSPR(std::string_view application, std::string_view procedure) override;
    std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                        std::string_view group) override;
    void O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                   std::string_view procedure) override;
    void GAX045(std::vector<GAXQUEUECTLRecord>& controls, std::vector<GAXQUEUECMPRecord>& fields) override;
    platform::DayCount O_CALENDAR(platform::DayCount date) override;
};

} // namespace ZEMO
