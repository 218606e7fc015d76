/*
 * Configures UpdateForm for policy types and adds no behaviour of its own.
 */
#include "zemo/windows/PolicyTypeForm.h"

namespace ZEMO {

namespace {

// TPZ is opened alone, without the related-tables flag that the policy form sets for POL.
constexpr TableUse tables[] = {{TARV::TableId::TPZ}};
constexpr std::string_view secured[] = {"?TPZ:TIPO_POLIZA", "?TPZ:DESCRIPCION", "?OK", "?Cancel", "?Help"};

} // namespace

// usedFiles is empty and the constructor passes no lookups, since neither field is checked against
// another table.
const FormSetup PolicyTypeForm::setup{
    .procedure = "qel015f",
    .firstField = "?TPZ:TIPO_POLIZA:PROMPT",
    .updateFile = TARV::TableId::TPZ,
    .primary = TARV::TableId::TPZ,
    .tables = tables,
    .usedFiles = {},
    .secured = secured,
    .messages = {.view = "View Record",
                 .insert = "Record Will Be Added",
                 .change = "Record Will Be Changed",
                 .statusSection = 2},
};

PolicyTypeForm::PolicyTypeForm(platform::ui::Window& window, ProcedureLocals& locals,
                               const WindowContext& context)
    : UpdateForm(window, locals, context, setup) {}

} // namespace ZEMO
