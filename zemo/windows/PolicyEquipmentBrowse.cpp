#include "zemo/windows/PolicyEquipmentBrowse.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

// PMQ with its related tables opens POL and MAQ for the two lists.
constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PMQ, true}};
constexpr TARV::TableId used[] = {TARV::TableId::TPZ};
constexpr std::string_view policyFields[] = {"POL:NRO_POLIZA", "POL:F_INICIO",    "POL:F_VENCE",
                                             "POL:CORREDOR",   "POL:CIA_SEGUROS", "POL:TIPO_POLIZA"};
constexpr std::string_view linkFields[] = {"PMQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "MAQ:F_ADQUIRI",
                                           "MAQ:VALOR",       "PMQ:NRO_POLIZA",  "MAQ:NRO_MAQUINA"};
// Each tab orders by its own key; "Por Poliza", and any other, by policy number, the order added last.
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
const SortSetup linkOrders[] = {
    {.key = Keys::PMQ::PMQLLAVE,
     .range = ListRange{"PMQ:NRO_POLIZA", TARV::TableId::POL},
     .locator = LocatorKind::Step,
     .locatorField = "PMQ:NRO_MAQUINA"},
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
     .table = TARV::TableId::PMQ,
     .buttons = {"?Insert", "?Change", "?Delete"},
     .updateProcedure = 2,
     .orders = linkOrders,
     .fields = linkFields},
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

PolicyEquipmentBrowse::PolicyEquipmentBrowse(
    platform::ui::Window& window, ProcedureLocals& locals,
    std::span<const std::unique_ptr<platform::data::ViewManager>> views, const WindowContext& context,
    std::function<void()> policyForm, std::function<void()> linkForm)
    : BrowseWindow(window, locals, views, context, setup, {std::move(policyForm), std::move(linkForm)}) {}

} // namespace ZEMO
