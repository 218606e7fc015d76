#include "libs/hunp1/HUNP1.h"

#include "hunp1Resources.h"
#include "libs/hunp0/PartnerSelectWindow.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"

#include <spdlog/spdlog.h>

namespace HUNP1 {

namespace {

constexpr std::size_t partnerColumns[] = {Fields::PRO::NOMBRE, Fields::PRO::TERCERO};

} // namespace

// Nothing to set up: the lookup opens its table when it runs.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("HUNP1 initialised");
}

void kill() {
    spdlog::debug("HUNP1 shut down");
}

void SLCPROCATG(std::string_view category) {
    // The order by category and name keeps one category's partners together, so the list reads
    // them by keyset within its range.
    HUNP0::selectPartner({.name = "HUNP1:SLCPROCATG",
                          .resources = &hunp1Resources(),
                          .resource = "HUNP1$SLCPROCATG",
                          .order = &Keys::PRO::PROLLAVE2.get(),
                          .locatorControl = "?PRO:NOMBRE",
                          .locatorField = Fields::PRO::NOMBRE,
                          .columns = partnerColumns,
                          .category = category});
}

} // namespace HUNP1
