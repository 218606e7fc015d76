/*
 * Writes the SQL text for reading and changing records and for paging, counting and locating the
 * rows of a view, together with the list of what to bind to each placeholder. Each function that
 * returns a StatementText starts an empty one and passes it to the helpers; a helper that needs a
 * value calls next, which appends one Parameter and returns its numbered placeholder. Text and
 * list therefore have to grow together: a piece built and then left out would leave a parameter
 * without a placeholder. Nothing here runs a statement or keeps state between calls.
 */
#include "platform/data/StatementText.h"

#include "platform/data/FileManager.h"
#include "platform/data/Sql.h"

#include <algorithm>

namespace platform::data::sql {

namespace {

using Kind = Parameter::Kind;

// Items joined by `separator`: item(i) for each i below `count`.
template <typename Item> std::string joined(std::size_t count, std::string_view separator, Item item) {
    // Calls item once for each index in rising order, so an item that calls next numbers its
    // placeholders in the order they are read. A count of zero gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += separator;
        text += item(i);
    }
    return text;
}

// Appends a parameter and returns its placeholder.
std::string next(StatementText& statement, Engine engine, Parameter parameter) {
    // Pushed first, so the size is the new number: the first parameter is ?1 or $1, and
    // placeholder n is described by parameters[n - 1].
    statement.parameters.push_back(parameter);
    return placeholder(engine, statement.parameters.size());
}

// Table 0 is the view's primary table and table n is joins[n - 1]: table 2 is "j2" and is defined
// by joins[1].
std::string alias(std::size_t table) {
    return table == 0 ? "t" : "j" + std::to_string(table);
}

// ` WHERE "row_id" = ?n AND "row_version" = ?m`, with the table's alias when it has one.
std::string identityCheck(StatementText& statement, Engine engine, std::string_view tableAlias) {
    // The row id and the version are added in two statements so that the row id gets the lower
    // number; the operands of a single + expression may be evaluated in either order.
    std::string text =
        " WHERE " + column(tableAlias, rowIdColumn) + " = " + next(statement, engine, {Kind::RowId});
    return text + " AND " + column(tableAlias, rowVersionColumn) + " = " +
           next(statement, engine, {Kind::Version});
}

// The order's columns, each followed by `direction`.
std::string orderBy(const std::vector<const FieldDef*>& fields, bool rowId, std::string_view tableAlias,
                    std::string_view direction) {
    // The direction brings its own leading space and goes on the row id too, so a descending order
    // is the exact reverse of the ascending one, ties included.
    std::string text = " ORDER BY " + joined(fields.size(), ", ", [&](std::size_t i) {
                           return column(tableAlias, fields[i]->name) + std::string(direction);
                       });
    if (rowId)
        text += std::string(fields.empty() ? "" : ", ") + column(tableAlias, rowIdColumn) +
                std::string(direction);
    return text;
}

// The fields in the key's order. The pointers lead into the table's definition and are good only
// as long as it is.
std::vector<const FieldDef*> keyFields(const TableDef& table, const KeyDef& key) {
    std::vector<const FieldDef*> fields;
    for (std::size_t component : key.components)
        fields.push_back(&table.field(component));
    return fields;
}

// `"a" = ?n AND "b" = ?m` over the first `count` of `fields`, each a key component's value.
std::string keyEquals(StatementText& statement, Engine engine, const std::vector<const FieldDef*>& fields,
                      std::size_t count) {
    // The parameter holds i, the component's place in the key, not the field's index in the table.
    return joined(count, " AND ", [&](std::size_t i) {
        return quote(fields[i]->name) + " = " + next(statement, engine, {Kind::KeyValue, i});
    });
}

// `INSERT INTO "T" ("a", "b") VALUES (?1, ?2)`, every field of the record.
std::string insertFields(StatementText& statement, const TableDef& table, Engine engine) {
    // The row id and the version are not listed, so the table itself has to supply them. Called on
    // an empty statement, field i gets placeholder i + 1.
    std::size_t const count = table.fields.size();
    std::string const columns =
        joined(count, ", ", [&](std::size_t i) { return quote(table.fields[i].name); });
    std::string const values = joined(count, ", ", [&](std::size_t i) {
        return next(statement, engine, {Kind::Field, i});
    });
    return "INSERT INTO " + quote(table.prefix) + " (" + columns + ") VALUES (" + values + ")";
}

// Whether a join compares the joined field with a primary field narrower than it: the primary keeps
// the joined text cut to its own width (a 16-character machine number kept as 12 in its links).
bool keepsCutText(const FieldDef& joined, const FieldDef& kept) {
    return joined.type == FieldType::Text && kept.type == FieldType::Text && joined.size > kept.size;
}

// The greatest character there is: every text that starts with a prefix orders before the prefix
// followed by it, so the two bound the texts that start with the prefix and the key index is read
// over that stretch alone.
std::string greatestCharacter(Engine engine) {
    return engine == Engine::Postgres ? "chr(1114111)" : "char(1114111)";
}

// The condition that joins `join` as `name`. On equal widths the key's fields equal the primary's.
// Where the primary keeps a joined text cut to its width, the joined row is the first in key order
// whose text cut the same way equals the primary's: one row at most, found through the key.
std::string joinCondition(const ViewShape& view, const ViewShape::Join& join, std::string_view name,
                          Engine engine) {
    const TableDef& table = *view.table;
    const TableDef& joinedTable = *join.table;
    auto joinedField = [&](std::size_t i) -> const FieldDef& {
        return joinedTable.field(join.key->components[i]);
    };
    auto keptField = [&](std::size_t i) -> const FieldDef& { return table.field(join.childFields[i]); };
    // The links may cover just the leading components of the key; the key needs at least as many
    // components as there are child fields.
    std::size_t const count = join.childFields.size();
    bool cut = false;
    for (std::size_t i = 0; i < count; ++i)
        cut = cut || keepsCutText(joinedField(i), keptField(i));
    // One cut component is enough to need the subquery below: several joined rows may share the
    // same cut text, and a plain join would repeat the view's row for each.
    if (!cut) {
        return joined(count, " AND ", [&](std::size_t i) {
            return column(name, joinedField(i).name) + " = " + column("t", keptField(i).name);
        });
    }
    // Inside the subquery "t" still means the view's row outside it, so the candidate rows need an
    // alias of their own.
    constexpr std::string_view candidate = "s";
    std::string const conditions = joined(count, " AND ", [&](std::size_t i) {
        std::string const own = column(candidate, joinedField(i).name);
        std::string const kept = column("t", keptField(i).name);
        if (!keepsCutText(joinedField(i), keptField(i)))
            return own + " = " + kept;
        // The two comparisons narrow the search and substr decides. With a kept size of 13 and a
        // kept text 'AB', the range takes in both 'AB' and 'ABC', but substr(own, 1, 12) of 'ABC'
        // is 'ABC', so only 'AB' joins.
        return own + " >= " + kept + " AND " + own + " < (" + kept + " || " + greatestCharacter(engine) +
               ") AND substr(" + own + ", 1, " + std::to_string(keptField(i).size - 1) + ") = " + kept;
    });
    // The key order, closed by the row id unless the key is unique, makes the pick the same each
    // time. With no candidate the subquery is null, so nothing joins.
    return column(name, rowIdColumn) + " = (SELECT " + column(candidate, rowIdColumn) + " FROM " +
           quote(joinedTable.prefix) + " " + std::string(candidate) + " WHERE " + conditions +
           orderBy(keyFields(joinedTable, *join.key), needsRowId(*join.key), candidate, "") + " LIMIT 1)";
}

// The primary table as "t" and each joined table as "j1", "j2", ... joined on its key.
std::string fromClause(const ViewShape& view, Engine engine) {
    std::string text = " FROM " + quote(view.table->prefix) + " t";
    for (std::size_t j = 0; j < view.joins.size(); ++j) {
        const ViewShape::Join& join = view.joins[j];
        std::string const name = alias(j + 1);
        // LEFT keeps a view row that matches nothing, with nulls in the joined columns. The join
        // conditions add no parameters, so this text can be built before or after the others
        // without changing their numbers.
        text += " LEFT JOIN " + quote(join.table->prefix) + " " + name + " ON " +
                joinCondition(view, join, name, engine);
    }
    return text;
}

// `(k1, k2, row_id) > (?, ?, ?)` over the first `compared` order columns (the row id counting as
// the last), or nothing when none is compared.
std::string keysetCondition(StatementText& statement, const ViewShape& view, Engine engine,
                            std::string_view comparison, std::size_t compared) {
    std::vector<const FieldDef*> const fields = view.orderFields();
    // With two order fields, compared = 1 gives (k1), 2 gives (k1, k2), and 3 adds the row id, but
    // only if the order has one: a unique key tells rows apart without it.
    std::size_t const count = std::min(compared, fields.size());
    bool const withRowId = compared > fields.size() && view.orderHasRowId();
    if (count == 0 && !withRowId)
        return {};
    std::string left = joined(count, ", ", [&](std::size_t i) { return column("t", fields[i]->name); });
    std::string right = joined(count, ", ", [&](std::size_t i) {
        return next(statement, engine, {Kind::KeyValue, i});
    });
    if (withRowId) {
        left += std::string(count ? ", " : "") + column("t", rowIdColumn);
        right += std::string(count ? ", " : "") + next(statement, engine, {Kind::RowId});
    }
    // Row values compare from left to right: (2, 5, 9) > (2, 5, 7) holds through the last pair
    // alone, which is how rows with equal keys are neither skipped nor read twice between pages.
    return "(" + left + ") " + std::string(comparison) + " (" + right + ")";
}

// `column >= ?n` or `column <= ?n`.
std::string compared(std::string_view column, Comparison comparison, std::string_view value) {
    return std::string(column) + (comparison == Comparison::AtLeast ? " >= " : " <= ") + std::string(value);
}

// In a subquery over linked rows the linked table is "l" and the table it reaches through is "r":
// names no view statement uses.
constexpr std::string_view linkedAlias = "l";
constexpr std::string_view throughAlias = "r";

// A side other than Linked goes through rows.through, so a field of that side may be used only
// when it is set.
const TableDef& sideTable(const LinkedRows& rows, LinkedRows::Side side) {
    return side == LinkedRows::Side::Linked ? rows.table->table() : rows.through->table();
}

std::string sideColumn(const LinkedRows& rows, LinkedRows::FieldOf field) {
    bool const linked = field.side == LinkedRows::Side::Linked;
    return column(linked ? linkedAlias : throughAlias, sideTable(rows, field.side).field(field.field).name);
}

// The FROM and WHERE of a subquery over linked rows `index` of the view, which belong to the view's
// row "t".
std::string linkedRowsFrom(StatementText& statement, const ViewShape& view, std::size_t index,
                           Engine engine) {
    const LinkedRows& rows = *view.linked[index].rows;
    const TableDef& linked = rows.table->table();
    std::string text = " FROM " + quote(linked.prefix) + " " + std::string(linkedAlias);
    // An inner join: a linked row that finds no through row is left out of the count, sum or
    // filter.
    if (rows.through) {
        const TableDef& through = rows.through->table();
        text += " JOIN " + quote(through.prefix) + " " + std::string(throughAlias) + " ON ";
        text += joined(rows.throughFields.size(), " AND ", [&](std::size_t i) {
            return column(throughAlias, through.field(rows.throughKey->components[i]).name) + " = " +
                   column(linkedAlias, linked.field(rows.throughFields[i]).name);
        });
    }
    std::vector<std::string> conditions;
    // These conditions name "t" of the enclosing statement, which ties the subquery to one view
    // row at a time.
    for (const LinkedRows::Link& link : rows.links)
        conditions.push_back(sideColumn(rows, link.field) + " = " +
                             column("t", view.table->field(link.viewField).name));
    for (std::size_t i = 0; i < rows.bounds.size(); ++i) {
        const LinkedRows::Bound& bound = rows.bounds[i];
        // Two indexes identify the value, the linked rows' and the bound's within them, as several
        // sets of linked rows may each have a bound 0.
        conditions.push_back(compared(sideColumn(rows, bound.field), bound.comparison,
                                      next(statement, engine, {Kind::LinkedBound, index, i})));
    }
    // Matters when the linked table is the view's own: a row whose fields satisfy its own links
    // would otherwise count among its linked rows.
    if (rows.otherThanOwnRow)
        conditions.push_back(column(linkedAlias, rowIdColumn) + " <> " + column("t", rowIdColumn));
    if (!conditions.empty())
        text += " WHERE " + joined(conditions.size(), " AND ", [&](std::size_t i) { return conditions[i]; });
    return text;
}

// What a column of the view shows: a field, or a count, sum or last value over linked rows.
std::string viewColumn(StatementText& statement, const ViewShape& view, const ViewShape::Column& shown,
                       Engine engine) {
    // A plain field adds no parameter; the subqueries below add one for each bound of their linked
    // rows.
    if (shown.linked == ViewShape::noLinked) {
        const TableDef& source = shown.table == 0 ? *view.table : *view.joins[shown.table - 1].table;
        return column(alias(shown.table), source.field(shown.field).name);
    }
    const ViewShape::Linked& linked = view.linked[shown.linked];
    std::string const from = linkedRowsFrom(statement, view, shown.linked, engine);
    if (linked.use == ViewShape::LinkedUse::Count)
        return "(SELECT COUNT(*)" + from + ")";
    if (linked.use == ViewShape::LinkedUse::Last) {
        // The last row by the linked table's key, read walking that key's index backward.
        const TableDef& table = linked.rows->table->table();
        std::string order = joined(linked.lastBy->components.size(), ", ", [&](std::size_t i) {
            return column(linkedAlias, table.field(linked.lastBy->components[i]).name) + " DESC";
        });
        // Among rows with equal key values the highest row id counts as the last.
        if (needsRowId(*linked.lastBy))
            order += ", " + column(linkedAlias, rowIdColumn) + " DESC";
        // With no linked row the subquery yields null, so COALESCE has to stand around it to give
        // 0.
        return "COALESCE((SELECT " + sideColumn(*linked.rows, linked.sum) + from + " ORDER BY " + order +
               " LIMIT 1), 0)";
    }
    // SUM over no rows is null, but an aggregate still returns one row, so here COALESCE can stand
    // inside the subquery.
    return "(SELECT COALESCE(SUM(" + sideColumn(*linked.rows, linked.sum) + "), 0)" + from + ")";
}

// The view's conditions: its ranges, its bounds and its filters over linked rows.
std::vector<std::string> viewConditions(StatementText& statement, const ViewShape& view, Engine engine) {
    const TableDef& table = *view.table;
    std::vector<std::string> conditions;
    // A range holds its field to a single value, so it is an equality.
    for (std::size_t i = 0; i < view.ranges.size(); ++i)
        conditions.push_back(column("t", table.field(view.ranges[i]).name) + " = " +
                             next(statement, engine, {Kind::Range, i}));
    for (std::size_t i = 0; i < view.bounds.size(); ++i) {
        const ViewShape::Bound& bound = view.bounds[i];
        const TableDef& source = bound.table == 0 ? table : *view.joins[bound.table - 1].table;
        // A bound on a joined table also drops view rows that joined nothing: their joined columns
        // are null, and a comparison with null is not true.
        conditions.push_back(compared(column(alias(bound.table), source.field(bound.field).name),
                                      bound.comparison, next(statement, engine, {Kind::Bound, i})));
    }
    for (std::size_t i = 0; i < view.linked.size(); ++i) {
        const ViewShape::Linked& linked = view.linked[i];
        // Skipped before linkedRowsFrom is called, since that call would append bounds for text
        // this WHERE does not use. Counts, sums and last values are built by viewColumn instead.
        if (linked.use != ViewShape::LinkedUse::Filter)
            continue;
        // The count is written into the text, not bound, because it decides the form: at most 3
        // gives (SELECT COUNT(*) ...) <= 3, while at most 0 gives NOT EXISTS. Another count
        // therefore needs another statement.
        std::string const from = linkedRowsFrom(statement, view, i, engine);
        // "Has none" and "has one at least" are (NOT) EXISTS, which stop at the first linked row.
        if (linked.comparison == Comparison::AtMost && linked.count == 0)
            conditions.push_back("NOT EXISTS (SELECT 1" + from + ")");
        else if (linked.comparison == Comparison::AtLeast && linked.count == 1)
            conditions.push_back("EXISTS (SELECT 1" + from + ")");
        else
            conditions.push_back(
                compared("(SELECT COUNT(*)" + from + ")", linked.comparison, std::to_string(linked.count)));
    }
    return conditions;
}

std::string whereClause(const std::vector<std::string>& conditions) {
    if (conditions.empty())
        return {};
    return " WHERE " + joined(conditions.size(), " AND ", [&](std::size_t i) { return conditions[i]; });
}

} // namespace

