#pragma once

#include "platform/core/Result.h"
#include "platform/data/TableDef.h"

#include <memory>

namespace platform::data {

class Connection;

// Data computed from the rows of some tables and kept beside them (running totals, say) so that
// reading it costs a seek rather than a pass over those tables. The data layer keeps it right: every
// FileManager write to a table it is computed from tells it what the row was and what it is now,
// inside the write's own transaction, so what it changes commits or rolls back with the write; and
// whenever the schema is created or migrated it is computed afresh, which also covers rows that
// were loaded without a FileManager.
class DerivedData {
public:
    // Follows the writes of one FileManager, with statements prepared on its connection.
    class Writer {
    public:
        virtual ~Writer() = default;
        // `before` is the stored record as it was (null for an insert), `after` as it is now (null
        // for a delete), both laid out as the table's record buffer.
        virtual Result<void> written(const void* before, const void* after) = 0;
    };

    virtual ~DerivedData() = default;
    // A writer for writes to `table`, or null when this data does not depend on that table.
    virtual Result<std::unique_ptr<Writer>> writerFor(Connection& connection,
                                                      const TableDef& table) const = 0;
    // Computes the data afresh from the tables (its own tables exist by then, being in the
    // dictionary). Runs inside the schema's transaction.
    virtual Result<void> rebuild(Connection& connection) const = 0;
};

} // namespace platform::data
