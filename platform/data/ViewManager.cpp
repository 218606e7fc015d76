#include "platform/data/ViewManager.h"

#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FileManager.h"
#include "platform/data/PositionCodec.h"
#include "platform/data/RelationManager.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"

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
    m_ranges.push_back({field, limit, {}});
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
    return std::any_of(m_ranges.begin(), m_ranges.end(), [](const Range& range) {
        return range.seen.size() != range.limit.size ||
               std::memcmp(range.seen.data(), range.limit.address, range.limit.size) != 0;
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
    std::string where;  // the ranges
};

} // namespace

// Builds the text of one kind of page statement. Parameters: the ranges' limits first, then the
// keyset values, then the row limit.
static std::string pageStatement(const PageSql& parts, const Connection& db, std::size_t ranges,
                                 const std::vector<const FieldDef*>& keyFields, bool rowId, bool backward,
                                 std::string_view comparison, std::size_t compared) {
    std::string text = "SELECT " + parts.select + parts.from + parts.where;
    int parameter = static_cast<int>(ranges);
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
        m_page.m_types.push_back(column.table == 0
                                     ? table.field(column.field).type
                                     : m_joins[column.table - 1].file->table().field(column.field).type);
    m_statements = std::move(statements);
    return {};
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
        PageSql parts;
        for (const Column& column : m_columns) {
            const TableDef& source = column.table == 0 ? table : m_joins[column.table - 1].file->table();
            parts.select += sql::column(alias(column.table), source.field(column.field).name) + ", ";
        }
        parts.select += sql::column("t", sql::rowIdColumn);
        for (const FieldDef* field : s.keyFields)
            parts.select += ", " + sql::column("t", field->name);
        parts.from = fromClause();
        for (std::size_t i = 0; i < m_ranges.size(); ++i) {
            parts.where += std::string(i ? " AND " : " WHERE ") +
                           sql::column("t", table.field(m_ranges[i].field).name) + " = " +
                           db.placeholder(static_cast<int>(i) + 1);
        }
        std::string text;
        std::size_t const whole = s.keyFields.size() + 1;
        switch (kind) {
        case PageKind::First:
        case PageKind::Last:
            text = pageStatement(parts, db, m_ranges.size(), s.keyFields, s.orderHasRowId, backward, {}, 0);
            break;
        case PageKind::After:
            text = pageStatement(parts, db, m_ranges.size(), s.keyFields, s.orderHasRowId, false, ">", whole);
            break;
        case PageKind::Before:
            text = pageStatement(parts, db, m_ranges.size(), s.keyFields, s.orderHasRowId, true, "<", whole);
            break;
        case PageKind::At:
            text =
                pageStatement(parts, db, m_ranges.size(), s.keyFields, s.orderHasRowId, false, ">=", whole);
            break;
        case PageKind::Locate:
            text = pageStatement(parts, db, m_ranges.size(), s.keyFields, s.orderHasRowId, false,
                                 ">=", std::min(components, s.keyFields.size()));
            break;
        }
        auto prepared = db.prepare(text);
        if (!prepared)
            return prepared.error();
        *slot = std::move(prepared.value());
    }
    Statement& statement = **slot;

    int parameter = 0;
    for (Range& range : m_ranges) {
        if (auto bound = codec::bind(statement, ++parameter, range.limit,
                                     sql::fieldName(table, table.field(range.field)), s.scratch);
            !bound)
            return bound;
        auto const* bytes = static_cast<unsigned char const*>(range.limit.address);
        range.seen.assign(bytes, bytes + range.limit.size);
    }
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
                    value = range.limit;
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
