#include "platform/data/ViewConditions.h"

#include "platform/data/FileManager.h"
#include "platform/data/Sql.h"

#include <cassert>
#include <cstring>

namespace platform::data::sql {

bool WatchedLimit::changed() const {
    return seen.size() != value.size || std::memcmp(seen.data(), value.address, value.size) != 0;
}

void WatchedLimit::remember() {
    auto const* bytes = static_cast<const unsigned char*>(value.address);
    seen.assign(bytes, bytes + value.size);
}

std::string Parameters::add(WatchedLimit& limit) {
    m_limits.push_back(&limit);
    return m_db.placeholder(++m_count);
}

std::string comparison(std::string_view column, Comparison comparison, std::string_view placeholder) {
    return std::string(column) + (comparison == Comparison::AtLeast ? " >= " : " <= ") +
           std::string(placeholder);
}

namespace {

// The linked table is "l", the table it reaches through is "r": names no view statement uses.
constexpr std::string_view linkedAlias = "l";
constexpr std::string_view throughAlias = "r";

const TableDef& sideTable(const LinkedRows& rows, LinkedRows::Side side) {
    return side == LinkedRows::Side::Linked ? rows.table->table() : rows.through->table();
}

std::string sideColumn(const LinkedRows& rows, LinkedRows::FieldOf field) {
    bool const linked = field.side == LinkedRows::Side::Linked;
    return column(linked ? linkedAlias : throughAlias, sideTable(rows, field.side).field(field.field).name);
}

} // namespace

std::vector<WatchedLimit> linkedLimits(const LinkedRows& rows) {
    std::vector<WatchedLimit> limits;
    for (const LinkedRows::Bound& bound : rows.bounds) {
        const TableDef& table = sideTable(rows, bound.field.side);
        limits.push_back({bound.limit, fieldName(table, table.field(bound.field.field)), {}});
    }
    return limits;
}

std::string linkedRowsFrom(const LinkedRows& rows, const TableDef& viewTable, std::string_view view,
                           std::vector<WatchedLimit>& limits, Parameters& parameters) {
    assert(rows.table && limits.size() == rows.bounds.size());
    const TableDef& linked = rows.table->table();
    std::string text = " FROM " + quote(linked.prefix) + " " + std::string(linkedAlias);
    if (rows.through) {
        assert(rows.throughKey && rows.throughKey->components.size() == rows.throughFields.size());
        const TableDef& through = rows.through->table();
        text += " JOIN " + quote(through.prefix) + " " + std::string(throughAlias) + " ON ";
        for (std::size_t i = 0; i < rows.throughFields.size(); ++i) {
            text += (i ? " AND " : "") +
                    column(throughAlias, through.field(rows.throughKey->components[i]).name) + " = " +
                    column(linkedAlias, linked.field(rows.throughFields[i]).name);
        }
    }
    std::string where;
    auto condition = [&where](std::string part) { where += (where.empty() ? " WHERE " : " AND ") + part; };
    for (const LinkedRows::Link& link : rows.links)
        condition(sideColumn(rows, link.field) + " = " + column(view, viewTable.field(link.viewField).name));
    for (std::size_t i = 0; i < rows.bounds.size(); ++i) {
        const LinkedRows::Bound& bound = rows.bounds[i];
        condition(
            sql::comparison(sideColumn(rows, bound.field), bound.comparison, parameters.add(limits[i])));
    }
    if (rows.otherThanOwnRow)
        condition(column(linkedAlias, rowIdColumn) + " <> " + column(view, rowIdColumn));
    return text + where;
}

} // namespace platform::data::sql