std::string placeholder(Engine engine, std::size_t n) {
    return (engine == Engine::Postgres ? "$" : "?") + std::to_string(n);
}

// In the result, column i is field i, the row id is at fields.size() and the version comes right
// after it.
std::string recordColumns(const TableDef& table, std::string_view alias) {
    std::string text;
    for (const FieldDef& field : table.fields)
        text += column(alias, field.name) + ", ";
    return text + column(alias, rowIdColumn) + ", " + column(alias, rowVersionColumn);
}

StatementText insertRecord(const TableDef& table, Engine engine) {
    StatementText statement;
    // The new row's id comes back as a result row, so no second query is needed to learn it.
    statement.text = insertFields(statement, table, engine) + " RETURNING " + quote(rowIdColumn);
    return statement;
}

// With three fields, parameters 1 to 3 are the fields, 4 is the row id and 5 the version the
// caller read. If the row has been changed or deleted since, nothing matches and no row comes
// back; otherwise the result is the new version.
StatementText updateRecord(const TableDef& table, Engine engine) {
    StatementText statement;
    std::string const version = quote(rowVersionColumn);
    std::string text = "UPDATE " + quote(table.prefix) + " SET ";
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        text += quote(table.fields[i].name) + " = " + next(statement, engine, {Kind::Field, i}) + ", ";
    // Each field leaves a comma behind it and the version closes the list. The WHERE tests the
    // stored version as it was before the increment.
    text += version + " = " + version + " + 1" + identityCheck(statement, engine, {});
    statement.text = text + " RETURNING " + version;
    return statement;
}

