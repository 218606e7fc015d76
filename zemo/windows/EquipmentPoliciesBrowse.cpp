#include "zemo/windows/EquipmentPoliciesBrowse.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

// MAQ with its related tables opens PMQ and, through it, POL for the policy list.
constexpr TableUse tables[] = {{TARV::TableId::MAQ, true}};
constexpr std::string_view equipmentFields[] = {"MAQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "MAQ:AREA"};
constexpr std::string_view linkFields[] = {"PMQ:NRO_POLIZA",  "POL:F_INICIO",    "POL:F_VENCE",
                                           "POL:CORREDOR",    "POL:CIA_SEGUROS", "POL:TIPO_POLIZA",
                                           "PMQ:NRO_MAQUINA", "POL:NRO_POLIZA"};
// POL:NRO_POLIZA (row value 7) is blank exactly when the policy is missing; its dates, broker,
// company and type then show nothing.
constexpr std::size_t policyColumns[] = {1, 2, 3, 4, 5};
// The "Descripción" tab orders by description; "Equipo", and any other, by number.
const SortSetup equipmentOrders[] = {
    {.key = Keys::MAQ::MAQLLAVE3,
     .locator = LocatorKind::Entry,
     .locatorControl = "?MAQ:DESCRIPCION",
     .locatorField = "MAQ:DESCRIPCION",
     .tab = "?TAB2"},
    {.key = Keys::MAQ::MAQLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?MAQ:NRO_MAQUINA",
     .locatorField = "MAQ:NRO_MAQUINA"},
};
const SortSetup linkOrders[] = {
    {.key = Keys::PMQ::PMQLLAVE1,
     .range = ListRange{"PMQ:NRO_MAQUINA", TARV::TableId::MAQ},
     .locator = LocatorKind::Step,
     .locatorField = "PMQ:NRO_POLIZA"},
};
const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::MAQ,
     .select = "?Select:2",
     .hideSelect = false,
     .orders = equipmentOrders,
     .fields = equipmentFields,
     .sheet = "?CURRENTTAB",
     .location = LocationColumns{.value = 2, .department = 2, .area = 3}},
    {.control = "?LIST",
     .table = TARV::TableId::PMQ,
     .buttons = {"?Insert", "?Change", "?Delete"},
     .updateProcedure = 1,
     .orders = linkOrders,
     .fields = linkFields,
     .outerJoin = OuterJoinValues{.key = 7, .shown = policyColumns},
     .expiryMark = rowValueOf(linkFields, "POL:F_VENCE")},
};
constexpr std::string_view secured[] = {
    "?MAQ:NRO_MAQUINA", "?MAQ:DESCRIPCION", "?Select:2", "?Close", "?Help", "?Insert", "?Change", "?Delete"};

} // namespace

const BrowseSetup EquipmentPoliciesBrowse::setup{
    .procedure = "qel210",
    .tables = tables,
    .usedFiles = {},
    .lists = lists,
    .secured = secured,
    .maintenance = true,
};

EquipmentPoliciesBrowse::EquipmentPoliciesBrowse(
    platform::ui::Window& window, ProcedureLocals& locals,
    std::span<const std::unique_ptr<platform::data::ViewManager>> views, const WindowContext& context,
    std::function<void()> linkForm)
    : BrowseWindow(window, locals, views, context, setup, {std::move(linkForm)}) {}

} // namespace ZEMO
