#pragma once

#include "platform/browse/KeyScale.h"
#include "platform/browse/ListQueue.h"
#include "platform/browse/PopupClass.h"
#include "platform/core/FieldRef.h"
#include "platform/core/Level.h"
#include "platform/core/ListFormat.h"
#include "platform/core/Requests.h"
#include "platform/core/Result.h"
#include "platform/data/Position.h"
#include "platform/data/TableDef.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListAction.h"
#include "platform/ui/WindowComponent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::data {
class RelationManager;
class ViewManager;
} // namespace platform::data

namespace platform::ui {
class Window;
}

namespace platform::browse {

class LocatorClass;

// How a list reads its next page of rows.
enum class FetchDirection : std::uint8_t {
    First,    // the first page; the first row highlighted
    Last,     // the last page; the last row highlighted
    PageDown, // the page after the visible rows
    PageUp,   // the page before them
    RowDown,  // the visible rows moved on by one
    RowUp,    // moved back by one
    Locate,   // the page at or after the primary record's values of the order's leading fields
    Offset,   // the page a number of rows after the first (a counted list's scrollbar)
};

// A scrolling list of a window over a view: it keeps the visible rows in its list queue, reads them
// a page at a time by keyset through the view (never the whole table), shows them in its list
// control and makes the highlighted row the current record of the view's tables. It inserts,
// changes and deletes through the window's update procedure, picks a row when the window selects,
// and follows the current record of another table through a relationship range.
//
// Every input it acts on is checked here as well as by the runtime: an action that was withdrawn,
// or that the list does not offer, is refused however it is asked for (button, key, double-click
// or popup menu).
class BrowseClass : public ui::WindowComponent {
public:
    BrowseClass() = default;
    BrowseClass(const BrowseClass&) = delete;
    BrowseClass& operator=(const BrowseClass&) = delete;

    // Settings. The select control picks the highlighted row when the window runs with the select
    // request; with hideSelect it is hidden otherwise. The insert, change and delete controls are
    // left at 0 when the window runs for view. The update procedure is the number the list hands to
    // the window's run(number, request).
    int selectControl = 0;
    bool hideSelect = false;
    int insertControl = 0;
    int changeControl = 0;
    int deleteControl = 0;
    int updateProcedure = 0;
    // Whether the list offers the history of its highlighted row (takeHistory).
    bool offerHistory = false;

    // Binds the list to its control, view, queue, the relation manager of the view's primary table
    // and its window, and adds itself to the window's items.
    Level init(int listControl, data::ViewManager& view, ListQueue& queue, data::RelationManager& relation,
               ui::WindowManager& window);

    // Sort orders, numbered from 1 in the order added. A range or locator applies to the sort order
    // added last. Fields are primary record fields of this thread.
    std::size_t addSortOrder(const data::KeyDef& key);
    // Single value: the rows whose `field` equals the value at `limit`.
    void addRange(FieldRef field, FieldRef limit);
    // Relationship: the rows whose `field` equals the linking field of `related`'s current record.
    void addRange(FieldRef field, const data::RelationManager& own, const data::RelationManager& related);
    void addLocator(LocatorClass& locator);
    // Pairs a field the view projects with the row value that carries it; row values follow the
    // view's projected fields in order.
    void addField(FieldRef viewField, std::size_t rowValue);

    // Orders the list by sort order `order` (from 1), reading again around the current record when
    // the order changes, or whenever `force` is set.
    Level setSort(std::size_t order, bool force);
    // Chooses the sort order on every reset; the default keeps the first one.
    virtual Level resetSort(bool force);
    // Reads a page in `direction` into the queue, highlights a row and makes it the current record.
    virtual Level fetch(FetchDirection direction);
    // Inserts, changes or deletes through the update procedure; after a completed form the list
    // reads again and highlights the inserted or changed record.
    virtual Level ask(Request request);
    // Ends a selecting window with response completed, the highlighted row the current record.
    Level takeSelect();
    // Shows the record of changes of the highlighted row, made the current record first; the list
    // itself has nothing to show it with, so it refuses unless a list that can overrides it.
    virtual Level takeHistory();
    // Writes every row of the list, in its order and range, as the user's spreadsheet file
    // (ListExport), read a page at a time; refused where the display hands over no files.
    virtual Level takeExport();

    // Rows read per page of an export.
    static constexpr std::size_t exportPageRows = 500;
    // Reads every row of the list in its order and range, a page of exportPageRows at a time, and
    // hands each page to `take` as the list shows it, until the rows end (true) or `take` says stop
    // (false). The visible rows stay as they are. Refused while the list has no order.
    Result<bool> readEveryRow(const std::function<bool(const std::vector<std::vector<std::string>>&)>& take);
    // The list's columns, once its window is open; null before.
    const ListFormat* format() const;
    // Positions the list by `field` (a component of the current order's key), as locators do.
    void locate(FieldRef field);
    // Shows the rows at `place` (as ui::ListPlace counts it): the first page at 0, the last at the
    // whole, and between them the page that share into a counted list, or else the page at a key
    // estimated for that place.
    Level jump(int place);

    // Withdraws an action for good: the list no longer offers or performs it.
    void withdraw(ui::ListAction action);
    bool offers(ui::ListAction action) const;
    PopupClass& popup() { return m_popup; }

