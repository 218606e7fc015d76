/*
 * Detects a moved limit by comparing the bytes now at its address with a copy of those last
 * remembered, and lists the limits of linked rows ready to be watched.
 */
#include "platform/data/ViewConditions.h"

#include "platform/data/FileManager.h"
#include "platform/data/Sql.h"

#include <cstring>

namespace platform::data::sql {

bool WatchedLimit::changed() const {
    // Before the first remember() `seen` is empty, so a limit of nonzero size counts as changed.
    return seen.size() != value.size || std::memcmp(seen.data(), value.address, value.size) != 0;
}

void WatchedLimit::remember() {
    auto const* bytes = static_cast<const unsigned char*>(value.address);
    seen.assign(bytes, bytes + value.size);
}

namespace {

const TableDef& sideTable(const LinkedRows& rows, LinkedRows::Side side) {
    return side == LinkedRows::Side::Linked ? rows.table->table() : rows.through->table();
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

} // namespace platform::data::sql
