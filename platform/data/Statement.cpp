/*
 * Reads rows through a driver's virtual calls: readRows steps, lets readColumns fill one row of
 * values, and hands that row to the sink before the next one overwrites it.
 */
#include "platform/data/Statement.h"

namespace platform::data {

void Statement::readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const {
    for (ColumnKind const kind : kinds) {
        int const column = first++;
        ColumnValue& value = *values++;
        // Clearing first keeps the previous row's value from showing in the members this kind does
        // not set.
        value = {};
        if (isNull(column)) {
            value.null = true;
            continue;
        }
        switch (kind) {
        case ColumnKind::Integer:
            value.integer = integer(column);
            break;
        case ColumnKind::Real:
            value.real = real(column);
            break;
        case ColumnKind::Text:
            value.text = text(column);
            break;
        }
    }
}

Result<std::size_t> Statement::readRows(std::size_t most, std::span<const ColumnKind> kinds,
                                        ColumnValue* values, RowSink& sink) {
    std::size_t read = 0;
    // Stopping at `most` does not reset, so a later call goes on with the row after.
    while (read < most) {
        auto row = step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        readColumns(0, kinds, values);
        if (auto kept = sink.keep(); !kept) {
            reset();
            return kept.error();
        }
        ++read;
    }
    return read;
}

} // namespace platform::data
