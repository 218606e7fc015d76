/*
 * Turns the joins, columns, ranges, bounds and linked rows a caller adds into prepared statements,
 * and reads pages, counts and single rows through them. prepare() takes a connection and fixes the
 * description as a shape; each statement is then made on first use and kept. A page read binds its
 * limits, then the values its kind compares, then the row limit. Changing the description drops
 * the statements, whereas moving a limit does not, because its value is read from its address at
 * each bind. tryFetchPosition() turns a position into loaded record buffers.
 */
#include "platform/data/ViewManager.h"

#include "platform/core/FixedText.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FileManager.h"
#include "platform/data/PositionCodec.h"
#include "platform/data/RelationManager.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/StatementText.h"
#include "platform/data/ViewConditions.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace platform::data {

// What was built from one connection and one description of the view. It is replaced whole rather
// than amended, so a statement, its shape and the key layout of its positions cannot disagree.
// Functions that dereference m_statements count on prepare() having succeeded first.
struct ViewManager::Statements {
    // Declared first, so it outlives the statements made on it.
    std::shared_ptr<Connection> connection;
    // Points into the manager's own list of linked rows, so a change to that list has to be
    // followed by invalidate().
    sql::ViewShape shape;
    PageStatement first;
    PageStatement last;
    PageStatement after;
    PageStatement before;
    PageStatement at;
    PageStatement offset;
    // Slot 0 stays empty, since pageStatement() raises the number of components to at least 1.
    std::vector<PageStatement> locate; // by number of leading components
    PageStatement countBefore;
    PageStatement countAfter;
    std::unique_ptr<Statement> fetch;
    std::unique_ptr<Statement> keyValues;
    PageStatement count;
    // What the order is made of: the key's fields, then the row id unless the key is unique.
    std::vector<const FieldDef*> keyFields;
    std::vector<FieldType> keyTypes;
    bool orderHasRowId = true;
    // The order's place among the primary table's keys, by which a position made under another
    // order is told apart.
    unsigned char keyIndex = positions::noKey;
    std::string scratch;
};

// Until setOrder() says otherwise, the view follows the table's first key.
ViewManager::ViewManager(FileManager& primary) : m_primary(primary) {
    if (!primary.table().keys.empty())
        m_order = &primary.table().keys.front();
}

// Defined here because deleting the Statements needs the complete type, which is defined above.
ViewManager::~ViewManager() = default;

// Calls `text` only when the slot is empty, so later uses cost neither building nor preparing. A
// failed prepare leaves the slot empty and the next call tries again. The parameters are kept
// beside the statement because the binders work out parameter numbers from their order and count.
template <typename Text> Result<void> ViewManager::prepareOnce(PageStatement& slot, Text text) {
    if (slot.statement)
        return {};
    sql::StatementText built = text();
    auto prepared = m_statements->connection->prepare(built.text);
    if (!prepared)
        return prepared.error();
    slot.statement = std::move(prepared.value());
    slot.parameters = std::move(built.parameters);
    return {};
}

// Needs one child field per component of the joined key. The result counts from 1, as 0 stands for
// the primary table: the first join is table 1 and sits in m_joins[0].
std::size_t ViewManager::addJoin(FileManager& joined, const KeyDef& joinedKey,
                                 std::vector<std::size_t> childFields) {
    assert(joinedKey.components.size() == childFields.size());
    m_joins.push_back({&joined, &joinedKey, std::move(childFields)});
    invalidate();
    return m_joins.size();
}

// Returns the column's index in the numbering shared with counts, sums and last values: a field, a
// count and another field added in turn get 0, 1 and 2.
std::size_t ViewManager::addField(std::size_t table, std::size_t field) {
    assert(table <= m_joins.size());
    m_columns.push_back({table, field});
    invalidate();
    return m_columns.size() - 1;
}

// Keys are told apart by address, and prepare() gets the key's index by subtracting the start of
// the primary table's key list, so `key` has to be an element of that list, not a copy.
void ViewManager::setOrder(const KeyDef& key) {
    if (m_order == &key)
        return;
    m_order = &key;
    invalidate();
}

// The limit refers to the caller's memory, which is read again at each bind and so has to outlive
// the range.
void ViewManager::addRange(std::size_t field, FieldRef limit) {
    const TableDef& table = m_primary.table();
    m_ranges.push_back({field,
                        std::make_unique<sql::WatchedLimit>(
                            sql::WatchedLimit{limit, sql::fieldName(table, table.field(field)), {}}),
                        {},
                        nullptr});
    invalidate();
}

