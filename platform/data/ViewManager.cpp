#include "platform/data/ViewManager.h"

#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FileManager.h"
#include "platform/data/PositionCodec.h"
#include "platform/data/RelationManager.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/ViewConditions.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace platform::data {

struct ViewManager::Statements {
    // Declared first, so it outlives the statements made on it.
    std::shared_ptr<Connection> connection;
    std::unique_ptr<Statement> first;
    std::unique_ptr<Statement> last;
    std::unique_ptr<Statement> after;
    std::unique_ptr<Statement> before;
    std::unique_ptr<Statement> at;
    std::vector<std::unique_ptr<Statement>> locate; // by number of leading components
    std::unique_ptr<Statement> fetch;
    std::unique_ptr<Statement> keyValues;
    std::unique_ptr<Statement> count;
    // The text every page shares, and the limits its placeholders stand for: those of the
    // projected counts and sums first, then the WHERE's (ranges, bounds, filters).
    std::string select;
    std::string where;
    std::vector<sql::WatchedLimit*> limits;
    std::size_t whereLimits = 0; // where the WHERE's limits start
    // What the order is made of: the key's fields, then the row id unless the key is unique.
    std::vector<const FieldDef*> keyFields;
    std::vector<FieldType> keyTypes;
    bool orderHasRowId = true;
    unsigned char keyIndex = positions::noKey;
    std::string scratch;
};

namespace {

std::string alias(std::size_t table) {
    return table == 0 ? "t" : "j" + std::to_string(table);
}

std::string allColumns(const TableDef& table, const std::string& name) {
    std::string text;
    for (const FieldDef& field : table.fields)
        text += sql::column(name, field.name) + ", ";
    return text + sql::column(name, sql::rowIdColumn) + ", " + sql::column(name, sql::rowVersionColumn);
}

} // namespace

ViewManager::ViewManager(FileManager& primary) : m_primary(primary) {
    if (!primary.table().keys.empty())
        m_order = &primary.table().keys.front();
}

ViewManager::~ViewManager() = default;

std::size_t ViewManager::addJoin(FileManager& joined, const KeyDef& joinedKey,
                                 std::vector<std::size_t> childFields) {
    assert(joinedKey.components.size() == childFields.size());
    m_joins.push_back({&joined, &joinedKey, std::move(childFields)});
    invalidate();
    return m_joins.size();
}

std::size_t ViewManager::addField(std::size_t table, std::size_t field) {
    assert(table <= m_joins.size());
    m_columns.push_back({table, field});
    invalidate();
    return m_columns.size() - 1;
}

void ViewManager::setOrder(const KeyDef& key) {
    if (m_order == &key)
        return;
    m_order = &key;
    invalidate();
}

void ViewManager::addRange(std::size_t field, FieldRef limit) {
    const TableDef& table = m_primary.table();
    m_ranges.push_back({field, std::make_unique<sql::WatchedLimit>(
                                   sql::WatchedLimit{limit, sql::fieldName(table, table.field(field)), {}})});
    invalidate();
}

void ViewManager::addBound(std::size_t table, std::size_t field, Comparison comparison, FieldRef limit) {
    assert(table <= m_joins.size());
    const TableDef& def = table == 0 ? m_primary.table() : m_joins[table - 1].file->table();
    m_bounds.push_back({table, field, comparison,
                        std::make_unique<sql::WatchedLimit>(
                            sql::WatchedLimit{limit, sql::fieldName(def, def.field(field)), {}})});
    invalidate();
}

std::size_t ViewManager::addCount(LinkedRows rows) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Count, {}, {}, 0, std::move(limits)});
    m_columns.push_back({0, 0, m_linked.size() - 1});
    invalidate();
    return m_columns.size() - 1;
}

std::size_t ViewManager::addSum(LinkedRows rows, LinkedRows::FieldOf field) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Sum, field, {}, 0, std::move(limits)});
    m_columns.push_back({0, 0, m_linked.size() - 1});
    invalidate();
    return m_columns.size() - 1;
}

