/*
 * Builds the policy and equipment lists from the definitions in QueryWindow, adding to each its
 * own buttons and form number. BrowseWindow gets the result through setup, together with the two
 * forms the numbers stand for.
 */
#include "zemo/windows/PolicyEquipmentBrowse.h"

#include "libs/tarv/Keys.h"
#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

namespace {

// PMQ with its related tables opens POL and MAQ for the two lists.
constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PMQ, true}};
constexpr TARV::TableId used[] = {TARV::TableId::TPZ};

// The two lists of the policy queries, each with its own buttons and form.
constexpr ListSetup withForm(ListSetup list, ButtonSet buttons, int updateProcedure) {
    // The list is a by-value copy, so the buttons set here do not reach the shared QueryWindow
    // definitions.
    list.buttons = buttons;
    list.updateProcedure = updateProcedure;
    return list;
}

constexpr ListSetup lists[] = {
    withForm(QueryWindow::policyList(query::byEveryKey, query::policyFields),
             {"?Insert:3", "?Change:3", "?Delete:3"}, 1),
    withForm(QueryWindow::equipmentList, {"?Insert", "?Change", "?Delete"}, 2),
};
constexpr std::string_view secured[] = {
    "?Select:2",    "?Insert:3",     "?Change:3",        "?Delete:3",        "?POL:NRO_POLIZA",
    "?POL:F_VENCE", "?POL:CORREDOR", "?POL:CIA_SEGUROS", "?POL:TIPO_POLIZA", "?Close",
    "?Help",        "?Insert",       "?Change",          "?Delete"};

} // namespace

const BrowseSetup PolicyEquipmentBrowse::setup{
    .procedure = "qel200",
    .tables = tables,
    .usedFiles = used,
    .lists = lists,
    .secured = secured,
    .maintenance = true,
};

// The order given here fixes the numbers used in lists: policyForm is procedure 1 and linkForm
// procedure 2. Swapping them would open the wrong form from each list's buttons.
PolicyEquipmentBrowse::PolicyEquipmentBrowse(
    platform::ui::Window& window, ProcedureLocals& locals,
    std::span<const std::unique_ptr<platform::data::ViewManager>> views, const WindowContext& context,
    std::function<void()> policyForm, std::function<void()> linkForm)
    : BrowseWindow(window, locals, views, context, setup, {std::move(policyForm), std::move(linkForm)}) {}

} // namespace ZEMO