void ViewManager::addBound(std::size_t table, std::size_t field, Comparison comparison, FieldRef limit) {
    assert(table <= m_joins.size());
    // Table n is m_joins[n - 1], so a join has to be added before a bound on it.
    const TableDef& def = table == 0 ? m_primary.table() : m_joins[table - 1].file->table();
    m_bounds.push_back({table, field, comparison,
                        std::make_unique<sql::WatchedLimit>(
                            sql::WatchedLimit{limit, sql::fieldName(def, def.field(field)), {}})});
    invalidate();
}

std::size_t ViewManager::addCount(LinkedRows rows) {
    // Taken before `rows` is moved into the list, since linkedLimits() reads its bounds.
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Count, {}, nullptr, {}, 0, std::move(limits)});
    // The two zeros carry no meaning: once `linked` is set, columnType() looks at m_linked alone.
    m_columns.push_back({0, 0, m_linked.size() - 1});
    invalidate();
    return m_columns.size() - 1;
}

std::size_t ViewManager::addSum(LinkedRows rows, LinkedRows::FieldOf field) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Sum, field, nullptr, {}, 0, std::move(limits)});
    m_columns.push_back({0, 0, m_linked.size() - 1});
    invalidate();
    return m_columns.size() - 1;
}

// The order is kept by address, so the key has to live as long as the view uses it.
std::size_t ViewManager::addLast(LinkedRows rows, LinkedRows::FieldOf field, const KeyDef& order) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Last, field, &order, {}, 0, std::move(limits)});
    m_columns.push_back({0, 0, m_linked.size() - 1});
    invalidate();
    return m_columns.size() - 1;
}

// Adds to m_linked but not to m_columns, so the column numbers already handed out still hold.
void ViewManager::addFilter(LinkedRows rows, Comparison comparison, std::int64_t count) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back(
        {std::move(rows), LinkedUse::Filter, {}, nullptr, comparison, count, std::move(limits)});
    invalidate();
}

// Finds the first link whose own side is `field` and compares that field with the related record's
// value, read in place from its buffer. `field` is looked up in the links of `own` but measured in
// the primary table, so `own` has to belong to the view's primary file.
void ViewManager::addRange(std::size_t field, const RelationManager& own, const RelationManager& related) {
    const RelationDef* relation = own.relationWith(related);
    assert(relation);
    // Tables are compared by address; where a table is related to itself, the own side is taken as
    // the child.
    bool const ownIsChild = relation->child == &own.file().table();
    const TableDef& relatedTable = related.file().table();
    for (auto const& [parentField, childField] : relation->links) {
        std::size_t const ownField = ownIsChild ? childField : parentField;
        std::size_t const relatedField = ownIsChild ? parentField : childField;
        if (ownField != field)
            continue;
        const FieldDef& linking = relatedTable.field(relatedField);
        FieldRef const source = linking.in(related.file().record());
        const FieldDef& kept = m_primary.table().field(field);
        if (linking.type != FieldType::Text || linking.size <= kept.size) {
            addRange(field, source);
            return;
        }
        // The children keep the related text cut to their own width, so the range compares with
        // the text cut the same way.
        auto cut = std::make_unique<char[]>(kept.size);
        // The size includes the terminator: a kept text(4) field takes 5 bytes, so from a wider
        // "ABCDEFG" follow() keeps "ABCD". The heap buffer keeps its address when `cut` moves into
        // the range below, so this reference stays valid.
        addRange(field, FieldRef{FieldType::Text, cut.get(), kept.size});
        m_ranges.back().wider = source;
        m_ranges.back().cut = std::move(cut);
        return;
    }
    assert(false && "the range field is not a linking field of the relation");
}

// Removes the equality ranges alone; bounds and conditions on linked rows stay in force.
void ViewManager::clearRanges() {
    m_ranges.clear();
    invalidate();
}

// Copies the wider text into the cut buffer on each call, so the limit has to be reached through
// here to be current. A range without a cut buffer refers to its source directly.
const sql::WatchedLimit& ViewManager::Range::follow() const {
    if (cut) {
        std::string_view const text = fieldText({static_cast<const char*>(wider.address), wider.size});
        copyToField(std::span<char>(cut.get(), limit->value.size), text.substr(0, limit->value.size - 1));
    }
    return *limit;
}