void ViewManager::addFilter(LinkedRows rows, Comparison comparison, std::int64_t count) {
    std::vector<sql::WatchedLimit> limits = sql::linkedLimits(rows);
    m_linked.push_back({std::move(rows), LinkedUse::Filter, {}, comparison, count, std::move(limits)});
    invalidate();
}

void ViewManager::addRange(std::size_t field, const RelationManager& own, const RelationManager& related) {
    const RelationDef* relation = own.relationWith(related);
    assert(relation);
    bool const ownIsChild = relation->child == &own.file().table();
    const TableDef& relatedTable = related.file().table();
    for (auto const& [parentField, childField] : relation->links) {
        std::size_t const ownField = ownIsChild ? childField : parentField;
        std::size_t const relatedField = ownIsChild ? parentField : childField;
        if (ownField != field)
            continue;
        const FieldDef& linking = relatedTable.field(relatedField);
        auto* record = static_cast<unsigned char*>(related.file().record());
        addRange(field, FieldRef{linking.type, record + linking.offset, linking.size});
        return;
    }
    assert(false && "the range field is not a linking field of the relation");
}

void ViewManager::clearRanges() {
    m_ranges.clear();
    invalidate();
}

bool ViewManager::rangeChanged() const {
    auto changed = [](const sql::WatchedLimit& limit) { return limit.changed(); };
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [&](const Range& range) { return changed(*range.limit); }) ||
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

Level ViewManager::close() {
    invalidate();
    m_page.m_rows = 0;
    m_page.m_more = false;
    m_opened = false;
    return Level::Benign;
}

void ViewManager::invalidate() {
    m_statements.reset();
}