    int listControl() const { return m_listControl; }
    std::size_t sortOrder() const { return m_sort; }
    std::size_t sortOrders() const { return m_orders.size(); }
    const ListQueue& queue() const { return *m_queue; }
    // The highlighted row, from 1; 0 when the list is empty.
    int highlighted() const { return m_highlight; }
    bool selecting() const;
    ui::WindowManager& window() const { return *m_window; }

    // Rows read per page: the rows the list control shows.
    std::size_t pageRows() const { return m_pageRows; }
    void setPageRows(std::size_t rows) { m_pageRows = rows == 0 ? 1 : rows; }
    // A list with fewer rows than this on each side of its visible ones has them counted for its
    // scrollbar, reading at most that many index entries a side; a longer one is placed by its keys.
    static constexpr std::size_t countedRowsDefault = 1000;
    void setCountedRows(std::size_t rows) { m_countedRows = rows; }

    // The texts a row of `queue` (the visible rows or a page around them) shows, one per column of
    // the list's format: each row value formatted by its column's picture. A list whose columns do
    // not match its values one to one overrides it.
    virtual std::vector<std::string> displayRow(const ListQueue& queue, std::size_t row) const;
    // The tooltip of a visible row, empty for none (and none by default).
    virtual std::string rowTip(const ListQueue&, std::size_t) const { return {}; }
    // The style the display draws a row in (Control::rowStyles); empty for none.
    virtual std::string rowStyle(const ListQueue&, std::size_t) const { return {}; }

    Level takeEvent(ui::WindowManager& window, const Event& event) override;
    void reset(ui::WindowManager& window, bool force) override;
    void setAlerts(ui::WindowManager& window) override;

private:
    struct Range {
        std::size_t field = 0;
        FieldRef limit;
        const data::RelationManager* own = nullptr;
        const data::RelationManager* related = nullptr;
    };
    using Rows = std::vector<std::vector<std::string>>;
    // The pages around the visible rows, as Control::rowsBefore and the rest, and the positions of
    // the list's first and last rows (empty when unknown).
    struct Neighbours {
        Rows before;
        Rows after;
        Rows first;
        Rows last;
        data::Position firstRow;
        data::Position lastRow;
    };
    struct SortOrder {
        const data::KeyDef* key = nullptr;
        std::optional<Range> range;
        LocatorClass* locator = nullptr;
    };

    ui::Window& model() const;
    std::optional<std::size_t> primaryField(FieldRef field) const;
    void applyOrder();
    Level readAround(std::int64_t rowId);
    // The page a fetch in `direction` shows, and which of its rows to highlight.
    Result<void> readPage(FetchDirection direction, int& highlight);
    Result<void> readBeside(FetchDirection direction, int& highlight);
    // A Locate or an Offset fetch: near the end, the last full page with the row found highlighted.
    Result<void> readLocated(FetchDirection direction, int& highlight);
    // The row the list was asked to keep highlighted, if the page holds it; the wish is used up.
    int takeWantedRow(int highlight);
    void fillQueue(ListQueue& queue);
    Rows displayRows(const ListQueue& queue) const;
    // What `of` says of each visible row, cut after the last row it says something of.
    std::vector<std::string> perRow(std::string (BrowseClass::*of)(const ListQueue&, std::size_t)
                                        const) const;
    void show();
    Neighbours readNeighbours(const Rows& visible);
    // Where the visible rows stand, from the neighbours just read (and counts, for a short list).
    ui::ListPlace place(const Neighbours& around);
    // The current order's key scale between the list's first and last rows, when their positions
    // hold their key values.
    std::optional<KeyScale> keyScale(const data::Position& first, const data::Position& last) const;
    std::optional<KeyScale::Key> keyOf(const data::Position& position) const;
    // The rows of a neighbour page just read, formatted; nothing when the read failed.
    std::optional<Rows> neighbourRows(const Result<void>& read);
    Level loadHighlighted();
    void primeRange();
    void updateActions();
    Level scroll(int key);
    // Moves the highlight by `by` rows, reading in `beyond` when it would leave the visible rows.
    Level step(int by, FetchDirection beyond);
    Level accept();
    Level perform(ui::ListAction action);
    Level refuse(int control);
    LocatorClass* activeLocator() const;

    int m_listControl = 0;
    data::ViewManager* m_view = nullptr;
    ListQueue* m_queue = nullptr;
    ListQueue m_neighbours; // a page around the visible rows while it is formatted, shaped as m_queue
    data::RelationManager* m_relation = nullptr;
    ui::WindowManager* m_window = nullptr;
    std::vector<SortOrder> m_orders;
    std::vector<std::size_t> m_fieldValues; // the row value of each projected field, in view order
    std::size_t m_sort = 0;                 // the sort order in use, 0 before the first reset
    std::size_t m_appliedSort = 0;          // the sort order whose key and range the view holds
    std::size_t m_locateComponents = 1;
    std::int64_t m_wantedRow = 0; // the row id to highlight after the next locate, 0 for the first
    data::Position m_firstRow;    // the list's first and last rows when its place was last worked out
    data::Position m_lastRow;
    std::size_t m_countedRows = countedRowsDefault;
    std::size_t m_counted = 0; // all the list's rows when its place was counted, 0 when estimated
    std::size_t m_offset = 0;  // the rows before the page an Offset fetch shows
    int m_highlight = 0;
    bool m_loaded = false;
    std::size_t m_pageRows = 10;
    std::uint8_t m_withdrawn = 0;
    PopupClass m_popup;
};

} // namespace platform::browse
