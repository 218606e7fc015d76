/*
 * Drives a list control that shows one page of a sorted view at a time. A window registers the
 * list with init(), describes orders, ranges, locators and fields, and then reset() reads the
 * first page. From there takeEvent() turns keys, clicks and scrolling into fetch() calls, which
 * read a page through the view, copy it into the queue, show it and load the highlighted row into
 * the primary record. Orders and highlights count from 1, with 0 for none, and forms, ranges and
 * selection rely on the primary record holding the highlighted row.
 */
#include "platform/browse/BrowseClass.h"

#include "platform/browse/ListExport.h"
#include "platform/browse/LocatorClass.h"
#include "platform/core/FixedText.h"
#include "platform/core/StoredDate.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FileManager.h"
#include "platform/data/PositionCodec.h"
#include "platform/data/RelationManager.h"
#include "platform/data/ViewManager.h"
#include "platform/ui/Display.h"
#include "platform/ui/Download.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace platform::browse {

namespace {

// The enumerator's value is used directly as a mask, so every ListAction needs a bit of its own
// for m_withdrawn and the offered actions to stay separate.
constexpr std::uint8_t bit(ui::ListAction action) {
    return static_cast<std::uint8_t>(action);
}

// Maps the requests that open the update form to list actions. Any other request gives nullopt,
// which ask() answers with a refusal.
std::optional<ui::ListAction> actionOf(Request request) {
    switch (request) {
    case Request::Insert:
        return ui::ListAction::Insert;
    case Request::Change:
        return ui::ListAction::Change;
    case Request::Delete:
        return ui::ListAction::Delete;
    default:
        return std::nullopt;
    }
}

// Copies the value at `from` into `to`, a field of the same type; texts are cut to the field.
void copyValue(FieldRef to, FieldRef from) {
    if (to.type == FieldType::Text) {
        to.setText(from.text());
        return;
    }
    std::memcpy(to.address, from.address, std::min(to.size, from.size));
}

} // namespace

// Binds the list to its control, view, queue and window. These are kept as pointers, so they must
// outlive the browse, and selectControl and hideSelect must be set before the call to have an
// effect here.
Level BrowseClass::init(int listControl, data::ViewManager& view, ListQueue& queue,
                        data::RelationManager& relation, ui::WindowManager& window) {
    m_listControl = listControl;
    m_view = &view;
    m_queue = &queue;
    m_relation = &relation;
    m_window = &window;
    window.addItem(*this);
    // Integer division drops a partial row: a height of 105 gives (105 - 10) / 10 = 9 rows, and a
    // height of 15 gives 0, raised to 1. Without a height, the page size stays as it was.
    if (const ui::Control* list = model().control(listControl); list && list->geometry.height > 0)
        setPageRows(static_cast<std::size_t>(std::max(1, (list->geometry.height - 10) / 10)));
    if (selectControl != 0 && hideSelect && !selecting())
        model().setHidden(selectControl, true);
    return Level::Benign;
}

ui::Window& BrowseClass::model() const {
    return m_window->window();
}

bool BrowseClass::selecting() const {
    return m_window && m_window->request == Request::Select;
}

// Finds which field of the primary table a FieldRef means by where it points, not by name. An
// address 20 bytes into the record matches the field whose offset is 20; one outside the record,
// or not at the start of a field, gives nullopt. The index returned can be compared with the
// components of a key.
std::optional<std::size_t> BrowseClass::primaryField(FieldRef field) const {
    const data::FileManager& file = m_view->primary();
    auto const* record = static_cast<const unsigned char*>(file.record());
    auto const* address = static_cast<const unsigned char*>(field.address);
    if (address < record || address >= record + file.table().recordSize)
        return std::nullopt;
    auto const offset = static_cast<std::size_t>(address - record);
    const auto& fields = file.table().fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].offset == offset)
            return i;
    }
    return std::nullopt;
}

// Returns the order's number, counted from 1 as setSort() expects. The key is kept by address, so
// it must live as long as the list. Calls to addRange() and addLocator() that follow apply to this
// order until another is added.
std::size_t BrowseClass::addSortOrder(const data::KeyDef& key) {
    m_orders.push_back({&key, std::nullopt, nullptr});
    return m_orders.size();
}

// The limit is a reference to a field elsewhere, not a value taken now, so its storage must stay
// valid while the list is in use.
void BrowseClass::addRange(FieldRef field, FieldRef limit) {
    assert(!m_orders.empty());
    auto index = primaryField(field);
    assert(index && "a range field is a field of the list's primary record");
    m_orders.back().range = Range{*index, limit, nullptr, nullptr};
}

