/*
 * Sets up, as constant data, the policies browse with an order by expiry date beside the one by
 * policy number, and passes it to QueryWindow, which runs it. The equipment list comes ready from
 * the base class.
 */
#include "zemo/windows/ExpiryQuery.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PMQ, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ};
// The ?TAB2 order needs its own entry control, because its locator searches by date and not by
// policy number.
constexpr SortSetup orders[] = {
    {.key = Keys::POL::POLLLAVE1,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:F_VENCE",
     .locatorField = "POL:F_VENCE",
     .tab = "?TAB2"},
    query::byPolicyNumber,
};
constexpr ListSetup lists[] = {QueryWindow::policyList(orders, query::policyFields),
                               QueryWindow::equipmentList};
constexpr std::string_view secured[] = {"?Select:2", "?POL:NRO_POLIZA", "?POL:F_VENCE", "?Close", "?Help"};

} // namespace

const BrowseSetup ExpiryQuery::setup{
    .procedure = "qel800",
    .tables = tables,
    .usedFiles = usedFiles,
    .lists = lists,
    .secured = secured,
};

ExpiryQuery::ExpiryQuery(platform::ui::Window& window, ProcedureLocals& locals,
                         std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                         const WindowContext& context)
    : QueryWindow(window, locals, views, context, setup) {}

} // namespace ZEMO
