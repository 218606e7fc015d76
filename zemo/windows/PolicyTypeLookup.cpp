/*
 * Configures BrowseWindow as a list of policy types to choose from, in the order of the TPZLLAVE
 * key, with no forms behind it.
 */
#include "zemo/windows/PolicyTypeLookup.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::TPZ}};
constexpr std::string_view fields[] = {"TPZ:TIPO_POLIZA", "TPZ:DESCRIPCION"};
const SortSetup orders[] = {
    {.key = Keys::TPZ::TPZLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?TPZ:TIPO_POLIZA",
     .locatorField = "TPZ:TIPO_POLIZA"},
};
// Neither buttons nor an update procedure are named, in step with setup leaving maintenance unset
// and the constructor passing no procedures; adding an edit button would touch all three.
const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::TPZ,
     .select = "?Select:2",
     .hideSelect = true,
     .orders = orders,
     .fields = fields},
};
constexpr std::string_view secured[] = {"?Select:2", "?TPZ:TIPO_POLIZA", "?Close", "?Help"};

} // namespace

const BrowseSetup PolicyTypeLookup::setup{
    .procedure = "qel015c",
    .tables = tables,
    .lists = lists,
    .secured = secured,
};

PolicyTypeLookup::PolicyTypeLookup(platform::ui::Window& window, ProcedureLocals& locals,
                                   std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                                   const WindowContext& context)
    : BrowseWindow(window, locals, views, context, setup) {}

} // namespace ZEMO