// A returned id tells that the row was deleted; no result row means that it is gone or has another
// version.
StatementText deleteRecord(const TableDef& table, Engine engine) {
    StatementText statement;
    statement.text = "DELETE FROM " + quote(table.prefix) + identityCheck(statement, engine, {}) +
                     " RETURNING " + quote(rowIdColumn);
    return statement;
}

// Looks by row id alone, so it still answers when the version has moved on. After an update or
// delete that matched nothing, it can tell a changed row from a deleted one.
StatementText rowVersion(const TableDef& table, Engine engine) {
    StatementText statement;
    statement.text = "SELECT " + quote(rowVersionColumn) + " FROM " + quote(table.prefix) + " WHERE " +
                     quote(rowIdColumn) + " = " + next(statement, engine, {Kind::RowId});
    return statement;
}

// Returns the record only while it still has the given version.
StatementText storedRecord(const TableDef& table, Engine engine) {
    StatementText statement;
    statement.text = "SELECT " + recordColumns(table, {}) + " FROM " + quote(table.prefix) +
                     identityCheck(statement, engine, {});
    return statement;
}

StatementText recordByKey(const TableDef& table, const KeyDef& key, Engine engine) {
    StatementText statement;
    std::vector<const FieldDef*> const fields = keyFields(table, key);
    std::string const equal = keyEquals(statement, engine, fields, fields.size());
    // A key that is not unique may match several rows; ordering by row id then picks the one with
    // the lowest id.
    statement.text = "SELECT " + recordColumns(table, {}) + " FROM " + quote(table.prefix) + " WHERE " +
                     equal + orderBy(fields, needsRowId(key), {}, "") + " LIMIT 1";
    return statement;
}

