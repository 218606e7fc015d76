/*
 * Describes the form for one machine and policy link as two constants, the form's setup and the
 * check of its policy number, and leaves the work to EquipmentLinkForm. When the number is
 * accepted, the base class looks it up in POL and runs `policyLookup` if it is not there.
 */
#include "zemo/windows/EquipmentPolicyForm.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::PMQ, true}};
constexpr TARV::TableId used[] = {TARV::TableId::POL};
constexpr std::string_view secured[] = {
    "?PMQ:NRO_MAQUINA", "?PMQ:NRO_POLIZA", "?CallLookup", "?OK", "?Cancel", "?Help"};

} // namespace

const FormSetup EquipmentPolicyForm::setup{
    .procedure = "qel210f",
    .firstField = "?PMQ:NRO_MAQUINA:PROMPT",
    .updateFile = TARV::TableId::PMQ,
    .primary = TARV::TableId::PMQ,
    .tables = tables,
    .usedFiles = used,
    .secured = secured,
    .messages = {.view = "View Record", .insert = "Adding a PMQ Record", .change = "Changing a PMQ Record"},
};

// The base class writes the entered number into `lookedUp` and then fetches by `key`, so both must
// name the same leading field of POL.
const LinkCheck EquipmentPolicyForm::check{
    .entry = "?PMQ:NRO_POLIZA",
    .field = "PMQ:NRO_POLIZA",
    .lookedUp = "POL:NRO_POLIZA",
    .table = TARV::TableId::POL,
    .key = Keys::POL::POLLLAVE,
};

EquipmentPolicyForm::EquipmentPolicyForm(platform::ui::Window& window, ProcedureLocals& locals,
                                         const WindowContext& context, std::function<void()> policyLookup)
    : EquipmentLinkForm(window, locals, context, setup, check, std::move(policyLookup)) {}

} // namespace ZEMO
