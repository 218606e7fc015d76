/*
 * Supplies the setup and the machine check with which EquipmentLinkForm runs as the policy-side
 * link form; no behaviour is added here.
 */
#include "zemo/windows/PolicyEquipmentForm.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

// Opening MAQ with its related tables opens PMQ, the table the form writes.
constexpr TableUse tables[] = {{TARV::TableId::MAQ, true}};
constexpr std::string_view secured[] = {
    "?PMQ:NRO_MAQUINA", "?PMQ:NRO_POLIZA", "?CallLookup", "?PMQ:VALOR", "?OK", "?Cancel", "?Help"};

} // namespace

const FormSetup PolicyEquipmentForm::setup{
    .procedure = "qel201f",
    .firstField = "?PMQ:NRO_MAQUINA:PROMPT",
    .updateFile = TARV::TableId::PMQ,
    .primary = TARV::TableId::PMQ,
    .tables = tables,
    .usedFiles = {},
    .secured = secured,
    .messages = {.view = "View Record", .insert = "Adding a PMQ Record", .change = "Changing a PMQ Record"},
};

// entry is the control on the window, field the machine number in the PMQ record, and lookedUp its
// counterpart in MAQ, found through MAQLLAVE. The members describe one lookup and have to change
// together.
const LinkCheck PolicyEquipmentForm::check{
    .entry = "?PMQ:NRO_MAQUINA",
    .field = "PMQ:NRO_MAQUINA",
    .lookedUp = "MAQ:NRO_MAQUINA",
    .table = TARV::TableId::MAQ,
    .key = Keys::MAQ::MAQLLAVE,
};

PolicyEquipmentForm::PolicyEquipmentForm(platform::ui::Window& window, ProcedureLocals& locals,
                                         const WindowContext& context, std::function<void()> machineLookup)
    : EquipmentLinkForm(window, locals, context, setup, check, std::move(machineLookup)) {}

} // namespace ZEMO
