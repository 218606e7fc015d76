/*
 * Configures a one-list maintenance browse over IND as constant data and passes it to
 * BrowseWindow, whose init opens the table, builds the list and applies the rights.
 */
#include "zemo/windows/AEAxClassBrowse.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

// The setup holds spans over these arrays, not copies of them, so they need static storage to
// outlast the windows that read them.
constexpr TableUse tables[] = {{TARV::TableId::IND}};
constexpr std::string_view fields[] = {"IND:INDICE", "IND:DESCRIPCION"};
const SortSetup orders[] = {
    {.key = Keys::IND::INDLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?IND:INDICE",
     .locatorField = "IND:INDICE"},
};
const ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::IND,
     .select = "?Select:2",
     .hideSelect = true,
     .buttons = {"?Insert:3", "?Change:3", "?Delete:3"},
     .updateProcedure = 1,
     .orders = orders,
     .fields = fields},
};
constexpr std::string_view secured[] = {"?Select:2",   "?Insert:3", "?Change:3", "?Delete:3",
                                        "?IND:INDICE", "?Close",    "?Help"};

} // namespace

// Because maintenance is set and the list names an insert button, init also secures the three
// buttons and offers the record of changes.
const BrowseSetup AEAxClassBrowse::setup{
    .procedure = "qel020",
    .tables = tables,
    .usedFiles = {},
    .lists = lists,
    .secured = secured,
    .maintenance = true,
};

AEAxClassBrowse::AEAxClassBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                                 const WindowContext& context, std::function<void()> classForm)
    : BrowseWindow(window, locals, views, context, setup, {std::move(classForm)}) {}

} // namespace ZEMO
