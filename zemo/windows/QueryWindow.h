#pragma once

#include "libs/tarv/Keys.h"
#include "zemo/windows/BrowseWindow.h"
#include "zemo/windows/PolicyListOrders.h"

#include <functional>
#include <span>
#include <string_view>

namespace ZEMO {

namespace query {

// The equipment list's values: the four it shows, then the policy and the machine's own number,
// carried but not shown.
inline constexpr std::string_view equipmentFields[] = {
    "PMQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "MAQ:F_ADQUIRI", "MAQ:VALOR", "PMQ:NRO_POLIZA", "MAQ:NRO_MAQUINA"};
inline constexpr SortSetup equipmentOrders[] = {
    {.key = Keys::PMQ::PMQLLAVE,
     .range = ListRange{"PMQ:NRO_POLIZA", TARV::TableId::POL},
     .locator = LocatorKind::Step,
     .locatorField = "PMQ:NRO_MAQUINA"},
};
// MAQ:NRO_MAQUINA (row value 5) is blank exactly when the machine is missing; the description,
// acquisition date and value columns then show nothing.
inline constexpr std::size_t machineColumns[] = {1, 2, 3};

} // namespace query

// What a query by one code adds to the policy list: a button on the second tab that calls a lookup
// with the select request and, for a list limited by a single-value range, the field of the record
// the lookup leaves current whose value becomes the limit once the user has chosen one. A list
// that follows the lookup's record through a relationship range leaves `chosen` empty.
struct QueryLookup {
    std::string_view button;      // "?SelectCRR"
    std::string_view chosen = {}; // "CRR:TERCERO"
    std::function<void()> procedure;
};

// The query pattern: a read-only window with the policies in the upper list (?BROWSE:1, ordered by
// the tabs of ?CURRENTTAB, with ?Select:2 shown only while selecting) and, in the lower list (?LIST),
// the equipment covered by the highlighted policy, re-read through its range on every reset. The
// queries by one code also hold that code: blank until the user chooses one in the lookup, kept
// across tab changes and applied on every reset.
class QueryWindow : public BrowseWindow {
public:
    QueryWindow(platform::ui::Window& window, ProcedureLocals& locals,
                std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                const WindowContext& context, const BrowseSetup& setup, QueryLookup lookup = {});

    platform::Level takeAccepted() override;

    // The upper list of a query: the policies, projecting `fields` in row order, in the `orders`
    // chosen by the tabs of ?CURRENTTAB (the last one for a tab that names none).
    static constexpr ListSetup policyList(std::span<const SortSetup> orders,
                                          std::span<const std::string_view> fields) {
        return {.control = "?BROWSE:1",
                .table = TARV::TableId::POL,
                .select = "?Select:2",
                .hideSelect = true,
                .orders = orders,
                .fields = fields,
                .sheet = "?CURRENTTAB",
                .expiryMark = rowValueOf(fields, "POL:F_VENCE")};
    }
    // The lower list of every query: the equipment of the highlighted policy in machine order, with a
    // step locator on the machine number; a link whose machine is missing shows its machine blank.
    static constexpr ListSetup equipmentList{
        .control = "?LIST",
        .table = TARV::TableId::PMQ,
        .orders = query::equipmentOrders,
        .fields = query::equipmentFields,
        .outerJoin = OuterJoinValues{.key = 5, .shown = query::machineColumns},
    };

private:
    QueryLookup m_lookup;
    char m_limit[21] = {}; // the code the list is limited to, as wide as the widest a policy holds
};

} // namespace ZEMO
