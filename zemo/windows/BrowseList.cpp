/*
 * Turns a ListSetup into a working list: it adds the sort orders, ranges, locators and row values
 * to the platform's browse, then shapes the cells, style and tooltip of its rows.
 * addOrdersAndFields has to run before rows are shown, because the display methods find values by
 * the positions it assigns. Those positions count the setup's fields from zero, then the totals.
 * Tab choices take effect through resetSort, while takeHistory reads the table's current record
 * instead of a queue row.
 */
#include "zemo/windows/BrowseList.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "platform/browse/EntryLocatorClass.h"
#include "platform/browse/StepLocatorClass.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/data/AuditWriter.h"
#include "platform/data/FileManager.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"
#include "zemo/data/MachineLocation.h"
#include "zemo/data/ReportDates.h"
#include "zemo/data/TableFields.h"

#include <cassert>
#include <cstring>

namespace ZEMO {

namespace {

// Returns null for None, which the caller takes to mean that the order gets no locator.
std::unique_ptr<platform::browse::LocatorClass> makeLocator(LocatorKind kind) {
    switch (kind) {
    case LocatorKind::Entry:
        return std::make_unique<platform::browse::EntryLocatorClass>();
    case LocatorKind::Step:
        return std::make_unique<platform::browse::StepLocatorClass>();
    case LocatorKind::None:
        break;
    }
    return nullptr;
}

} // namespace

void BrowseList::addOrdersAndFields(platform::FieldRef limit) {
    const platform::ui::Window& model = window().window();
    for (const SortSetup& order : m_setup.orders) {
        // The range and locator calls below name no order, so they have to follow the addSortOrder
        // they belong to.
        addSortOrder(order.key);
        if (order.range) {
            addRange(tableField(order.range->field), TARV::relationManager(m_setup.table),
                     TARV::relationManager(order.range->parent));
        }
        if (order.limit) {
            assert(limit && "a single-value range needs the window's limit");
            addRange(tableField(order.limit->field), limit);
        }
        if (auto locator = makeLocator(order.locator)) {
            // Control number 0 stands for a locator without an entry control, as with the step
            // locators.
            int const control = order.locatorControl.empty() ? 0 : model.number(order.locatorControl);
            // Every locator compares case-sensitively, as the keys do.
            (void)locator->init(control, tableField(order.locatorField), false, *this);
            addLocator(*locator);
            // The browse was given a reference, so the list keeps ownership here. Moving the
            // pointer leaves the locator at the same address.
            m_locators.push_back(std::move(locator));
        }
    }
    for (std::size_t value = 0; value < m_setup.fields.size(); ++value)
        addField(tableField(m_setup.fields[value]), value);
    // A computed value has no field of its own: only its shape matters to the row.
    for (std::size_t total = 0; total < m_setup.totals.size(); ++total) {
        platform::FieldType const type = m_setup.totals[total];
        std::size_t const size = type == platform::FieldType::Real ? sizeof(double) : sizeof(std::int32_t);
        // Totals continue the numbering of the fields: after 3 fields, the first total is row
        // value 3.
        addField({type, nullptr, size}, m_setup.fields.size() + total);
    }
}

// Builds the cells column by column, because the inserted column has no row value of its own and
// shifts the ones after it. Returns no cells when the list control or its columns are absent.
std::vector<std::string> BrowseList::rowWithDaysLeft(const platform::browse::ListQueue& queue,
                                                     std::size_t row) const {
    const DaysLeftColumn& days = *m_setup.daysLeft;
    std::vector<std::string> cells;
    const platform::ui::Control* list = window().window().control(listControl());
    if (!list || !list->columns)
        return cells;
    const auto& columns = list->columns->columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (column == days.column) {
            platform::FieldRef date = queue.value(row, days.date);
            platform::StoredDate expiry;
            std::memcpy(&expiry, date.address, sizeof expiry);
            platform::DayCount const left = platform::toDayCount(expiry);
            // An empty date, day count 0, gives a blank cell. A date 10 days before the report
            // date gives -10.
            cells.push_back(left == 0 ? std::string()
                                      : std::to_string(left - platform::toDayCount(reportDates().date)));
            continue;
        }
        // With the days in column 2, column 1 shows row value 1 and column 3 shows row value 2.
        std::size_t const value = column < days.column ? column : column - 1;
        // An empty cell is still added here, so that later cells stay under their own columns.
        if (value >= queue.values() || !columns[column].picture) {
            cells.emplace_back();
            continue;
        }
        cells.push_back(columns[column].picture->format(queue.value(row, value)));
    }
    return cells;
}

