#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/Level.h"
#include "platform/core/Result.h"
#include "platform/data/LinkedRows.h"
#include "platform/data/Position.h"
#include "platform/data/StatementText.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewPage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::data {

namespace sql {
struct WatchedLimit;
}

class FileManager;
class RelationManager;
class Statement;

// A view over one primary table with outer joins, read a page at a time in the order of one of the
// primary table's keys, limited by ranges. Pages are read by keyset from a row's position (never by
// counting rows), and each kind of page is one statement, prepared once and reused until the order
// or the ranges change. Never loads the whole table.
//
// Ranges keep the rows whose field equals a limit value, read from the limit's address each time a
// page is read: a single-value range points at a variable, a relationship range at the linking
// field of the related table's record buffer, so the view follows the parent's current record.
class ViewManager {
public:
    explicit ViewManager(FileManager& primary);
    ~ViewManager();
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    FileManager& primary() const { return m_primary; }

    // Joins the record of `joined` whose `joinedKey` (a unique key) equals the primary's fields
    // `childFields`, one per key component. The join is outer: a missing record leaves the joined
    // columns null and, when loaded, the joined buffer cleared. Returns the join's table number
    // for addField (the primary table is 0).
    std::size_t addJoin(FileManager& joined, const KeyDef& joinedKey, std::vector<std::size_t> childFields);

    // Projects field `field` of table `table` (0: primary, else a join number); returns its column.
    std::size_t addField(std::size_t table, std::size_t field);

    // The order of the rows: a key of the primary table (its row id breaks ties).
    void setOrder(const KeyDef& key);
    const KeyDef* order() const { return m_order; }

    // Keeps the rows whose primary field `field` equals the value at `limit`.
    void addRange(std::size_t field, FieldRef limit);
    // Keeps the rows whose primary field `field` equals the linking field of the current record of
    // `related`, through the relation between `own` (this view's primary table) and `related`.
    void addRange(std::size_t field, const RelationManager& own, const RelationManager& related);
    void clearRanges();

    // Keeps the rows whose field `field` of table `table` (0: primary, else a join number) compares
    // so with the value at `limit`, read each time a page is read. Unlike ranges, bounds belong to
    // the view and stay when the order's ranges are cleared.
    void addBound(std::size_t table, std::size_t field, Comparison comparison, FieldRef limit);
    // Projects how many of `rows` each row has (a Long column); returns its column.
    std::size_t addCount(LinkedRows rows);
    // Projects the sum of the linked rows' `field` (a Real column, 0 when there are none).
    std::size_t addSum(LinkedRows rows, LinkedRows::FieldOf field);
    // Projects `field` of the last of `rows` in the order of `order`, a key of the linked table (0
    // when there are none; the column has the field's type). With a bound at most a limit on the
    // key's last component it reads the latest row up to that limit: one index seek per view row.
    std::size_t addLast(LinkedRows rows, LinkedRows::FieldOf field, const KeyDef& order);
    // Keeps the rows that have at least (or at most) `count` of `rows`.
    void addFilter(LinkedRows rows, Comparison comparison, std::int64_t count);

    // True when a limit (of a range, a bound or linked rows) changed since the last page was read:
    // the list should read again.
    bool rangeChanged() const;

    // How many rows the view holds within its ranges, bounds and filters. One statement, prepared
    // once; its cost is that of the index range it counts. It leaves rangeChanged as it was.
    Result<std::int64_t> count();

    // Opened state: a thread that ends closes the views it left open. Close releases the statements.
    // Both are always benign.
    Level open();
    Level close();
    bool isOpened() const { return m_opened; }

    // Reads a page of at most `rows` rows into page().
    Result<void> firstPage(std::size_t rows);
    Result<void> lastPage(std::size_t rows);
    Result<void> pageAfter(const Position& position, std::size_t rows);
    Result<void> pageBefore(const Position& position, std::size_t rows);
    // The page starting at the row with this id (the rows after it when it is outside the ranges);
    // NotFound when the row no longer exists. For showing a record just inserted or changed.
    Result<void> pageAt(std::int64_t rowId, std::size_t rows);
    // The page starting at the first row at or after the primary buffer's values of the order's
    // first `components` key components (range fields take their range value).
    Result<void> locate(std::size_t components, std::size_t rows);
    // The page starting `offset` rows after the first. The engine passes over those rows one by
    // one, so this is for offsets already known to be small.
    Result<void> pageFrom(std::size_t offset, std::size_t rows);

