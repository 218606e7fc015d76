/*
 * Sets up, as constant data, a policies browse that can be narrowed to one insurance company;
 * QueryWindow does the running. The choice made through ?SelectCSG is taken from CSG:TERCERO and
 * limits POL:CIA_SEGUROS in the ?TAB2 order. Both lists, the tables and the secured controls reach
 * the base class through `setup`.
 */
#include "zemo/windows/CompanyQuery.h"

#include "libs/tarv/Keys.h"

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PMQ, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ, TARV::TableId::PRO};
// The company is the second column.
constexpr std::string_view fields[] = {"POL:NRO_POLIZA", "POL:CIA_SEGUROS", "POL:F_INICIO",
                                       "POL:F_VENCE",    "POL:CORREDOR",    "POL:TIPO_POLIZA"};
// The limit sits on the ?TAB2 order and not on the list as a whole, so the order by policy number
// still shows every policy.
constexpr SortSetup orders[] = {
    {.key = Keys::POL::POLLLAVE3,
     .limit = ValueRange{"POL:CIA_SEGUROS"},
     .locator = LocatorKind::Step,
     .locatorField = "POL:NRO_POLIZA",
     .tab = "?TAB2"},
    query::byPolicyNumber,
};
constexpr ListSetup lists[] = {QueryWindow::policyList(orders, fields), QueryWindow::equipmentList};
constexpr std::string_view secured[] = {"?Select:2", "?POL:NRO_POLIZA", "?SelectCSG", "?Close", "?Help"};

} // namespace

const BrowseSetup CompanyQuery::setup{
    .procedure = "qel815",
    .tables = tables,
    .usedFiles = usedFiles,
    .lists = lists,
    .secured = secured,
};

CompanyQuery::CompanyQuery(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context, std::function<void()> companyLookup)
    : QueryWindow(window, locals, views, context, setup,
                  {.button = "?SelectCSG", .chosen = "CSG:TERCERO", .procedure = std::move(companyLookup)}) {}

} // namespace ZEMO
