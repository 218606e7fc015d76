#include "zemo/windows/PolicyTypeQuery.h"

#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"

#include <utility>

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::CRR}, {TARV::TableId::CSG}, {TARV::TableId::PMQ, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ};
// The type is the second column.
constexpr std::string_view fields[] = {"POL:NRO_POLIZA", "POL:TIPO_POLIZA", "POL:F_INICIO",
                                       "POL:F_VENCE",    "POL:CORREDOR",    "POL:CIA_SEGUROS"};
constexpr SortSetup orders[] = {
    {.key = Keys::POL::POLLLAVE4,
     .range = ListRange{"POL:TIPO_POLIZA", TARV::TableId::TPZ},
     .locator = LocatorKind::Step,
     .locatorField = "POL:NRO_POLIZA",
     .tab = "?TAB2"},
    query::byPolicyNumber,
};
constexpr ListSetup lists[] = {QueryWindow::policyList(orders, fields), QueryWindow::equipmentList};
constexpr std::string_view secured[] = {"?Select:2", "?POL:NRO_POLIZA", "?SelectTPZ", "?Close", "?Help"};

} // namespace

const BrowseSetup PolicyTypeQuery::setup{
    .procedure = "qel820",
    .tables = tables,
    .usedFiles = usedFiles,
    .lists = lists,
    .secured = secured,
};

PolicyTypeQuery::PolicyTypeQuery(platform::ui::Window& window, ProcedureLocals& locals,
                                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                                 const WindowContext& context, std::function<void()> typeLookup)
    : QueryWindow(window, locals, views, context, setup,
                  {.button = "?SelectTPZ", .procedure = keepTypeUnlessChosen(std::move(typeLookup))}) {}

std::function<void()> PolicyTypeQuery::keepTypeUnlessChosen(std::function<void()> typeLookup) {
    // The list follows the current type record, which the lookup's own list moves while the user
    // browses it: only a type chosen there changes the list; closing the lookup keeps the type.
    return [typeLookup = std::move(typeLookup)] {
        TARV::TPZRecord const kept = TPZ;
        typeLookup();
        if (GlobalResponse != platform::Response::Completed)
            TPZ = kept;
    };
}

} // namespace ZEMO