// Compares with what a page read bound last, as other reads remember nothing. Cut ranges are
// refreshed first, so an edit past the kept width goes unnoticed: with four characters kept,
// "ABCDEFG" becoming "ABCDXYZ" is no change. A limit added since then has nothing remembered and
// counts as changed.
bool ViewManager::rangeChanged() const {
    auto changed = [](const sql::WatchedLimit& limit) { return limit.changed(); };
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [&](const Range& range) { return changed(range.follow()); }) ||
           std::any_of(m_bounds.begin(), m_bounds.end(),
                       [&](const Bound& bound) { return changed(*bound.limit); }) ||
           std::any_of(m_linked.begin(), m_linked.end(), [&](const Linked& linked) {
               return std::any_of(linked.limits.begin(), linked.limits.end(), changed);
           });
}

Level ViewManager::open() {
    m_opened = true;
    return Level::Benign;
}

// Drops the statements and empties the page but keeps the description, so a later read can rebuild
// from it.
Level ViewManager::close() {
    invalidate();
    m_page.m_rows = 0;
    m_page.m_more = false;
    m_opened = false;
    return Level::Benign;
}

// The next prepare() rebuilds, so several changes in a row cost one rebuild. The page's rows and
// the remembered limits are left alone.
void ViewManager::invalidate() {
    m_statements.reset();
}

Result<void> ViewManager::firstPage(std::size_t rows) {
    return readPage(PageKind::First, nullptr, 0, rows);
}

Result<void> ViewManager::lastPage(std::size_t rows) {
    return readPage(PageKind::Last, nullptr, 0, rows);
}

Result<void> ViewManager::pageAfter(const Position& position, std::size_t rows) {
    return readPage(PageKind::After, &position, 0, rows);
}

Result<void> ViewManager::pageBefore(const Position& position, std::size_t rows) {
    return readPage(PageKind::Before, &position, 0, rows);
}

// The position made here is given the row id only; bindKeyset() can read the key values by that id
// when the position does not supply them.
Result<void> ViewManager::pageAt(std::int64_t rowId, std::size_t rows) {
    Position const position = positions::ofRow(rowId);
    return readPage(PageKind::At, &position, 0, rows);
}

Result<void> ViewManager::locate(std::size_t components, std::size_t rows) {
    return readPage(PageKind::Locate, nullptr, components, rows);
}

Result<void> ViewManager::pageFrom(std::size_t offset, std::size_t rows) {
    return readPage(PageKind::Offset, nullptr, 0, rows, offset);
}

// The result goes no higher than `most`: with 500 rows beyond the position and a `most` of 100 it
// is 100. The limits are bound without being remembered, so rangeChanged() still speaks of the
// page.
Result<std::size_t> ViewManager::countBeside(const Position& position, bool after, std::size_t most) {
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    Statements& s = *m_statements;
    PageStatement& counter = after ? s.countAfter : s.countBefore;
    if (auto ready = prepareOnce(
            counter, [&] { return sql::viewCountBeside(s.shape, after, s.connection->engine()); });
        !ready)
        return ready.error();
    Statement& statement = *counter.statement;
    auto limits = bindLimits(statement, counter.parameters, false);
    if (!limits)
        return limits.error();
    if (auto bound = bindKeyset(statement, &position, limits.value() + 1); !bound)
        return bound.error();
    // The limit is the last parameter, so its number is the size of the list.
    statement.bindInteger(static_cast<int>(counter.parameters.size()), static_cast<std::int64_t>(most));
    auto row = statement.step();
    std::int64_t const rows = row && row.value() ? statement.integer(0) : 0;
    // Comes after the value is read, as the reset ends the row, and before the error check, so the
    // statement is reset on both paths.
    statement.reset();
    if (!row)
        return row.error();
    return static_cast<std::size_t>(std::max<std::int64_t>(rows, 0));
}