    // How many rows stand after (`after`) or before the row at `position`, counted no further than
    // `most`: its cost is that of reading `most` index entries at most, whatever the view's size.
    Result<std::size_t> countBeside(const Position& position, bool after, std::size_t most);

    const ViewPage& page() const { return m_page; }

    // The statement that reads the first page, or the page after a position, for tools that look
    // at its plan or time it beside the engine's own API; `limitOf` gives the value a range, bound or
    // linked-rows parameter of it takes now (an empty reference for the others).
    Result<sql::StatementText> pageStatementText(bool after);
    FieldRef limitOf(const sql::Parameter& parameter);

    // Reads the row at `position` again into the primary and joined record buffers. Benign when
    // found, Notify when the row is gone (reporting nothing); other failures are reported.
    Level fetchPosition(const Position& position);
    Result<bool> tryFetchPosition(const Position& position);

    // Loads page row `row` into the record buffers (as fetchPosition of its position).
    Level loadRow(std::size_t row);

private:
    struct Join {
        FileManager* file = nullptr;
        const KeyDef* key = nullptr;
        std::vector<std::size_t> childFields;
    };
    struct Range {
        std::size_t field = 0;
        std::unique_ptr<sql::WatchedLimit> limit;
        // A linking text wider than the range's own field (a 16-character machine number whose
        // links keep 12): the limit is that text cut to the own field's width, copied into `cut`
        // by follow() before each use.
        FieldRef wider;
        std::unique_ptr<char[]> cut;
        const sql::WatchedLimit& follow() const;
    };
    struct Bound {
        std::size_t table = 0;
        std::size_t field = 0;
        Comparison comparison = Comparison::AtLeast;
        std::unique_ptr<sql::WatchedLimit> limit;
    };
    using LinkedUse = sql::ViewShape::LinkedUse;
    struct Linked {
        LinkedRows rows;
        LinkedUse use = LinkedUse::Count;
        LinkedRows::FieldOf sum;
        const KeyDef* lastBy = nullptr;
        Comparison comparison = Comparison::AtLeast;
        std::int64_t count = 0;
        std::vector<sql::WatchedLimit> limits;
    };
    using Column = sql::ViewShape::Column; // a linked column counts, sums or shows m_linked[linked]
    using PageKind = sql::PageKind;
    // A page statement and what its parameters take.
    struct PageStatement {
        std::unique_ptr<Statement> statement;
        std::vector<sql::Parameter> parameters;
    };
    struct Statements;

    Result<void> readPage(PageKind kind, const Position* from, std::size_t components, std::size_t rows,
                          std::size_t offset = 0);
    Result<void> prepare();
    // Prepares the statement `text()` builds into `slot`, unless it holds one already.
    template <typename Text> Result<void> prepareOnce(PageStatement& slot, Text text);
    FieldType columnType(const Column& column) const;
    // The watched value a parameter takes, if it takes one.
    sql::WatchedLimit* watched(const sql::Parameter& parameter);
    Result<int> bindLimits(Statement& statement, const std::vector<sql::Parameter>& parameters, bool page);
    // The kind of page's statement, prepared on first use; a locate's components are clamped to
    // the order's.
    Result<PageStatement*> pageStatement(PageKind kind, std::size_t& components);
    Result<void> bindKeyset(Statement& statement, const Position* from, int first);
    Result<void> bindLocate(Statement& statement, std::size_t components, int first);
    void invalidate();

    FileManager& m_primary;
    std::vector<Join> m_joins;
    std::vector<Column> m_columns;
    std::vector<Range> m_ranges;
    std::vector<Bound> m_bounds;
    std::vector<Linked> m_linked;
    const KeyDef* m_order = nullptr;
    bool m_opened = false;
    ViewPage m_page;
    std::unique_ptr<Statements> m_statements;
};

} // namespace platform::data