// The primary table as "t" and each joined table as "j1", "j2", ... joined on its key.
std::string ViewManager::fromClause() const {
    const TableDef& table = m_primary.table();
    std::string text = " FROM " + sql::quote(table.prefix) + " t";
    for (std::size_t j = 0; j < m_joins.size(); ++j) {
        const Join& join = m_joins[j];
        const TableDef& joined = join.file->table();
        std::string const name = alias(j + 1);
        text += " LEFT JOIN " + sql::quote(joined.prefix) + " " + name + " ON ";
        for (std::size_t i = 0; i < join.childFields.size(); ++i) {
            text += (i ? " AND " : "") + sql::column(name, joined.field(join.key->components[i]).name) +
                    " = " + sql::column("t", table.field(join.childFields[i]).name);
        }
    }
    return text;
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

Result<void> ViewManager::pageAt(std::int64_t rowId, std::size_t rows) {
    Position const position = positions::ofRow(rowId);
    return readPage(PageKind::At, &position, 0, rows);
}

Result<void> ViewManager::locate(std::size_t components, std::size_t rows) {
    return readPage(PageKind::Locate, nullptr, components, rows);
}

namespace {

struct PageSql {
    std::string select; // columns, the row id, the order's key values
    std::string from;   // the primary table and its joins
    std::string where;  // the ranges, bounds and filters
};

} // namespace

// Builds the text of one kind of page statement. Parameters: the `limits` of the counts, sums,
// ranges, bounds and filters first, then the keyset values, then the row limit.
static std::string pageStatement(const PageSql& parts, const Connection& db, std::size_t limits,
                                 const std::vector<const FieldDef*>& keyFields, bool rowId, bool backward,
                                 std::string_view comparison, std::size_t compared) {
    std::string text = "SELECT " + parts.select + parts.from + parts.where;
    int parameter = static_cast<int>(limits);
    std::size_t const fields = std::min(compared, keyFields.size());
    bool const withRowId = compared > keyFields.size() && rowId;
    if (!comparison.empty() && (fields > 0 || withRowId)) {
        std::string left;
        std::string right;
        for (std::size_t i = 0; i < fields; ++i) {
            left += (i ? ", " : "") + sql::column("t", keyFields[i]->name);
            right += (i ? ", " : "") + db.placeholder(++parameter);
        }
        if (withRowId) {
            left += std::string(fields ? ", " : "") + sql::column("t", sql::rowIdColumn);
            right += std::string(fields ? ", " : "") + db.placeholder(++parameter);
        }
        text += std::string(parts.where.empty() ? " WHERE " : " AND ") + "(" + left + ") " +
                std::string(comparison) + " (" + right + ")";
    }
    std::string_view const direction = backward ? " DESC" : "";
    text += " ORDER BY ";
    for (std::size_t i = 0; i < keyFields.size(); ++i)
        text += (i ? ", " : "") + sql::column("t", keyFields[i]->name) + std::string(direction);
    if (rowId)
        text += std::string(keyFields.empty() ? "" : ", ") + sql::column("t", sql::rowIdColumn) +
                std::string(direction);
    return text + " LIMIT " + db.placeholder(++parameter);
}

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
    if (m_order) {
        for (std::size_t component : m_order->components)
            statements->keyFields.push_back(&table.field(component));
        statements->orderHasRowId = sql::needsRowId(*m_order);
        statements->keyIndex = static_cast<unsigned char>(m_order - table.keys.data());
    }
    for (const FieldDef* field : statements->keyFields)
        statements->keyTypes.push_back(field->type);
    m_page.m_types.clear();
    for (const Column& column : m_columns)
        m_page.m_types.push_back(columnType(column));

    // The columns, then the conditions, numbering the placeholders in the order they appear.
    Statements& s = *statements;
    sql::Parameters parameters(*s.connection, 0);
    for (const Column& column : m_columns) {
        if (column.linked == noLinked) {
            const TableDef& source = column.table == 0 ? table : m_joins[column.table - 1].file->table();
            s.select += sql::column(alias(column.table), source.field(column.field).name) + ", ";
            continue;
        }
        Linked& linked = m_linked[column.linked];
        std::string const from = sql::linkedRowsFrom(linked.rows, table, "t", linked.limits, parameters);
        if (linked.use == LinkedUse::Count) {
            s.select += "(SELECT COUNT(*)" + from + "), ";
        } else {
            const TableDef& summed = linked.sum.side == LinkedRows::Side::Linked
                                         ? linked.rows.table->table()
                                         : linked.rows.through->table();
            std::string_view const name = linked.sum.side == LinkedRows::Side::Linked ? "l" : "r";
            s.select += "(SELECT COALESCE(SUM(" + sql::column(name, summed.field(linked.sum.field).name) +
                        "), 0)" + from + "), ";
        }
    }
    s.select += sql::column("t", sql::rowIdColumn);
    for (const FieldDef* field : s.keyFields)
        s.select += ", " + sql::column("t", field->name);
    s.whereLimits = static_cast<std::size_t>(parameters.count());
    auto condition = [&s](const std::string& part) {
        s.where += (s.where.empty() ? " WHERE " : " AND ") + part;
    };
    for (Range& range : m_ranges)
        condition(sql::column("t", table.field(range.field).name) + " = " + parameters.add(*range.limit));
    for (Bound& bound : m_bounds) {
        const TableDef& def = bound.table == 0 ? table : m_joins[bound.table - 1].file->table();
        condition(sql::comparison(sql::column(alias(bound.table), def.field(bound.field).name),
                                  bound.comparison, parameters.add(*bound.limit)));
    }
    for (Linked& linked : m_linked) {
        if (linked.use != LinkedUse::Filter)
            continue;
        std::string const from = sql::linkedRowsFrom(linked.rows, table, "t", linked.limits, parameters);
        // "Has none" and "has one at least" are (NOT) EXISTS, which stop at the first linked row.
        if (linked.comparison == Comparison::AtMost && linked.count == 0)
            condition("NOT EXISTS (SELECT 1" + from + ")");
        else if (linked.comparison == Comparison::AtLeast && linked.count == 1)
            condition("EXISTS (SELECT 1" + from + ")");
        else
            condition(sql::comparison("(SELECT COUNT(*)" + from + ")", linked.comparison,
                                      std::to_string(linked.count)));
    }
    s.limits = std::move(parameters.limits());
    m_statements = std::move(statements);
    return {};
}

FieldType ViewManager::columnType(const Column& column) const {
    if (column.linked != noLinked)
        return m_linked[column.linked].use == LinkedUse::Count ? FieldType::Long : FieldType::Real;
    const TableDef& table = column.table == 0 ? m_primary.table() : m_joins[column.table - 1].file->table();
    return table.field(column.field).type;
}