std::vector<std::string> BrowseList::displayRow(const platform::browse::ListQueue& queue,
                                                std::size_t row) const {
    std::vector<std::string> cells =
        m_setup.daysLeft ? rowWithDaysLeft(queue, row) : BrowseClass::displayRow(queue, row);
    // The bounds are checked because the row may have come back with no cells. The location is
    // parsed from the row value, not from the formatted cell, and text that does not parse blanks
    // both columns.
    if (const auto& at = m_setup.location; at && at->department < cells.size() && at->area < cells.size()) {
        auto location = parseMachineLocation(queue.value(row, at->value).text());
        cells[at->department] = location ? location->department : std::string();
        cells[at->area] = location ? location->area : std::string();
    }
    if (!m_setup.outerJoin)
        return cells;
    platform::FieldRef key = queue.value(row, m_setup.outerJoin->key);
    if (!key.text().empty())
        return cells;
    for (std::size_t column : m_setup.outerJoin->shown) {
        if (column < cells.size())
            cells[column].clear();
    }
    return cells;
}

namespace {

// How the row of a policy expiring on `expiry` is marked today: expired, or expiring within 30
// days; the display draws the style and the tooltip says it in words (screen texts are
// Windows-1252).
struct ExpiryMark {
    std::string style;
    std::string tip;
};

// Gives an empty mark when no band is found or the band is neither of the two shown. The reference
// is the current day, not the report date that the days-left column uses.
ExpiryMark expiryMarkOf(platform::StoredDate expiry) {
    platform::StoredDate const today = platform::today();
    BandOf const band = expiryBand(expiry, today);
    if (!band.found || (band.band != ExpiryBand::Expired && band.band != ExpiryBand::Within30))
        return {};
    if (band.band == ExpiryBand::Expired)
        return {"expired", "P\xF3liza vencida"};
    platform::DayCount const left = platform::toDayCount(expiry) - platform::toDayCount(today);
    if (left == 0)
        return {"expiring", "Vence hoy"};
    // The word is split into two literals because a hex escape takes in all the hex digits that
    // follow, and the letter a is one. One day left ends in the singular, 5 days left in the
    // plural.
    return {"expiring", "Vence en " + std::to_string(left) +
                            (left == 1 ? " d\xED"
                                         "a"
                                       : " d\xED"
                                         "as")};
}

ExpiryMark expiryMarkAt(const platform::browse::ListQueue& queue, std::size_t row, std::size_t value) {
    platform::StoredDate expiry;
    std::memcpy(&expiry, queue.value(row, value).address, sizeof expiry);
    return expiryMarkOf(expiry);
}

} // namespace

std::string BrowseList::rowStyle(const platform::browse::ListQueue& queue, std::size_t row) const {
    return m_setup.expiryMark ? expiryMarkAt(queue, row, *m_setup.expiryMark).style : std::string();
}

std::string BrowseList::rowTip(const platform::browse::ListQueue& queue, std::size_t row) const {
    // The expiry mark takes precedence: a list that has both never shows the location, even on a
    // row whose policy carries no mark.
    if (m_setup.expiryMark)
        return expiryMarkAt(queue, row, *m_setup.expiryMark).tip;
    if (!m_setup.location)
        return {};
    std::string_view location = queue.value(row, m_setup.location->value).text();
    // Trailing spaces are removed first, so a location of blanks gives no tooltip instead of a
    // bare caption.
    while (!location.empty() && location.back() == ' ')
        location.remove_suffix(1);
    return location.empty() ? std::string() : "Localizaci\xf3n: " + std::string(location);
}

platform::Level BrowseList::resetSort(bool force) {
    if (m_setup.sheet.empty())
        return BrowseClass::resetSort(force);
    const platform::ui::Window& model = window().window();
    const platform::ui::Control* sheet = model.control(model.number(m_setup.sheet));
    // Order numbers passed to setSort start at 1, so the size of the list is its last order. Of
    // three orders, a tab named by the second gives 2, and a tab named by none, or a missing
    // sheet, gives 3.
    std::size_t chosen = m_setup.orders.size();
    for (std::size_t order = 0; sheet && order < m_setup.orders.size(); ++order) {
        std::string_view tab = m_setup.orders[order].tab;
        if (!tab.empty() && model.number(tab) == sheet->selected)
            chosen = order + 1;
    }
    return setSort(chosen, force);
}

// A null function withdraws the offer and sends takeHistory back to the platform's own handling.
void BrowseList::offerHistoryThrough(void (*history)(std::string_view, std::int64_t, std::string_view)) {
    m_history = history;
    offerHistory = history != nullptr;
}

platform::Level BrowseList::takeHistory() {
    if (!m_history)
        return BrowseClass::takeHistory();
    // The highlighted row is the table's current record now: its key as the caption shows it.
    const platform::data::FileManager& file = TARV::table(m_setup.table).access();
    const platform::data::TableDef& table = file.table();
    std::string key;
    // The caption is built from the table's first key, so the table must have one. Components 12
    // and 3 give "12 / 3", and a component that cannot be converted to Windows-1252 adds empty
    // text.
    for (std::size_t component : table.keys.front().components) {
        auto text = platform::utf8ToCp1252(platform::data::auditText(table.field(component), file.record()));
        key += (key.empty() ? "" : " / ") + (text ? text.value() : std::string());
    }
    m_history(table.prefix, file.identity().id, key);
    return platform::Level::Benign;
}

} // namespace ZEMO