// Has to succeed before m_statements is used. Existing statements are kept while their connection
// is usable; otherwise they are rebuilt on one asked of the database. The new object is stored at
// the end, so failing to get a connection leaves m_statements empty.
Result<void> ViewManager::prepare() {
    const TableDef& table = m_primary.table();
    if (m_statements && !m_statements->connection->usable())
        invalidate();
    if (m_statements)
        return {};
    auto connection = m_primary.database().connection();
    if (!connection)
        return connection.error();
    auto statements = std::make_unique<Statements>();
    statements->connection = std::move(connection.value());
    sql::ViewShape& shape = statements->shape;
    shape.table = &table;
    // The joins keep the order they were added in: their numbers in columns and bounds depend on
    // it, and so does the order in which tryFetchPosition() loads the joined files.
    for (const Join& join : m_joins)
        shape.joins.push_back({&join.file->table(), join.key, join.childFields});
    shape.columns = m_columns;
    for (const Range& range : m_ranges)
        shape.ranges.push_back(range.field);
    for (const Bound& bound : m_bounds)
        shape.bounds.push_back({bound.table, bound.field, bound.comparison});
    for (const Linked& linked : m_linked)
        shape.linked.push_back(
            {&linked.rows, linked.use, linked.sum, linked.lastBy, linked.comparison, linked.count});
    shape.order = m_order;
    statements->keyFields = shape.orderFields();
    statements->orderHasRowId = shape.orderHasRowId();
    if (m_order)
        statements->keyIndex = static_cast<unsigned char>(m_order - table.keys.data());
    for (const FieldDef* field : statements->keyFields)
        statements->keyTypes.push_back(field->type);
    m_page.m_types.clear();
    for (const Column& column : m_columns)
        m_page.m_types.push_back(columnType(column));
    m_statements = std::move(statements);
    return {};
}

// A sum is Real whatever the type of the field summed, and a count is Long, while a last value
// keeps the type of the field it shows.
FieldType ViewManager::columnType(const Column& column) const {
    if (column.linked != sql::ViewShape::noLinked) {
        const Linked& linked = m_linked[column.linked];
        if (linked.use == LinkedUse::Last) {
            const TableDef& side = linked.sum.side == LinkedRows::Side::Linked ? linked.rows.table->table()
                                                                               : linked.rows.through->table();
            return side.field(linked.sum.field).type;
        }
        return linked.use == LinkedUse::Count ? FieldType::Long : FieldType::Real;
    }
    const TableDef& table = column.table == 0 ? m_primary.table() : m_joins[column.table - 1].file->table();
    return table.field(column.field).type;
}

// Goes through prepare() for the shape and the engine, but only builds the text: no statement is
// prepared or run.
Result<sql::StatementText> ViewManager::pageStatementText(bool after) {
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    return sql::viewPage(m_statements->shape, after ? PageKind::After : PageKind::First, 0,
                         m_statements->connection->engine());
}

FieldRef ViewManager::limitOf(const sql::Parameter& parameter) {
    const sql::WatchedLimit* limit = watched(parameter);
    return limit ? limit->value : FieldRef{};
}

// Null for a parameter that is no limit, which bindLimits() takes as the end of the limits. A
// range is followed first so that its cut copy is current. A linked bound is found by its place,
// which relies on linkedLimits() keeping the bounds' order.
sql::WatchedLimit* ViewManager::watched(const sql::Parameter& parameter) {
    using Kind = sql::Parameter::Kind;
    switch (parameter.kind) {
    case Kind::Range:
        m_ranges[parameter.index].follow();
        return m_ranges[parameter.index].limit.get();
    case Kind::Bound:
        return m_bounds[parameter.index].limit.get();
    case Kind::LinkedBound:
        return &m_linked[parameter.index].limits[parameter.bound];
    default:
        return nullptr;
    }
}

// Binds the limits of the ranges, bounds and linked rows among `parameters`, which the statement
// builder puts before anything else; returns how many there were. A page remembers them, so that
// rangeChanged tells when they move past the rows it read.
Result<int> ViewManager::bindLimits(Statement& statement, const std::vector<sql::Parameter>& parameters,
                                    bool page) {
    Statements& s = *m_statements;
    int bound = 0;
    // For the parameters Range, Bound, KeyValue, RowId, Limit the loop stops at the third and
    // returns 2, so the caller goes on binding from 3.
    for (const sql::Parameter& parameter : parameters) {
        sql::WatchedLimit* limit = watched(parameter);
        if (!limit)
            break;
        if (auto done = codec::bind(statement, ++bound, limit->value, limit->name, s.scratch); !done)
            return done.error();
        if (page)
            limit->remember();
    }
    return bound;
}

// Uses the limits as they stand now, which may differ from those the page was read with.
Result<std::int64_t> ViewManager::count() {
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    Statements& s = *m_statements;
    if (auto ready = prepareOnce(s.count, [&] { return sql::viewCount(s.shape, s.connection->engine()); });
        !ready)
        return ready.error();
    Statement& statement = *s.count.statement;
    if (auto bound = bindLimits(statement, s.count.parameters, false); !bound)
        return bound.error();
    auto row = statement.step();
    if (!row)
        return row.error();
    std::int64_t const rows = row.value() ? statement.integer(0) : 0;
    statement.reset();
    return rows;
}

