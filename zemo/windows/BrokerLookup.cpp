/*
 * Configures a read-only, one-list browse over CRR as constant data and leaves its running to
 * BrowseWindow.
 */
#include "zemo/windows/BrokerLookup.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::CRR}};
constexpr std::string_view fields[] = {"CRR:CORREDOR", "CRR:RAZON_SOCIAL", "CRR:TERCERO"};
constexpr SortSetup orders[] = {
    {.key = Keys::CRR::CRRLLAVE,
     .locator = LocatorKind::Entry,
     .locatorControl = "?CRR:CORREDOR",
     .locatorField = "CRR:CORREDOR"},
};
// With no button names, init leaves the list's insert, change and delete controls unassigned, and
// buttonSets returns nothing for it.
constexpr ListSetup lists[] = {
    {.control = "?BROWSE:1",
     .table = TARV::TableId::CRR,
     .select = "?Select:2",
     .hideSelect = true,
     .orders = orders,
     .fields = fields},
};
constexpr std::string_view secured[] = {"?Select:2", "?CRR:CORREDOR", "?Close", "?Help"};

} // namespace

// maintenance keeps its default of false, so the rights steps for buttons and list actions are
// skipped, while the secured controls are still handled.
const BrowseSetup BrokerLookup::setup{
    .procedure = "qel025c",
    .tables = tables,
    .lists = lists,
    .secured = secured,
};

BrokerLookup::BrokerLookup(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context)
    : BrowseWindow(window, locals, views, context, setup) {}

} // namespace ZEMO