void BrowseClass::addRange(FieldRef field, const data::RelationManager& own,
                           const data::RelationManager& related) {
    assert(!m_orders.empty());
    auto index = primaryField(field);
    assert(index && "a range field is a field of the list's primary record");
    // The limit is the linking field of the related record, read each time a page is read.
    const data::RelationDef* relation = own.relationWith(related);
    assert(relation);
    bool const ownIsChild = relation->child == &own.file().table();
    FieldRef limit;
    // Looks for the link whose field on this list's side is the ranged one, and takes the field on
    // the other side as the limit. For a list of PMQ under POL, ranged on PMQ's NRO_POLIZA, the
    // list's table is the child, so the limit becomes NRO_POLIZA in the POL record buffer and
    // follows whichever policy is current.
    for (auto const& [parentField, childField] : relation->links) {
        if ((ownIsChild ? childField : parentField) != *index)
            continue;
        const data::FieldDef& linking = related.file().table().field(ownIsChild ? parentField : childField);
        limit = {linking.type, static_cast<unsigned char*>(related.file().record()) + linking.offset,
                 linking.size};
    }
    assert(limit && "the range field links the two tables");
    m_orders.back().range = Range{*index, limit, &own, &related};
}

void BrowseClass::addLocator(LocatorClass& locator) {
    assert(!m_orders.empty());
    m_orders.back().locator = &locator;
}

// Call this once per view field, in the view's order: the position of the call is the view column,
// and rowValue says where that column lands in the queue. The next free number creates a value,
// while a lower one reuses an existing value of the same type. Calls with 0, 1 and 2 give three
// values in view order.
void BrowseClass::addField(FieldRef viewField, std::size_t rowValue) {
    if (rowValue == m_queue->values())
        m_queue->addValue(viewField.type, viewField.size);
    assert(rowValue < m_queue->values() && m_queue->type(rowValue) == viewField.type);
    m_fieldValues.push_back(rowValue);
}

// Ranges are cleared before the new one is added, or the previous order's range would go on
// limiting the list. m_sort must already be at least 1.
void BrowseClass::applyOrder() {
    const SortOrder& order = m_orders.at(m_sort - 1);
    m_view->setOrder(*order.key);
    m_view->clearRanges();
    if (order.range) {
        const Range& range = *order.range;
        if (range.own)
            m_view->addRange(range.field, *range.own, *range.related);
        else
            m_view->addRange(range.field, range.limit);
    }
    m_appliedSort = m_sort;
}

// Makes an order current and reads the list if needed. A number of 0 or past the last order falls
// back to 1. The first call loads the list; a later one returns without reading when neither the
// order changed nor a reload is forced.
Level BrowseClass::setSort(std::size_t order, bool force) {
    if (order == 0 || order > m_orders.size())
        order = 1;
    if (m_orders.empty())
        return Level::Benign;
    bool const changed = order != m_sort;
    m_sort = order;
    if (m_appliedSort != m_sort)
        applyOrder();
    if (!m_loaded) {
        // A list opened with a text in its locator's entry (a lookup called for the code its caller
        // holds) opens at that text, so that the entry and the highlighted row agree.
        LocatorClass const* locator = activeLocator();
        FieldRef const typed = locator && locator->control() != 0 ? locator->field() : FieldRef{};
        // Trailing blanks do not count as typed text, so an entry holding nothing but blanks opens
        // the list at its first page.
        if (typed.type == FieldType::Text &&
            !clipTrailingBlanks(fieldText({static_cast<const char*>(typed.address), typed.size})).empty()) {
            locate(typed);
            return Level::Benign;
        }
        return fetch(FetchDirection::First);
    }
    if (!changed && !force)
        return Level::Benign;
    // Keep the current record highlighted across the new order.
    if (m_highlight == 0)
        return fetch(FetchDirection::First);
    // The row's id is taken before loading, and loading then puts the row's values in the primary
    // record, where readAround() needs them. If the row can no longer be read, the list starts
    // again at its first page.
    std::int64_t const id =
        data::positions::rowId(m_queue->position(static_cast<std::size_t>(m_highlight - 1))).value_or(0);
    if (loadHighlighted() != Level::Benign)
        return fetch(FetchDirection::First);
    return readAround(id);
}

Level BrowseClass::resetSort(bool force) {
    return setSort(1, force);
}

// Opens the list at the key values now in the primary record, comparing every component of the
// key, and asks for the row with this id to be highlighted. An id of 0 asks for no particular row.
Level BrowseClass::readAround(std::int64_t rowId) {
    m_locateComponents = m_orders.at(m_sort - 1).key->components.size();
    m_wantedRow = rowId;
    return fetch(FetchDirection::Locate);
}

void BrowseClass::locate(FieldRef field) {
    if (m_sort == 0)
        return;
    const data::KeyDef& key = *m_orders.at(m_sort - 1).key;
    auto index = primaryField(field);
    auto found =
        index ? std::find(key.components.begin(), key.components.end(), *index) : key.components.end();
    // A read that fails was reported by fetch, and the list keeps what it showed.
    if (found == key.components.end()) {
        (void)fetch(FetchDirection::First);
        return;
    }
    // The comparison covers the key up to and including the field. With a key of DESCRIPCION and
    // NRO_MAQUINA, locating on DESCRIPCION uses 1 component and locating on NRO_MAQUINA uses 2, so
    // the leading values must already be in the record.
    m_locateComponents = static_cast<std::size_t>(found - key.components.begin()) + 1;
    m_wantedRow = 0;
    (void)fetch(FetchDirection::Locate);
}