// For a key (a, b, c) and components = 1 this gives WHERE a = ?1 ORDER BY b, c, with the row id
// added unless the key is unique. Zero components read the whole table in key order, and a number
// beyond the key's size counts as the full key.
StatementText rowsByKey(const TableDef& table, const KeyDef& key, std::size_t components,
                        const std::vector<std::size_t>& columns, Engine engine) {
    StatementText statement;
    std::vector<const FieldDef*> fields = keyFields(table, key);
    std::size_t const equal = std::min(components, fields.size());
    std::string text = "SELECT " + joined(columns.size(), ", ",
                                          [&](std::size_t i) { return quote(table.field(columns[i]).name); });
    text += " FROM " + quote(table.prefix);
    if (equal > 0)
        text += " WHERE " + keyEquals(statement, engine, fields, equal);
    // The components held equal order nothing.
    fields.erase(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(equal));
    // With a unique key held equal in full there is nothing left to order by, and orderBy would
    // write ORDER BY with no column after it.
    if (!fields.empty() || needsRowId(key))
        text += orderBy(fields, needsRowId(key), {}, "");
    statement.text = std::move(text);
    return statement;
}

// The key's columns need a unique index, as ON CONFLICT takes no others. The update reads its
// values from excluded, the row that was to be inserted, so each field is bound just once.
StatementText upsertRecord(const TableDef& table, const KeyDef& key, Engine engine) {
    StatementText statement;
    std::string const name = quote(table.prefix);
    std::string const version = quote(rowVersionColumn);
    std::vector<const FieldDef*> const keyed = keyFields(table, key);
    std::string text = " ON CONFLICT (" +
                       joined(keyed.size(), ", ", [&](std::size_t i) { return quote(keyed[i]->name); }) +
                       ") DO UPDATE SET ";
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        // Key columns are already equal in both rows, since they caused the conflict.
        if (std::find(key.components.begin(), key.components.end(), i) != key.components.end())
            continue;
        std::string const field = quote(table.fields[i].name);
        text.append(field).append(" = excluded.").append(field).append(", ");
    }
    // The stored version carries the table's name because the bare name could also mean the one in
    // excluded. It ends the SET list, which stays valid even when every field belongs to the key.
    statement.text =
        insertFields(statement, table, engine) + text + version + " = " + name + "." + version + " + 1";
    return statement;
}

