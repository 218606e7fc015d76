#include "zemo/windows/BrowseList.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "platform/browse/EntryLocatorClass.h"
#include "platform/browse/StepLocatorClass.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"
#include "platform/data/AuditWriter.h"
#include "platform/data/FileManager.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"
#include "zemo/data/TableFields.h"

#include <cassert>

namespace ZEMO {

namespace {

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
            int const control = order.locatorControl.empty() ? 0 : model.number(order.locatorControl);
            // Every locator compares case-sensitively, as the keys do.
            locator->init(control, tableField(order.locatorField), false, *this);
            addLocator(*locator);
            m_locators.push_back(std::move(locator));
        }
    }
    for (std::size_t value = 0; value < m_setup.fields.size(); ++value)
        addField(tableField(m_setup.fields[value]), value);
}

std::vector<std::string> BrowseList::displayRow(const platform::browse::ListQueue& queue,
                                                std::size_t row) const {
    std::vector<std::string> cells = BrowseClass::displayRow(queue, row);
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

platform::Level BrowseList::resetSort(bool force) {
    if (m_setup.sheet.empty())
        return BrowseClass::resetSort(force);
    const platform::ui::Window& model = window().window();
    const platform::ui::Control* sheet = model.control(model.number(m_setup.sheet));
    std::size_t chosen = m_setup.orders.size();
    for (std::size_t order = 0; sheet && order < m_setup.orders.size(); ++order) {
        std::string_view tab = m_setup.orders[order].tab;
        if (!tab.empty() && model.number(tab) == sheet->selected)
            chosen = order + 1;
    }
    return setSort(chosen, force);
}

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
    for (std::size_t component : table.keys.front().components) {
        auto text = platform::utf8ToCp1252(platform::data::auditText(table.field(component), file.record()));
        key += (key.empty() ? "" : " / ") + (text ? text.value() : std::string());
    }
    m_history(table.prefix, file.identity().id, key);
    return platform::Level::Benign;
}

} // namespace ZEMO