// Reads the page for a move into the view and sets the row to highlight. On entry highlight holds
// the current row, which page and row steps keep unless they meet an end of the list. A value past
// the rows actually read is corrected by fetch().
Result<void> BrowseClass::readPage(FetchDirection direction, int& highlight) {
    std::size_t const rows = m_pageRows;
    switch (direction) {
    case FetchDirection::First:
        highlight = 1;
        return m_view->firstPage(rows);
    case FetchDirection::Last:
        highlight = static_cast<int>(rows);
        return m_view->lastPage(rows);
    case FetchDirection::PageDown:
    case FetchDirection::RowDown:
    case FetchDirection::PageUp:
    case FetchDirection::RowUp:
        return readBeside(direction, highlight);
    case FetchDirection::Offset:
    case FetchDirection::Locate:
        return readLocated(direction, highlight);
    }
    return {};
}

// Example with ten rows, 21 to 30, showing: PageDown reads after 30 and shows 31 to 40, RowDown
// reads after 21 and shows 22 to 31, PageUp reads before 21 and RowUp before 30. The highlight
// keeps its place on screen, so a row step at the edge lands on the row that came into view.
Result<void> BrowseClass::readBeside(FetchDirection direction, int& highlight) {
    std::size_t const rows = m_pageRows;
    std::size_t const visible = m_queue->size();
    if (visible == 0)
        return m_view->firstPage(rows);
    bool const forward = direction == FetchDirection::PageDown || direction == FetchDirection::RowDown;
    bool const byRow = direction == FetchDirection::RowDown || direction == FetchDirection::RowUp;
    // A page follows on from the visible rows' near end; a row step reads a page from their far end,
    // so the rows move by one.
    data::Position const from = m_queue->position(forward == byRow ? 0 : visible - 1);
    auto beside = forward ? m_view->pageAfter(from, rows) : m_view->pageBefore(from, rows);
    // A short page means the move met an end. Paging down from rows 21 to 30 of 35 finds five
    // rows, so rows 26 to 35 are shown instead with the last one highlighted.
    if (!beside || m_view->page().size() == rows)
        return beside;
    // Near an end: show the full page at that end.
    highlight = forward ? static_cast<int>(rows) : 1;
    return forward ? m_view->lastPage(rows) : m_view->firstPage(rows);
}

Result<void> BrowseClass::readLocated(FetchDirection direction, int& highlight) {
    std::size_t const rows = m_pageRows;
    highlight = 1;
    auto located = direction == FetchDirection::Offset ? m_view->pageFrom(m_offset, rows)
                                                       : m_view->locate(m_locateComponents, rows);
    // The count must be taken now, because lastPage() replaces the page it describes.
    std::size_t const found = m_view->page().size();
    if (!located || found == rows)
        return located;
    // Near the end the list shows its last full page, with the row found highlighted (the last one
    // when nothing is at or after the value).
    auto last = m_view->lastPage(rows);
    std::size_t const shown = m_view->page().size();
    // Ten rows to a page and 25 in the list: locating row 23 finds 3 rows, the last page shows 16
    // to 25, and 10 - 3 + 1 = 8 highlights row 23.
    highlight = static_cast<int>(found == 0 ? shown : shown - found + 1);
    return last;
}

// Moves the highlight to the row asked for by readAround(), if it is on the page just read. The
// request is cleared either way, so it cannot affect a later read.
int BrowseClass::takeWantedRow(int highlight) {
    if (m_wantedRow == 0)
        return highlight;
    for (std::size_t row = 0; row < m_queue->size(); ++row) {
        if (data::positions::rowId(m_queue->position(row)) == m_wantedRow)
            highlight = static_cast<int>(row) + 1;
    }
    m_wantedRow = 0;
    return highlight;
}

// The one path by which the list changes its visible rows. A failed read is reported and leaves
// queue and highlight as they were; a successful one ends with the highlighted row loaded in the
// primary record.
Level BrowseClass::fetch(FetchDirection direction) {
    int highlight = std::max(m_highlight, 1);
    if (auto done = readPage(direction, highlight); !done) {
        m_wantedRow = 0;
        return m_view->primary().report(done.error());
    }
    m_loaded = true;
    // The queue must take the page before show() runs, since reading the neighbours there replaces
    // the view's page. Later steps work from the queue.
    fillQueue(*m_queue);
    highlight = takeWantedRow(highlight);
    // The clamp covers pages shorter than expected: the last page asks for row 10, and with four
    // rows in the list that becomes 4. An empty list has highlight 0.
    m_highlight = m_queue->empty() ? 0 : std::clamp(highlight, 1, static_cast<int>(m_queue->size()));
    show();
    if (m_queue->empty()) {
        // No current record: what depends on it (a lower list's range) sees a blank one.
        (void)m_view->primary().primeRecord();
        return Level::Benign;
    }
    return loadHighlighted();
}

// Copies the view's current page into any queue with the list's layout, the visible one or the one
// for neighbours. A null leaves the value as append() created it. Each row also keeps its
// position, from which paging, reloading and highlighting start.
void BrowseClass::fillQueue(ListQueue& queue) {
    const data::ViewPage& page = m_view->page();
    queue.clear();
    std::size_t const columns = std::min(page.columns(), m_fieldValues.size());
    for (std::size_t row = 0; row < page.size(); ++row) {
        std::size_t const at = queue.append();
        for (std::size_t column = 0; column < columns; ++column) {
            FieldRef value = queue.value(at, m_fieldValues[column]);
            if (page.isNull(row, column))
                continue;
            switch (value.type) {
            case FieldType::Text:
                value.setText(page.text(row, column));
                break;
            case FieldType::Date:
                value.setDate(page.date(row, column));
                break;
            case FieldType::Real:
                value.setReal(page.real(row, column));
                break;
            case FieldType::Long:
            case FieldType::Byte:
                value.setWhole(page.integer(row, column));
                break;
            }
        }
        queue.setPosition(at, page.position(row));
    }
}

