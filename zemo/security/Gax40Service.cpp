#include "zemo/security/Gax40Service.h"

#include "libs/gax40/GAX40.h"

#include <spdlog/spdlog.h>

namespace ZEMO {

AccessAnswer Gax40Service::O_VERIFI(std::string_view user, std::string_view application,
                                    std::string_view procedure) {
    AccessAnswer answer;
    answer.allowed = GAX40::O_VERIFI(user, application, procedure);
    // Read on this thread right after the call: the rights this call gave, whatever another
    // thread's check has since written into the process-wide bytes.
    if (answer.allowed != 0)
        answer.rights = GAX40::lastRights();
    return answer;
}

std::string Gax40Service::LEERSPR(std::string_view application, std::string_view procedure) {
    return GAX40::LEERSPR(application, procedure);
}

std::string Gax40Service::LEERSCC(std::string_view application, std::string_view procedure,
                                  std::string_view control, std::string_view group) {
    return GAX40::LEERSCC(application, procedure, control, group);
}

void Gax40Service::O_TRAERTF(std::string_view sheet, std::string_view, std::string_view, std::string_view) {
    spdlog::warn("the technical sheet {} cannot be shown: the security service offers no sheets yet", sheet);
}

void Gax40Service::GAX045(std::vector<GAXQUEUECTLRecord>&, std::vector<GAXQUEUECMPRecord>&) {
    spdlog::warn("the security editor cannot be opened: the security service offers no editor yet");
}

platform::DayCount Gax40Service::O_CALENDAR(platform::DayCount date) {
    // Without a calendar to pick from, the date stays the one given, as when nothing is picked.
    return date;
}

} // namespace ZEMO
