/*
 * Configures a read-only, one-list browse over CSG as constant data and leaves its running to
 * BrowseWindow.
 */
#include "zemo/windows/CompanyLookup.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::CSG}};
constexpr std::string_view fields[] = {"CSG:CIA_SEGUROS", "CSG:RAZON_SOCIAL", "CSG:TERCERO"};
// BrowseList looks up the control and the field by these names when it adds the order, so they
// must match the window and the table.
const SortSetup orders[] = {
    {.key = Keys::CSG::CSGLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?CSG:CIA_SEGUROS",
     .locatorField = "CSG:CIA_SEGUROS"},
};
const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::CSG,
     .select = "?Select:2",
     .hideSelect = true,
     .orders = orders,
     .fields = fields},
};
constexpr std::string_view secured[] = {"?Select:2", "?CSG:CIA_SEGUROS", "?Close", "?Help"};

} // namespace

// The unset members keep their defaults: no used files, the usual close and help controls, and no
// maintenance, so init offers no record of changes.
const BrowseSetup CompanyLookup::setup{
    .procedure = "qel030c",
    .tables = tables,
    .lists = lists,
    .secured = secured,
};

CompanyLookup::CompanyLookup(platform::ui::Window& window, ProcedureLocals& locals,
                             std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                             const WindowContext& context)
    : BrowseWindow(window, locals, views, context, setup) {}

} // namespace ZEMO