// Binds `count` of the statement's limits from limit `first` on, as parameters 1, 2, ...; a page
// remembers them, so that rangeChanged tells when they move past the rows it read.
Result<void> ViewManager::bindLimits(Statement& statement, std::size_t first, std::size_t count, bool page) {
    Statements& s = *m_statements;
    for (std::size_t i = 0; i < count; ++i) {
        sql::WatchedLimit& limit = *s.limits[first + i];
        if (auto bound = codec::bind(statement, static_cast<int>(i) + 1, limit.value, limit.name, s.scratch);
            !bound)
            return bound;
        if (page)
            limit.remember();
    }
    return {};
}

Result<std::int64_t> ViewManager::count() {
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    Statements& s = *m_statements;
    if (!s.count) {
        auto prepared = s.connection->prepare("SELECT COUNT(*)" + fromClause() + s.where);
        if (!prepared)
            return prepared.error();
        s.count = std::move(prepared.value());
    }
    Statement& statement = *s.count;
    if (auto bound = bindLimits(statement, s.whereLimits, s.limits.size() - s.whereLimits, false); !bound)
        return bound.error();
    auto row = statement.step();
    if (!row)
        return row.error();
    std::int64_t const rows = row.value() ? statement.integer(0) : 0;
    statement.reset();
    return rows;
}

