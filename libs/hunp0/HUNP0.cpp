/*
 * Offers a partner lookup by describing it in a PartnerSelectSetup and leaving the window, the
 * list and the response to selectPartner().
 */
#include "libs/hunp0/HUNP0.h"

#include "hunp0Resources.h"
#include "libs/hunp0/PartnerSelectWindow.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"

#include <spdlog/spdlog.h>

namespace HUNP0 {

namespace {

constexpr std::size_t partnerColumns[] = {Fields::PRO::TERCERO, Fields::PRO::NOMBRE, Fields::PRO::CATEGORIA};

} // namespace

// Nothing to set up: the lookups open their tables when they run.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("HUNP0 initialised");
}

void kill() {
    spdlog::debug("HUNP0 shut down");
}

void BRWPRO() {
    // The setup names no category, so the list is not limited to one. This temporary lives until
    // selectPartner() returns, which matters because the window keeps a reference to it.
    selectPartner({.name = "HUNP0:BRWPRO",
                   .resources = &hunp0Resources(),
                   .resource = "HUNP0$BRWPRO",
                   .order = &Keys::PRO::PROLLAVE.get(),
                   .locatorControl = "?PRO:TERCERO",
                   .locatorField = Fields::PRO::TERCERO,
                   .columns = partnerColumns});
}

} // namespace HUNP0
