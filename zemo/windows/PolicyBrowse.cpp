/*
 * Configures BrowseWindow with two linked lists, policies above and the entries of the highlighted
 * policy below, almost wholly through static tables. setup gathers them, and the constructor
 * passes it on with the two forms. The lists name those forms by number, so the tables and the
 * constructor must change together.
 */
#include "zemo/windows/PolicyBrowse.h"

#include "libs/tarv/Keys.h"
#include "zemo/windows/PolicyListOrders.h"

namespace ZEMO {

namespace {

// PIN opens with its related tables, which brings POL, the upper list's table, with it.
constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PIN, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ};

constexpr std::string_view entryFields[] = {"PIN:INDICE", "PIN:TEXTO", "PIN:NRO_POLIZA"};
// The range ties PIN:NRO_POLIZA to POL, so the lower list holds just the entries of the current
// policy.
const SortSetup entryOrders[] = {
    {.key = Keys::PIN::PINLLAVE1,
     .range = ListRange{"PIN:NRO_POLIZA", TARV::TableId::POL},
     .locator = LocatorKind::Step,
     .locatorField = "PIN:INDICE"},
};

// Button names differ by suffix alone: ?Insert:3 belongs to the policies, ?Insert to the entries.
// The expiry mark looks up POL:F_VENCE in the same columns the list shows, so that column has to
// stay in policyFields.
const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::POL,
     .select = "?Select:2",
     .hideSelect = true,
     .buttons = {"?Insert:3", "?Change:3", "?Delete:3"},
     .updateProcedure = 1,
     .orders = query::byEveryKey,
     .fields = query::policyFields,
     .sheet = "?CURRENTTAB",
     .expiryMark = rowValueOf(query::policyFields, "POL:F_VENCE")},
    {.control = "?LIST",
     .table = TARV::TableId::PIN,
     .buttons = {"?Insert", "?Change", "?Delete"},
     .updateProcedure = 2,
     .orders = entryOrders,
     .fields = entryFields},
};

constexpr std::string_view secured[] = {
    "?Select:2",    "?Insert:3",     "?Change:3",        "?Delete:3",        "?POL:NRO_POLIZA",
    "?POL:F_VENCE", "?POL:CORREDOR", "?POL:CIA_SEGUROS", "?POL:TIPO_POLIZA", "?Close",
    "?Help",        "?Insert",       "?Change",          "?Delete"};

} // namespace

const BrowseSetup PolicyBrowse::setup{
    .procedure = "qel010",
    .tables = tables,
    .usedFiles = usedFiles,
    .lists = lists,
    .secured = secured,
    .maintenance = true,
};

PolicyBrowse::PolicyBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context, std::function<void()> policyForm,
                           std::function<void()> entryForm)
    : BrowseWindow(window, locals, views, context, setup, {std::move(policyForm), std::move(entryForm)}) {}

} // namespace ZEMO