Result<void> ViewManager::readPage(PageKind kind, const Position* from, std::size_t components,
                                   std::size_t rows) {
    const TableDef& table = m_primary.table();
    if (auto prepared = prepare(); !prepared)
        return prepared;
    Statements& s = *m_statements;
    Connection& db = *s.connection;

    std::unique_ptr<Statement>* slot = nullptr;
    switch (kind) {
    case PageKind::First:
        slot = &s.first;
        break;
    case PageKind::Last:
        slot = &s.last;
        break;
    case PageKind::After:
        slot = &s.after;
        break;
    case PageKind::Before:
        slot = &s.before;
        break;
    case PageKind::At:
        slot = &s.at;
        break;
    case PageKind::Locate:
        components = std::clamp<std::size_t>(components, 1, std::max<std::size_t>(s.keyFields.size(), 1));
        if (s.locate.size() <= components)
            s.locate.resize(components + 1);
        slot = &s.locate[components];
        break;
    }
    bool const backward = kind == PageKind::Last || kind == PageKind::Before;
    if (!*slot) {
        PageSql parts{s.select, fromClause(), s.where};
        std::string text;
        std::size_t const whole = s.keyFields.size() + 1;
        switch (kind) {
        case PageKind::First:
        case PageKind::Last:
            text = pageStatement(parts, db, s.limits.size(), s.keyFields, s.orderHasRowId, backward, {}, 0);
            break;
        case PageKind::After:
            text = pageStatement(parts, db, s.limits.size(), s.keyFields, s.orderHasRowId, false, ">", whole);
            break;
        case PageKind::Before:
            text = pageStatement(parts, db, s.limits.size(), s.keyFields, s.orderHasRowId, true, "<", whole);
            break;
        case PageKind::At:
            text =
                pageStatement(parts, db, s.limits.size(), s.keyFields, s.orderHasRowId, false, ">=", whole);
            break;
        case PageKind::Locate:
            text = pageStatement(parts, db, s.limits.size(), s.keyFields, s.orderHasRowId, false,
                                 ">=", std::min(components, s.keyFields.size()));
            break;
        }
        auto prepared = db.prepare(text);
        if (!prepared)
            return prepared.error();
        *slot = std::move(prepared.value());
    }
    Statement& statement = **slot;

    if (auto bound = bindLimits(statement, 0, s.limits.size(), true); !bound)
        return bound;
    int parameter = static_cast<int>(s.limits.size());
    if (kind == PageKind::After || kind == PageKind::Before || kind == PageKind::At) {
        auto const id = from ? positions::rowId(*from) : std::nullopt;
        if (!id)
            return makeError(ErrorCategory::InvalidValue, "La posición de la fila no es válida.");
        int const keyStart = parameter + 1;
        if (!positions::bindKey(*from, statement, keyStart, s.keyIndex, s.keyTypes)) {
            // The position was made under another order (or its values did not fit): read the
            // row's key values again by its id.
            if (!s.keyValues) {
                std::string text = "SELECT " + sql::column("t", sql::rowIdColumn);
                for (const FieldDef* field : s.keyFields)
                    text += ", " + sql::column("t", field->name);
                text += " FROM " + sql::quote(table.prefix) + " t WHERE " +
                        sql::column("t", sql::rowIdColumn) + " = " + db.placeholder(1);
                auto prepared = db.prepare(text);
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
            Position current;
            positions::encode(current, *s.keyValues, 0, s.keyIndex, s.keyTypes);
            s.keyValues->reset();
            if (!positions::bindKey(current, statement, keyStart, s.keyIndex, s.keyTypes))
                return makeError(ErrorCategory::InvalidValue,
                                 "Los valores de la clave no caben en la posición.");
        }
        parameter += static_cast<int>(s.keyFields.size());
        if (s.orderHasRowId)
            statement.bindInteger(++parameter, *id);
    } else if (kind == PageKind::Locate) {
        auto* record = static_cast<unsigned char*>(m_primary.record());
        std::size_t const fields = std::min(components, s.keyFields.size());
        for (std::size_t i = 0; i < fields; ++i) {
            const FieldDef& field = *s.keyFields[i];
            FieldRef value{field.type, record + field.offset, field.size};
            for (const Range& range : m_ranges) {
                if (&table.field(range.field) == &field)
                    value = range.limit->value;
            }
            if (auto bound =
                    codec::bind(statement, ++parameter, value, sql::fieldName(table, field), s.scratch);
                !bound)
                return bound;
        }
    }
    statement.bindInteger(++parameter, static_cast<std::int64_t>(rows) + 1);

    return m_page.read(statement, rows, s.keyIndex, s.keyTypes, backward);
}

Level ViewManager::fetchPosition(const Position& position) {
    auto found = tryFetchPosition(position);
    if (!found)
        return m_primary.report(found.error());
    return found.value() ? Level::Benign : Level::Notify;
}

Level ViewManager::loadRow(std::size_t row) {
    assert(row < m_page.size());
    return fetchPosition(m_page.position(row));
}

Result<bool> ViewManager::tryFetchPosition(const Position& position) {
    auto const id = positions::rowId(position);
    if (!id)
        return false;
    if (auto prepared = prepare(); !prepared)
        return prepared.error();
    Statements& s = *m_statements;
    Connection& db = *s.connection;
    const TableDef& table = m_primary.table();
    if (!s.fetch) {
        std::string text = "SELECT " + allColumns(table, "t");
        for (std::size_t j = 0; j < m_joins.size(); ++j)
            text += ", " + allColumns(m_joins[j].file->table(), alias(j + 1));
        text += fromClause();
        text += " WHERE " + sql::column("t", sql::rowIdColumn) + " = " + db.placeholder(1);
        auto prepared = db.prepare(text);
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
    auto load = [&statement, &column](FileManager& file) -> Result<void> {
        const TableDef& def = file.table();
        int const idColumn = column + static_cast<int>(def.fields.size());
        auto* record = static_cast<unsigned char*>(file.record());
        if (statement.isNull(idColumn)) {
            file.primeRecord();
        } else {
            for (const FieldDef& field : def.fields) {
                if (auto read =
                        codec::read(statement, column, {field.type, record + field.offset, field.size},
                                    sql::fieldName(def, field));
                    !read)
                    return read;
                ++column;
            }
            file.setIdentity({statement.integer(idColumn), statement.integer(idColumn + 1)});
        }
        column = idColumn + 2;
        return {};
    };
    Result<void> loaded = load(m_primary);
    for (std::size_t j = 0; loaded && j < m_joins.size(); ++j)
        loaded = load(*m_joins[j].file);
    statement.reset();
    if (!loaded)
        return loaded.error();
    return true;
}

} // namespace platform::data