// Column n of the list shows value n of the row. A column beyond the queue's values stays blank,
// as does a value that is not text and has no picture to format it.
std::vector<std::string> BrowseClass::displayRow(const ListQueue& queue, std::size_t row) const {
    std::vector<std::string> cells;
    const ui::Control* list = model().control(m_listControl);
    if (!list || !list->columns)
        return cells;
    const auto& columns = list->columns->columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (column >= queue.values()) {
            cells.emplace_back();
            continue;
        }
        FieldRef value = queue.value(row, column);
        if (columns[column].picture)
            cells.push_back(columns[column].picture->format(value));
        else if (value.type == FieldType::Text)
            cells.emplace_back(value.text());
        else
            cells.emplace_back();
    }
    return cells;
}

BrowseClass::Rows BrowseClass::displayRows(const ListQueue& queue) const {
    Rows rows;
    rows.reserve(queue.size());
    for (std::size_t row = 0; row < queue.size(); ++row)
        rows.push_back(displayRow(queue, row));
    return rows;
}

// The result reaches only as far as the last row with a text. If just the fourth of ten rows has
// one, it holds four entries, the first three empty; if none has, it is empty.
std::vector<std::string> BrowseClass::perRow(std::string (BrowseClass::*of)(const ListQueue&, std::size_t)
                                                 const) const {
    std::vector<std::string> said;
    for (std::size_t row = 0; row < m_queue->size(); ++row) {
        if (std::string text = (this->*of)(*m_queue, row); !text.empty()) {
            said.resize(row + 1);
            said[row] = std::move(text);
        }
    }
    return said;
}

// Sends the window the rows with everything that goes with them. The neighbours are read before
// the batch begins, so no database read falls between its changes.
void BrowseClass::show() {
    Rows rows = displayRows(*m_queue);
    Neighbours around = readNeighbours(rows);
    ui::Window::ChangeBatch const together(model());
    model().setRows(m_listControl, std::move(rows));
    model().setRowTips(m_listControl, perRow(&BrowseClass::rowTip));
    model().setRowStyles(m_listControl, perRow(&BrowseClass::rowStyle));
    model().setSelected(m_listControl, m_highlight);
    // place() needs the neighbours' sizes and end positions, so it must run before they are moved
    // into the model below.
    model().setPlace(m_listControl, place(around));
    m_firstRow = around.firstRow;
    m_lastRow = around.lastRow;
    model().setNeighbours(m_listControl, std::move(around.before), std::move(around.after),
                          std::move(around.first), std::move(around.last));
}

// Turns the page just read into display rows by way of a second queue, leaving the visible queue
// untouched. That queue is rebuilt when its number of values differs, because fillQueue() writes
// to both by the same value numbers.
std::optional<BrowseClass::Rows> BrowseClass::neighbourRows(const Result<void>& read) {
    if (!read)
        return std::nullopt;
    if (m_neighbours.values() != m_queue->values()) {
        m_neighbours = ListQueue();
        for (std::size_t value = 0; value < m_queue->values(); ++value)
            m_neighbours.addValue(m_queue->type(value), m_queue->valueSize(value));
    }
    fillQueue(m_neighbours);
    return displayRows(m_neighbours);
}

BrowseClass::Neighbours BrowseClass::readNeighbours(const Rows& visible) {
    // The neighbours only help a display show a move sooner; when one cannot be read the display
    // waits for the window's answer instead, so a failure here is neither reported nor fatal.
    if (m_queue->empty())
        return {};
    std::size_t const rows = m_pageRows;
    // This refers to the view's live page, which each read replaces. The positions from end() must
    // therefore be taken straight after the read they belong to.
    const data::ViewPage& page = m_view->page();
    // The list's first and last rows: the first of the page at that end, or a visible one.
    auto const end = [&](bool last) {
        if (page.empty())
            return m_queue->position(last ? m_queue->size() - 1 : 0);
        return page.position(last ? page.size() - 1 : 0);
    };
    auto before = neighbourRows(m_view->pageBefore(m_queue->position(0), rows));
    if (!before)
        return {};
    data::Position firstRow = end(false);
    auto after = neighbourRows(m_view->pageAfter(m_queue->position(m_queue->size() - 1), rows));
    if (!after)
        return {};
    data::Position lastRow = end(true);
    // Less than a page on a side means that side's end page is already in hand.
    std::optional<Rows> first;
    // With ten rows to a page and three rows before the visible ten, the first page is those three
    // followed by the first seven visible ones. That saves a read, and firstRow already names the
    // list's first row.
    if (before->size() < rows) {
        Rows leading = *before;
        leading.insert(leading.end(), visible.begin(), visible.end());
        leading.resize(std::min(leading.size(), rows));
        first = std::move(leading);
    } else {
        first = neighbourRows(m_view->firstPage(rows));
        firstRow = end(false);
    }
    std::optional<Rows> last;
    // The mirror case: ten visible rows and four after them make 14, and dropping the leading four
    // leaves the last page.
    if (after->size() < rows) {
        Rows trailing = visible;
        trailing.insert(trailing.end(), after->begin(), after->end());
        trailing.erase(trailing.begin(),
                       trailing.begin() +
                           static_cast<std::ptrdiff_t>(trailing.size() - std::min(trailing.size(), rows)));
        last = std::move(trailing);
    } else {
        last = neighbourRows(m_view->lastPage(rows));
        lastRow = end(true);
    }
    if (!first || !last)
        return {};
    return {std::move(*before), std::move(*after), std::move(*first), std::move(*last), firstRow, lastRow};
}