// `components` is a reference because a locate clamps it, and the caller has to bind as many
// values as the text was built for.
Result<ViewManager::PageStatement*> ViewManager::pageStatement(PageKind kind, std::size_t& components) {
    Statements& s = *m_statements;
    PageStatement* page = nullptr;
    switch (kind) {
    case PageKind::First:
        page = &s.first;
        break;
    case PageKind::Last:
        page = &s.last;
        break;
    case PageKind::After:
        page = &s.after;
        break;
    case PageKind::Before:
        page = &s.before;
        break;
    case PageKind::At:
        page = &s.at;
        break;
    case PageKind::Offset:
        page = &s.offset;
        break;
    case PageKind::Locate:
        // With an order of three fields, 0 becomes 1 and 5 becomes 3.
        components = std::clamp<std::size_t>(components, 1, std::max<std::size_t>(s.keyFields.size(), 1));
        // Grown before the slot's address is taken, since growing may move the slots.
        if (s.locate.size() <= components)
            s.locate.resize(components + 1);
        page = &s.locate[components];
        break;
    }
    if (auto ready = prepareOnce(
            *page, [&] { return sql::viewPage(s.shape, kind, components, s.connection->engine()); });
        !ready)
        return ready.error();
    return page;
}

// Binds the keyset values of a page after, before or at the row at `from`, from parameter `first`
// on: the order's key values, then the row id when the order ends with it.
Result<void> ViewManager::bindKeyset(Statement& statement, const Position* from, int first) {
    Statements& s = *m_statements;
    // A null position and one without a row id end in the same error.
    auto const id = from ? positions::rowId(*from) : std::nullopt;
    if (!id)
        return makeError(ErrorCategory::InvalidValue, "La posición de la fila no es válida.");
    if (!positions::bindKey(*from, statement, first, s.keyIndex, s.keyTypes)) {
        // The position was made under another order (or its values did not fit): read the row's
        // key values again by its id.
        if (!s.keyValues) {
            auto prepared = s.connection->prepare(sql::orderValues(s.shape, s.connection->engine()).text);
            if (!prepared)
                return prepared.error();
            s.keyValues = std::move(prepared.value());
        }
        s.keyValues->bindInteger(1, *id);
        auto row = s.keyValues->step();
        if (!row)
            return row.error();
        if (!row.value())
            return makeError(ErrorCategory::NotFound, "La fila ya no existe.");
        // Encoded under the present key index and types, so a second refusal below is put down to
        // values that do not fit.
        Position current;
        positions::encode(current, *s.keyValues, 0, s.keyIndex, s.keyTypes);
        s.keyValues->reset();
        if (!positions::bindKey(current, statement, first, s.keyIndex, s.keyTypes))
            return makeError(ErrorCategory::InvalidValue, "Los valores de la clave no caben en la posición.");
    }
    // For an order of two fields bound from parameter 2, the key values take 2 and 3 and the row
    // id takes 4.
    if (s.orderHasRowId)
        statement.bindInteger(first + static_cast<int>(s.keyFields.size()), *id);
    return {};
}

// Binds the values a locate seeks, from parameter `first` on: the primary buffer's values of the
// order's first `components` components, a range's limit standing in for its field.
Result<void> ViewManager::bindLocate(Statement& statement, std::size_t components, int first) {
    Statements& s = *m_statements;
    const TableDef& table = m_primary.table();
    std::size_t const fields = std::min(components, s.keyFields.size());
    for (std::size_t i = 0; i < fields; ++i) {
        const FieldDef& field = *s.keyFields[i];
        FieldRef value = field.in(m_primary.record());
        // With an order by A then B and a range on A, locating two components takes A from the
        // range's limit and B from the record buffer. Fields are matched by address, and of
        // several ranges on one field the last wins.
        for (const Range& range : m_ranges) {
            if (&table.field(range.field) == &field)
                value = range.follow().value;
        }
        if (auto bound = codec::bind(statement, first + static_cast<int>(i), value,
                                     sql::fieldName(table, field), s.scratch);
            !bound)
            return bound;
    }
    return {};
}