// Unlike deleteRecord this checks no version, and a key that is not unique may delete several
// rows; one id comes back for each.
StatementText deleteByKey(const TableDef& table, const KeyDef& key, Engine engine) {
    StatementText statement;
    std::vector<const FieldDef*> const fields = keyFields(table, key);
    statement.text = "DELETE FROM " + quote(table.prefix) + " WHERE " +
                     keyEquals(statement, engine, fields, fields.size()) + " RETURNING " + quote(rowIdColumn);
    return statement;
}

// Finds out whether a parent row has children or, with forChange, whether it has children that its
// new values would cut off. It reads the parent as stored, so it has to run before the parent is
// changed or deleted.
StatementText childrenOf(const RelationDef& relation, bool forChange, Engine engine) {
    StatementText statement;
    const TableDef& parent = *relation.parent;
    const TableDef& child = *relation.child;
    auto const& links = relation.links;
    std::string text = "SELECT 1 FROM " + quote(parent.prefix) + " p JOIN " + quote(child.prefix) + " c ON ";
    text += joined(links.size(), " AND ", [&](std::size_t i) {
        return column("c", child.field(links[i].second).name) + " = " +
               column("p", parent.field(links[i].first).name);
    });
    text += " WHERE " + column("p", rowIdColumn) + " = " + next(statement, engine, {Kind::RowId});
    if (forChange) {
        // NOT around the whole AND holds when at least one linked field differs. Stored (1, 7)
        // against new (1, 8) reports the children; against new (1, 7) it gives no row. The values
        // are bound from the parent's new record, by the parent's field index.
        text += " AND NOT (" +
                joined(links.size(), " AND ",
                       [&](std::size_t i) {
                           return column("p", parent.field(links[i].first).name) + " = " +
                                  next(statement, engine, {Kind::Field, links[i].first});
                       }) +
                ")";
    }
    statement.text = text + " LIMIT 1";
    return statement;
}

