/*
 * Describes a record form over IND as constant data and passes it to UpdateForm, which runs it.
 */
#include "zemo/windows/AEAxClassForm.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::IND}};
constexpr std::string_view secured[] = {"?IND:INDICE", "?IND:DESCRIPCION", "?OK", "?Cancel", "?Help"};

} // namespace

// IND is both the file updated and the primary one. The spans refer to the arrays above, which
// must keep static storage.
const FormSetup AEAxClassForm::setup{
    .procedure = "qel020f",
    .firstField = "?IND:INDICE:PROMPT",
    .updateFile = TARV::TableId::IND,
    .primary = TARV::TableId::IND,
    .tables = tables,
    .usedFiles = {},
    .secured = secured,
    .messages = {.view = "View Record", .insert = "Adding a IND Record", .change = "Changing a IND Record"},
};

AEAxClassForm::AEAxClassForm(platform::ui::Window& window, ProcedureLocals& locals,
                             const WindowContext& context)
    : UpdateForm(window, locals, context, setup) {}

} // namespace ZEMO
