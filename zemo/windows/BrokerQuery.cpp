/*
 * Configures a query with a policy list and an equipment list, and hands the broker lookup to
 * QueryWindow as the procedure behind ?SelectCRR.
 */
#include "zemo/windows/BrokerQuery.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::PMQ, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ, TARV::TableId::PRO};
// The order of the entries matters: in a list bound to a sheet, BrowseList::resetSort falls back
// on the last one when no entry names the selected tab. With these two, ?TAB2 gives order 1 and an
// unnamed tab gives order 2.
constexpr SortSetup orders[] = {
    {.key = Keys::POL::POLLLAVE2,
     .limit = ValueRange{"POL:CORREDOR"},
     .locator = LocatorKind::Step,
     .locatorField = "POL:NRO_POLIZA",
     .tab = "?TAB2"},
    query::byPolicyNumber,
};
constexpr ListSetup lists[] = {QueryWindow::policyList(orders, query::policyFields),
                               QueryWindow::equipmentList};
constexpr std::string_view secured[] = {"?Select:2", "?POL:NRO_POLIZA", "?SelectCRR", "?Close", "?Help"};

} // namespace

const BrowseSetup BrokerQuery::setup{
    .procedure = "qel810",
    .tables = tables,
    .usedFiles = usedFiles,
    .lists = lists,
    .secured = secured,
};

BrokerQuery::BrokerQuery(platform::ui::Window& window, ProcedureLocals& locals,
                         std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                         const WindowContext& context, std::function<void()> brokerLookup)
    : QueryWindow(window, locals, views, context, setup,
                  {.button = "?SelectCRR", .chosen = "CRR:TERCERO", .procedure = std::move(brokerLookup)}) {}

} // namespace ZEMO