std::vector<const FieldDef*> ViewShape::orderFields() const {
    return order ? keyFields(*table, *order) : std::vector<const FieldDef*>{};
}

// Without an order the row id alone is the order, so two rows never tie.
bool ViewShape::orderHasRowId() const {
    return !order || needsRowId(*order);
}

// The result holds the shown columns, then the row id, then the order's fields. Those last ones
// are the values that a later After, Before or At page needs to start from a row.
StatementText viewPage(const ViewShape& view, PageKind kind, std::size_t components, Engine engine) {
    StatementText statement;
    std::vector<const FieldDef*> const fields = view.orderFields();
    std::string text = "SELECT ";
    for (const ViewShape::Column& shown : view.columns)
        text += viewColumn(statement, view, shown, engine) + ", ";
    text += column("t", rowIdColumn);
    for (const FieldDef* field : fields)
        text += ", " + column("t", field->name);
    text += fromClause(view, engine);
    std::vector<std::string> conditions = viewConditions(statement, view, engine);

    // One more than the fields asks for the row id as well; keysetCondition leaves it out when the
    // order is unique.
    std::size_t const whole = fields.size() + 1;
    std::string keyset;
    switch (kind) {
    case PageKind::First:
    case PageKind::Last:
    case PageKind::Offset:
        break;
    case PageKind::After:
        keyset = keysetCondition(statement, view, engine, ">", whole);
        break;
    case PageKind::Before:
        keyset = keysetCondition(statement, view, engine, "<", whole);
        break;
    case PageKind::At:
        keyset = keysetCondition(statement, view, engine, ">=", whole);
        break;
    case PageKind::Locate:
        // Capped at the fields, so the row id is never compared. On an order (a, b), one component
        // starts at the first row whose a is at least the value; zero components add no condition
        // and start at the first row.
        keyset = keysetCondition(statement, view, engine, ">=", std::min(components, fields.size()));
        break;
    }
    if (!keyset.empty())
        conditions.push_back(std::move(keyset));
    text += whereClause(conditions);
    // Last and Before read in reverse so that the limit keeps the rows nearest the end or the
    // given row. Before 50 with a limit of 3 gives 49, 48, 47, which the caller has to turn round
    // to show in order.
    bool const backward = kind == PageKind::Last || kind == PageKind::Before;
    text += orderBy(fields, view.orderHasRowId(), "t", backward ? " DESC" : "");
    // Bound last and not written into the text, so one statement serves pages of different sizes.
    text += " LIMIT " + next(statement, engine, {Kind::Limit});
    if (kind == PageKind::Offset)
        text += " OFFSET " + next(statement, engine, {Kind::Offset});
    statement.text = std::move(text);
    return statement;
}