// With one range and a non-unique order of two fields, a page after a row has five parameters: the
// range's limit at 1, the key values at 2 and 3, the row id at 4 and the row limit at 5. First,
// last and offset pages have nothing between the limits and the row limit.
Result<void> ViewManager::readPage(PageKind kind, const Position* from, std::size_t components,
                                   std::size_t rows, std::size_t offset) {
    if (auto prepared = prepare(); !prepared)
        return prepared;
    auto page = pageStatement(kind, components);
    if (!page)
        return page.error();
    Statement& statement = *page.value()->statement;
    const std::vector<sql::Parameter>& parameters = page.value()->parameters;

    // The limits come first, then what the kind of page compares, then the row limit.
    auto limits = bindLimits(statement, parameters, true);
    if (!limits)
        return limits.error();
    Result<void> bound;
    if (kind == PageKind::After || kind == PageKind::Before || kind == PageKind::At)
        bound = bindKeyset(statement, from, limits.value() + 1);
    else if (kind == PageKind::Locate)
        bound = bindLocate(statement, components, limits.value() + 1);
    if (!bound)
        return bound;
    // The row limit is the last parameter, or the one before the offset.
    int const limit = static_cast<int>(parameters.size()) - (kind == PageKind::Offset ? 1 : 0);
    // Asks for one row more than the page holds, 21 for a page of 20, so that a further row shows
    // without a second query.
    statement.bindInteger(limit, static_cast<std::int64_t>(rows) + 1);
    if (kind == PageKind::Offset)
        statement.bindInteger(limit + 1, static_cast<std::int64_t>(offset));

    // These two kinds are read from the far end, so the page has to be told that its rows arrive
    // in reverse.
    bool const backward = kind == PageKind::Last || kind == PageKind::Before;
    return m_page.read(statement, rows, m_statements->keyIndex, m_statements->keyTypes, backward);
}

// An error is reported through the primary file, while a row that is gone gives Notify with no
// report.
Level ViewManager::fetchPosition(const Position& position) {
    auto found = tryFetchPosition(position);
    if (!found)
        return m_primary.report(found.error());
    return found.value() ? Level::Benign : Level::Notify;
}

// `row` has to lie within the page now held. The record is read afresh from the database by the
// row's position, not copied from the page.
Level ViewManager::loadRow(std::size_t row) {
    assert(row < m_page.size());
    return fetchPosition(m_page.position(row));
}

// The row id alone picks the row: the position's key values are not used and no limits are bound.
// False means that the position has no row id or that no row was found, and the record buffers are
// then untouched.
Result<bool> ViewManager::tryFetchPosition(const Position& position) {
    auto const id = positions::rowId(position);
    if (!id)
        return false;
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    Statements& s = *m_statements;
    Connection& db = *s.connection;
    if (!s.fetch) {
        auto prepared = db.prepare(sql::viewRow(s.shape, db.engine()).text);
        if (!prepared)
            return prepared.error();
        s.fetch = std::move(prepared.value());
    }
    Statement& statement = *s.fetch;
    statement.bindInteger(1, *id);
    auto row = statement.step();
    if (!row)
        return row.error();
    if (!row.value())
        return false;

    int column = 0;
    // Loads one file's stretch of the row and moves `column` to the next. A table of 5 fields
    // starting at column 0 has its row id at 5 and its version at 6, and the next table starts at
    // 7.
    auto load = [&statement, &column](FileManager& file) -> Result<void> {
        const TableDef& def = file.table();
        int const idColumn = column + static_cast<int>(def.fields.size());
        // An outer join that finds no match gives nulls throughout, row id included, so a null id
        // tells that there is no joined row to read.
        if (statement.isNull(idColumn)) {
            (void)file.primeRecord();
        } else {
            for (const FieldDef& field : def.fields) {
                if (auto read =
                        codec::read(statement, column, field.in(file.record()), sql::fieldName(def, field));
                    !read)
                    return read;
                ++column;
            }
            // Set once every field has been read, so a failed read does not give the file the new
            // row's identity.
            file.setIdentity({statement.integer(idColumn), statement.integer(idColumn + 1)});
        }
        // Counted from the id column because the branch for a missing row does not advance
        // `column` field by field.
        column = idColumn + 2;
        return {};
    };
    // The primary comes first and the joins follow in the shape's order; a different order would
    // read one table's columns into another's record.
    Result<void> loaded = load(m_primary);
    for (std::size_t j = 0; loaded && j < m_joins.size(); ++j)
        loaded = load(*m_joins[j].file);
    statement.reset();
    if (!loaded)
        return loaded.error();
    return true;
}

} // namespace platform::data