// Decodes a position into the values of the current key, with the types listed in key order to
// match. The view must have an order, which keyScale() checks before calling this.
std::optional<KeyScale::Key> BrowseClass::keyOf(const data::Position& position) const {
    const data::TableDef& table = m_view->primary().table();
    std::vector<FieldType> types;
    for (std::size_t field : m_view->order()->components)
        types.push_back(table.field(field).type);
    return data::positions::keyValues(position, types);
}

// Builds the scale that estimates places from keys when rows are not counted. It runs between the
// keys of the list's first and last rows, and gives nullopt when either cannot be decoded.
std::optional<KeyScale> BrowseClass::keyScale(const data::Position& first, const data::Position& last) const {
    if (!m_view->order())
        return std::nullopt;
    auto from = keyOf(first);
    auto to = keyOf(last);
    if (!from || !to)
        return std::nullopt;
    std::vector<KeyScale::Component> components;
    const data::TableDef& table = m_view->primary().table();
    for (std::size_t field : m_view->order()->components) {
        const data::FieldDef& def = table.field(field);
        // A text component is given one less than its field's size, so a field of 21 bytes counts
        // as 20; other types pass 0.
        components.push_back({def.type, def.type == FieldType::Text ? def.size - 1 : 0});
    }
    return KeyScale(std::move(components), *from, *to);
}

// Works out which part of the whole list the visible rows cover, for the scroll position. It uses
// exact counts where both sides are known and otherwise estimates from the keys.
ui::ListPlace BrowseClass::place(const Neighbours& around) {
    std::size_t const rows = m_pageRows;
    std::size_t const visible = m_queue->size();
    int const whole = ui::ListPlace::whole;
    // Zero tells jump() that there is no exact count; it is set again below only when both sides
    // are known.
    m_counted = 0;
    if (visible == 0)
        return {};
    // Less than a page on a side is all there is on it; a side with more is counted, as far as
    // m_countedRows. When both sides are known the list's rows are all known, and the place exact.
    auto const side = [&](std::size_t neighbours, bool after) -> std::optional<std::size_t> {
        if (neighbours < rows)
            return neighbours;
        auto counted = m_view->countBeside(m_queue->position(after ? visible - 1 : 0), after, m_countedRows);
        // Reaching the limit means there may be more rows, so the count is treated as unknown.
        if (!counted || *counted >= m_countedRows)
            return std::nullopt;
        return *counted;
    };
    std::optional<std::size_t> const before = side(around.before.size(), false);
    // An exact place needs both sides, so the second count is skipped when the first is unknown.
    std::optional<std::size_t> const after = before ? side(around.after.size(), true) : std::nullopt;
    if (before && after) {
        std::size_t const all = *before + visible + *after;
        m_counted = all;
        // With 30 rows before, 10 visible and 60 after, the place runs from 30/100 to 40/100 of
        // the whole. The total cannot be zero, as an empty list returned earlier.
        auto const share = [&](std::size_t count) { return static_cast<int>(count * whole / all); };
        return {share(*before), share(*before + visible)};
    }
    std::optional<KeyScale> scale = keyScale(around.firstRow, around.lastRow);
    auto top = scale ? keyOf(m_queue->position(0)) : std::nullopt;
    auto bottom = scale ? keyOf(m_queue->position(visible - 1)) : std::nullopt;
    if (!top || !bottom) // keys too long for a position: the last place stands
        return model().control(m_listControl)->place;
    // Rows on a side keep the visible ones off that end, however the keys crowd.
    int from = around.before.empty()
                   ? 0
                   : std::clamp(static_cast<int>(std::lround(whole * scale->place(*top))), 1, whole - 1);
    int to = around.after.empty()
                 ? whole
                 : std::clamp(static_cast<int>(std::lround(whole * scale->place(*bottom))), 1, whole - 1);
    return {std::min(from, to), std::max(from, to)};
}