// The columns are not built, so the bounds of their subqueries are absent and the numbers differ
// from viewPage's. Bind by this statement's own parameters.
StatementText viewCount(const ViewShape& view, Engine engine) {
    StatementText statement;
    std::vector<std::string> const conditions = viewConditions(statement, view, engine);
    statement.text = "SELECT COUNT(*)" + fromClause(view, engine) + whereClause(conditions);
    return statement;
}

// Counts the rows strictly after or before a given one, which is itself left out, and no further
// than the limit: 250 rows after it with a limit of 100 give 100.
StatementText viewCountBeside(const ViewShape& view, bool after, Engine engine) {
    StatementText statement;
    std::vector<const FieldDef*> const fields = view.orderFields();
    std::vector<std::string> conditions = viewConditions(statement, view, engine);
    conditions.push_back(keysetCondition(statement, view, engine, after ? ">" : "<", fields.size() + 1));
    // The rows counted are read in the order's direction from the row, so the limit stops the
    // index walk there.
    std::string const rows = "SELECT 1" + fromClause(view, engine) + whereClause(conditions) +
                             orderBy(fields, view.orderHasRowId(), "t", after ? "" : " DESC") + " LIMIT " +
                             next(statement, engine, {Kind::Limit});
    statement.text = "SELECT COUNT(*) FROM (" + rows + ") counted";
    return statement;
}

// Applies none of the view's conditions, so a row outside its ranges is read too. Columns come in
// blocks of fields, row id and version: with 5 primary fields, "j1" starts at column 7. A join
// that matches nothing gives a block of nulls.
StatementText viewRow(const ViewShape& view, Engine engine) {
    StatementText statement;
    std::string text = "SELECT " + recordColumns(*view.table, "t");
    for (std::size_t j = 0; j < view.joins.size(); ++j)
        text += ", " + recordColumns(*view.joins[j].table, alias(j + 1));
    statement.text = text + fromClause(view, engine) + " WHERE " + column("t", rowIdColumn) + " = " +
                     next(statement, engine, {Kind::RowId});
    return statement;
}

// Turns a row id into the position values that the keyset conditions compare, in the same sequence
// as the end of a viewPage row: the row id, then the order's fields. No row comes back once the
// row is deleted.
StatementText orderValues(const ViewShape& view, Engine engine) {
    StatementText statement;
    std::string text = "SELECT " + column("t", rowIdColumn);
    for (const FieldDef* field : view.orderFields())
        text += ", " + column("t", field->name);
    statement.text = text + " FROM " + quote(view.table->prefix) + " t WHERE " + column("t", rowIdColumn) +
                     " = " + next(statement, engine, {Kind::RowId});
    return statement;
}

} // namespace platform::data::sql
