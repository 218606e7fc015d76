#include "zemo/windows/PolicyBrowse.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

// PIN opens with its related tables, which brings POL, the upper list's table, with it.
constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PIN, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ};

constexpr std::string_view policyFields[] = {"POL:NRO_POLIZA", "POL:F_INICIO",    "POL:F_VENCE",
                                             "POL:CORREDOR",   "POL:CIA_SEGUROS", "POL:TIPO_POLIZA"};
// The tab of each order; the first tab, "Por Poliza", names none and so takes the last order.
const SortSetup policyOrders[] = {
    {.key = Keys::POL::POLLLAVE1,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:F_VENCE",
     .locatorField = "POL:F_VENCE",
     .tab = "?TAB2"},
    {.key = Keys::POL::POLLLAVE2,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:CORREDOR",
     .locatorField = "POL:CORREDOR",
     .tab = "?TAB3"},
    {.key = Keys::POL::POLLLAVE3,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:CIA_SEGUROS",
     .locatorField = "POL:CIA_SEGUROS",
     .tab = "?TAB4"},
    {.key = Keys::POL::POLLLAVE4,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:TIPO_POLIZA",
     .locatorField = "POL:TIPO_POLIZA",
     .tab = "?TAB5"},
    {.key = Keys::POL::POLLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:NRO_POLIZA",
     .locatorField = "POL:NRO_POLIZA"},
};

constexpr std::string_view entryFields[] = {"PIN:INDICE", "PIN:TEXTO", "PIN:NRO_POLIZA"};
const SortSetup entryOrders[] = {
    {.key = Keys::PIN::PINLLAVE1,
     .range = ListRange{"PIN:NRO_POLIZA", TARV::TableId::POL},
     .locator = LocatorKind::Step,
     .locatorField = "PIN:INDICE"},
};

const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::POL,
     .select = "?Select:2",
     .hideSelect = true,
     .buttons = {"?Insert:3", "?Change:3", "?Delete:3"},
     .updateProcedure = 1,
     .orders = policyOrders,
     .fields = policyFields,
     .sheet = "?CURRENTTAB"},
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