// Moves the list to a place on the scroll bar, the reverse of place(). The two ends read the first
// or last page directly; between them it goes by row offset when the rows were counted and by
// estimated key when they were not.
Level BrowseClass::jump(int place) {
    if (place <= 0)
        return fetch(FetchDirection::First);
    if (place >= ui::ListPlace::whole)
        return fetch(FetchDirection::Last);
    if (m_counted != 0) {
        // A counted list shows the page whose first row stands at that place, as place() puts it
        // (that share of all the rows before it), or its last page.
        std::size_t const room = m_counted - std::min(m_counted, m_pageRows);
        // With 100 rows and ten to a page, room is 90. A place halfway gives offset 50, while one
        // at 95 hundredths gives 95 and is held at 90, so a full page is still shown.
        m_offset = std::min(
            room, static_cast<std::size_t>(std::lround(static_cast<double>(place) / ui::ListPlace::whole *
                                                       static_cast<double>(m_counted))));
        return fetch(FetchDirection::Offset);
    }
    if (m_sort == 0)
        return fetch(FetchDirection::First);
    std::optional<KeyScale> scale = keyScale(m_firstRow, m_lastRow);
    if (!scale)
        return Level::Benign;
    // The estimated key goes into the primary record, from where a locate reads it; the record is
    // read again from the row the list then highlights.
    KeyScale::Key const key = scale->keyAt(static_cast<double>(place) / ui::ListPlace::whole);
    data::FileManager& file = m_view->primary();
    const std::vector<std::size_t>& components = m_view->order()->components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        FieldRef const field = file.table().field(components[i]).in(file.record());
        switch (field.type) {
        case FieldType::Text: {
            // Positions hold the database's UTF-8: an estimate is cut before its first character
            // past ASCII, still at or before the rows standing there.
            std::string_view const text = key[i].text;
            auto const ascii = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
            field.setText(text.substr(0, static_cast<std::size_t>(ascii - text.begin())));
            break;
        }
        case FieldType::Date:
            field.setDate(data::codec::dateOf(std::clamp<std::int64_t>(key[i].integer, 0, 99991231)));
            break;
        case FieldType::Real:
            field.setReal(key[i].real);
            break;
        case FieldType::Long:
        case FieldType::Byte: {
            // The estimate is a 64-bit number and is held to the field's range before it is
            // stored: 0 to 255 for a Byte, the signed 32-bit limits for a Long.
            std::int64_t const top =
                field.type == FieldType::Byte ? 255 : std::numeric_limits<std::int32_t>::max();
            std::int64_t const bottom =
                field.type == FieldType::Byte ? 0 : std::numeric_limits<std::int32_t>::min();
            field.setWhole(std::clamp(key[i].integer, bottom, top));
            break;
        }
        }
    }
    // The estimate fills the whole key, so every component takes part. No row is asked for by id,
    // and the highlight goes to where the search lands.
    m_locateComponents = components.size();
    m_wantedRow = 0;
    return fetch(FetchDirection::Locate);
}

// Reads the highlighted row again by its position instead of using the queue's copy, so the
// primary record gets what the table holds now and a vanished row shows up as a failure. Returns
// Notify when nothing is highlighted.
Level BrowseClass::loadHighlighted() {
    if (m_highlight == 0)
        return Level::Notify;
    return m_view->fetchPosition(m_queue->position(static_cast<std::size_t>(m_highlight - 1)));
}

// Gives a new record the value that limits the list, so that it belongs among the rows shown: an
// entry added to one policy's list starts with that policy's number. It does nothing when the
// current order has no range.
void BrowseClass::primeRange() {
    if (m_sort == 0 || !m_orders.at(m_sort - 1).range)
        return;
    const Range& range = *m_orders.at(m_sort - 1).range;
    const data::FileManager& file = m_view->primary();
    const data::FieldDef& field = file.table().field(range.field);
    copyValue({field.type, static_cast<unsigned char*>(file.record()) + field.offset, field.size},
              range.limit);
}

// Decides whether an action is available. Withdrawal overrides everything else; after that,
// insert, change and delete need a control assigned, and select needs the window to have been
// opened for selecting.
bool BrowseClass::offers(ui::ListAction action) const {
    if ((m_withdrawn & bit(action)) != 0)
        return false;
    switch (action) {
    case ui::ListAction::Insert:
        return insertControl != 0;
    case ui::ListAction::Change:
        return changeControl != 0;
    case ui::ListAction::Delete:
        return deleteControl != 0;
    case ui::ListAction::Select:
        return selecting();
    case ui::ListAction::Export:
        return true;
    case ui::ListAction::History:
        return offerHistory;
    }
    return false;
}

void BrowseClass::updateActions() {
    std::uint8_t offered = 0;
    for (ui::ListAction action : {ui::ListAction::Insert, ui::ListAction::Change, ui::ListAction::Delete,
                                  ui::ListAction::Select, ui::ListAction::Export, ui::ListAction::History}) {
        if (offers(action))
            offered |= bit(action);
    }
    model().setListActions(m_listControl, offered);
    std::vector<std::string> items;
    for (const PopupClass::Item& item : m_popup.items(offered))
        items.push_back(item.text);
    model().setPopup(m_listControl, std::move(items));
}

// May be called before init(): the bit is then merely recorded, and reset() passes the remaining
// actions to the window later.
void BrowseClass::withdraw(ui::ListAction action) {
    m_withdrawn |= bit(action);
    if (m_window)
        updateActions();
}

Level BrowseClass::refuse(int control) {
    model().refuse(control, "La acción no está disponible.");
    return Level::Notify;
}

