#pragma once

#include "libs/tarv/KeyRef.h"
#include "libs/tarv/TableId.h"
#include "platform/core/FieldRef.h"
#include "zemo/data/TableUse.h"
#include "zemo/security/ButtonSet.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ZEMO {

// How a sort order lets the user position its list: an entry the user completes, or characters
// typed while the list has the focus.
enum class LocatorKind : std::uint8_t {
    None,
    Entry,
    Step,
};

// A relationship range: the list keeps the rows whose `field` equals the linking field of the
// current record of `parent`, so it follows the row highlighted in the parent's list.
struct ListRange {
    std::string_view field; // "PIN:NRO_POLIZA"
    TARV::TableId parent;
};

// A single-value range: the list keeps the rows whose `field` equals the window's limit value
// (BrowseWindow::setRangeLimit), read again on every page, so a new limit shows at the next reset.
struct ValueRange {
    std::string_view field; // "POL:CORREDOR"
};

// One sort order of a list, in the order added: its key, an optional range, its locator and, in a
// list ordered by the tabs of a sheet, the tab that chooses it.
struct SortSetup {
    TARV::KeyRef key;
    std::optional<ListRange> range = std::nullopt;
    std::optional<ValueRange> limit = std::nullopt;
    LocatorKind locator = LocatorKind::None;
    std::string_view locatorControl = {}; // the entry of an entry locator
    std::string_view locatorField = {};   // "IND:INDICE"
    std::string_view tab = {};
};

// The row values of a list that come from an outer join: when the joined record is missing its key
// value is blank, and the list shows those values blank too (a missing number would otherwise show
// as zero). Row values and list columns correspond one to one.
struct OuterJoinValues {
    std::size_t key;                    // the joined record's key value in the row
    std::span<const std::size_t> shown; // the columns that show the joined record
};

// A column that shows the days from the report date to a date the row carries (negative once it
// passed), for lists whose view projects no such value.
struct DaysLeftColumn {
    std::size_t date;   // the row value holding the date
    std::size_t column; // the list column it takes; later columns show the next row values
};

// A machine's location (MAQ:AREA) shown as two columns, its department and its area code, from one
// row value in the documented form (MachineLocation.h); the whole text is the row's tooltip.
struct LocationColumns {
    std::size_t value;      // the row value holding the location
    std::size_t department; // the column that shows the department code
    std::size_t area;       // the column that shows the area code
};

// The place of the row value named `field` among `fields`, if it is there.
constexpr std::optional<std::size_t> rowValueOf(std::span<const std::string_view> fields,
                                                std::string_view field) {
    for (std::size_t value = 0; value < fields.size(); ++value) {
        if (fields[value] == field)
            return value;
    }
    return std::nullopt;
}

// One list of a browse.
struct ListSetup {
    std::string_view control;     // "?BROWSE:1"
    TARV::TableId table;          // the view's primary table
    std::string_view select = {}; // the select control, if any
    bool hideSelect = true;       // the select control shows only while selecting
    ButtonSet buttons = {};       // its Insert, Change and Delete buttons, if any
    int updateProcedure = 0;      // the number it hands to Run(number, request)
    std::span<const SortSetup> orders;
    std::span<const std::string_view> fields; // the view's projected fields, row value by row value
    std::string_view sheet = {};              // the sheet whose tab chooses the order, for two-list windows
    std::optional<OuterJoinValues> outerJoin = std::nullopt;
    // Row values after `fields` that the view computes (counts and sums over linked rows), by type.
    std::span<const platform::FieldType> totals = {};
    std::optional<DaysLeftColumn> daysLeft = std::nullopt;
    std::optional<LocationColumns> location = std::nullopt;
    // The row value holding a policy's expiry date: the row of an expired policy, or of one expiring
    // within 30 days, is drawn in a style of its own and says so in its tooltip.
    std::optional<std::size_t> expiryMark = std::nullopt;
};

// What one browse is: everything the family needs to run it.
struct BrowseSetup {
    std::string_view procedure; // "qel020"
    std::string_view firstField = "?BROWSE:1";
    std::string_view closeControl = "?Close";
    std::string_view helpControl = "?Help";
    std::span<const TableUse> tables = {}; // opened at initialisation, closed at closing
    std::span<const TARV::TableId> usedFiles = {};
    std::span<const ListSetup> lists = {}; // the upper list first
    std::span<const std::string_view> secured = {};
    // A maintenance browse applies the user's rights to its Insert, Change and Delete buttons and
    // to its lists' actions; queries and lookups have no such buttons.
    bool maintenance = false;
};

} // namespace ZEMO
