#include "zemo/security/Gax40Service.h"

#include "libs/gax40/GAX40.h"
#include "zemo/security/ControlQueue.h"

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

void Gax40Service::O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                             std::string_view procedure) {
    GAX40::O_TRAERTF(sheet, application, module, procedure);
}

void Gax40Service::GAX045(std::vector<GAXQUEUECTLRecord>& controls, std::vector<GAXQUEUECMPRecord>&) {
    // The editor takes the names as texts; the field queue is always handed over empty.
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const GAXQUEUECTLRecord& record : controls)
        names.emplace_back(controlName(record));
    GAX40::GAX045(names);
}

platform::DayCount Gax40Service::O_CALENDAR(platform::DayCount date) {
    return GAX40::O_CALENDAR(date);
}

} // namespace ZEMO