// Runs the update form for an insert, change or delete. An insert starts from a primed record and
// the others from the highlighted row read afresh, so the form does not work on values left from
// earlier. The list is read again only if the form completes.
Level BrowseClass::ask(Request request) {
    auto action = actionOf(request);
    if (!action || !offers(*action))
        return refuse(m_listControl);
    if (request == Request::Insert) {
        (void)m_view->primary().primeRecord();
        // Must follow primeRecord(), which would otherwise replace the range value.
        primeRange();
    } else if (loadHighlighted() != Level::Benign) {
        // No row to act on, or it is gone: show what the table holds now.
        if (m_highlight != 0)
            (void)fetch(FetchDirection::First); // reports its own failure
        return Level::Notify;
    }
    Response const response = m_window->run(updateProcedure, request);
    if (response != Response::Completed) {
        // The form may have left its own values in the buffer: the highlighted row is current again.
        if (m_highlight != 0)
            (void)loadHighlighted(); // a row gone meanwhile was reported; the form's answer stands
        else
            (void)m_view->primary().primeRecord();
        return Level::Benign;
    }
    if (m_sort == 0)
        return Level::Benign;
    // The buffer holds the written record (or, after a delete, the values it had): read the list
    // again around it, highlighting it unless it is gone.
    return readAround(request == Request::Delete ? 0 : m_view->primary().identity().id);
}

// Ends the window with the highlighted row as the answer. The row is loaded before the response is
// set, so the caller finds it in the primary record; if it cannot be read, the window stays open.
Level BrowseClass::takeSelect() {
    if (!selecting() || !offers(ui::ListAction::Select))
        return refuse(selectControl != 0 ? selectControl : m_listControl);
    if (loadHighlighted() != Level::Benign)
        return Level::Notify;
    (void)m_window->setResponse(Response::Completed);
    m_window->postCloseWindow();
    return Level::Notify;
}

Level BrowseClass::perform(ui::ListAction action) {
    switch (action) {
    case ui::ListAction::Insert:
        return ask(Request::Insert);
    case ui::ListAction::Change:
        return ask(Request::Change);
    case ui::ListAction::Delete:
        return ask(Request::Delete);
    case ui::ListAction::Select:
        return takeSelect();
    case ui::ListAction::Export:
        // Export and history are checked here, while ask() and takeSelect() check their own
        // actions.
        return offers(action) ? takeExport() : refuse(m_listControl);
    case ui::ListAction::History:
        if (!offers(action))
            return refuse(m_listControl);
        if (loadHighlighted() != Level::Benign)
            return Level::Notify;
        return takeHistory();
    }
    return Level::Benign;
}

// There is no history to show at this level, so the request is refused even when offerHistory
// lists the action.
Level BrowseClass::takeHistory() {
    return refuse(m_listControl);
}

const ListFormat* BrowseClass::format() const {
    const ui::Control* list = model().control(m_listControl);
    return list && list->columns ? &*list->columns : nullptr;
}

// Walks the whole list from its first row, handing each page of display rows to take. Returns true
// when the end was reached, false when take stopped it, and the error when a read failed. The
// visible queue and highlight are not touched, though the view's page is replaced.
Result<bool>
BrowseClass::readEveryRow(const std::function<bool(const std::vector<std::vector<std::string>>&)>& take) {
    if (!m_view || m_sort == 0)
        return makeError(ErrorCategory::Internal, "La lista no tiene orden.");
    auto read = m_view->firstPage(exportPageRows);
    for (;;) {
        if (!read)
            return read.error();
        auto rows = neighbourRows(read);
        if (!rows || !take(*rows))
            return false;
        const data::ViewPage& page = m_view->page();
        if (!page.more() || page.empty())
            return true;
        // Taken before the next read replaces the page it comes from.
        data::Position const last = page.position(page.size() - 1);
        read = m_view->pageAfter(last, exportPageRows);
    }
}

// Writes every row of the current order and range to a download, not just the visible page.
// Without a display, columns, an order or a download, the action is refused.
Level BrowseClass::takeExport() {
    ui::Display* display = model().display();
    const ListFormat* columns = format();
    if (!display || !columns || m_sort == 0)
        return refuse(m_listControl);
    std::unique_ptr<ui::Download> download =
        display->startDownload(model(), ListExport::fileName(model().caption()));
    if (!download)
        return refuse(m_listControl);
    ListExport exported(*download, model(), *columns);
    auto read = readEveryRow([&](const Rows& rows) { return exported.add(rows); });
    // Called whatever the outcome, with false when reading failed or was stopped, so that a
    // partial export is not finished as a complete one.
    exported.finish(read && read.value());
    if (!read)
        return m_view->primary().report(read.error());
    return Level::Benign;
}

Level BrowseClass::accept() {
    // Choosing a row picks it when selecting, and otherwise changes it where the list may.
    if (selecting())
        return takeSelect();
    if (offers(ui::ListAction::Change) && m_highlight != 0)
        return ask(Request::Change);
    return Level::Benign;
}

// Moves the highlight within the page without reading another. With row 10 of 10 highlighted, a
// step of 1 gives 11, so the list is read in the direction given by beyond. In an empty list,
// either step leads to a read.
Level BrowseClass::step(int by, FetchDirection beyond) {
    int const next = m_highlight + by;
    if (next < 1 || next > static_cast<int>(m_queue->size()))
        return fetch(beyond);
    m_highlight = next;
    model().setSelected(m_listControl, m_highlight);
    return loadHighlighted();
}

Level BrowseClass::scroll(int key) {
    switch (key) {
    case ui::KeyCode::Up:
        return step(-1, FetchDirection::RowUp);
    case ui::KeyCode::Down:
        return step(1, FetchDirection::RowDown);
    case ui::KeyCode::PageUp:
        return fetch(FetchDirection::PageUp);
    case ui::KeyCode::PageDown:
        return fetch(FetchDirection::PageDown);
    case ui::KeyCode::Home:
        return fetch(FetchDirection::First);
    case ui::KeyCode::End:
        return fetch(FetchDirection::Last);
    default:
        return Level::Benign;
    }
}

// Null until an order is chosen, when m_sort is still 0 and there is no entry to look up, and also
// for an order without a locator.
LocatorClass* BrowseClass::activeLocator() const {
    return m_sort == 0 ? nullptr : m_orders.at(m_sort - 1).locator;
}

Level BrowseClass::takeEvent(ui::WindowManager&, const Event& event) {
    // Events that belong to no control, and those arriving before the first page is read, are left
    // alone.
    if (event.control == 0 || !m_loaded)
        return Level::Benign;
    LocatorClass* locator = activeLocator();
    if (event.control == m_listControl) {
        switch (event.kind) {
        case EventKind::NewSelection:
            // The control already holds the user's new selection; copying it keeps m_highlight in
            // step before the row is loaded.
            m_highlight = model().control(m_listControl)->selected;
            return loadHighlighted() == Level::Benign ? Level::Benign : Level::Notify;
        case EventKind::ListAction:
            // List actions come from the popup menu, and export and history from their keys as
            // well, so those two stay when the menu is gone.
            if (m_popup.killed() && event.action != bit(ui::ListAction::Export) &&
                event.action != bit(ui::ListAction::History))
                return refuse(m_listControl);
            return perform(static_cast<ui::ListAction>(event.action));
        case EventKind::Scrolled:
            return jump(event.row);
        case EventKind::AlertKey:
            // The locator sees the key first. What it does not use goes on to act as a list key.
            if (locator && locator->takeEvent(event))
                return Level::Benign;
            switch (event.key) {
            case ui::KeyCode::MouseLeft2:
            case ui::KeyCode::Enter:
                return accept();
            case ui::KeyCode::Insert:
                return ask(Request::Insert);
            case ui::KeyCode::Delete:
                return ask(Request::Delete);
            default:
                return scroll(event.key);
            }
        default:
            return Level::Benign;
        }
    }
    if (event.kind != EventKind::Accepted)
        return Level::Benign;
    // An unassigned button has number 0, and event.control is not 0 here, so these tests cannot
    // match a button the list lacks.
    if (event.control == selectControl)
        return takeSelect();
    if (event.control == insertControl)
        return ask(Request::Insert);
    if (event.control == changeControl)
        return ask(Request::Change);
    if (event.control == deleteControl)
        return ask(Request::Delete);
    // An accepted control that is none of the list's buttons may be the locator's entry, so the
    // locator gets to look at it.
    if (locator)
        locator->takeEvent(event);
    return Level::Benign;
}

// Refreshes the actions and brings the list up to date when the window resets. It does nothing
// until the list has a view and at least one order.
void BrowseClass::reset(ui::WindowManager&, bool force) {
    if (!m_view || m_orders.empty())
        return;
    updateActions();
    bool const wasLoaded = m_loaded;
    std::size_t const before = m_sort;
    (void)resetSort(force); // a failed read was reported by fetch
    // Whoever shows the list sends what the user types on it to the entry of this order's locator.
    LocatorClass const* locator = activeLocator();
    model().setLocatorEntry(m_listControl, locator ? locator->control() : 0);
    // In these cases resetSort() has already dealt with reading the list. Otherwise only a changed
    // range calls for a read, from the first row, because the old highlight belongs to the
    // previous range.
    if (!wasLoaded || before != m_sort || force)
        return;
    // The record this list follows changed: show its rows.
    if (m_view->rangeChanged())
        (void)fetch(FetchDirection::First); // reports its own failure
}

// Registers the keys that reach takeEvent() as AlertKey events. A key handled there or in scroll()
// needs to be in this list too.
void BrowseClass::setAlerts(ui::WindowManager& window) {
    ui::Window& shown = window.window();
    static constexpr int keys[] = {ui::KeyCode::MouseLeft2, ui::KeyCode::Enter,    ui::KeyCode::Insert,
                                   ui::KeyCode::Delete,     ui::KeyCode::Up,       ui::KeyCode::Down,
                                   ui::KeyCode::PageUp,     ui::KeyCode::PageDown, ui::KeyCode::Home,
                                   ui::KeyCode::End};
    shown.alert(keys);
    // Locators of every order register their keys, not just the active one's, so that a later
    // change of order finds them in place.
    for (const SortOrder& order : m_orders) {
        if (order.locator)
            order.locator->setAlerts(shown);
    }
}

} // namespace platform::browse
