#pragma once

#include "platform/core/Result.h"
#include "platform/data/AuditTrail.h"
#include "platform/data/TableDef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::data {

class Connection;
class Statement;

// Writes the audit entries of one table's FileManager on its connection, inside the transaction of
// the write they record. The statement is prepared once and reused.
class AuditWriter {
public:
    static Result<std::unique_ptr<AuditWriter>> prepare(Connection& connection, std::string_view auditTable,
                                                        const TableDef& table);
    ~AuditWriter();
    AuditWriter(const AuditWriter&) = delete;
    AuditWriter& operator=(const AuditWriter&) = delete;

    // Records a write of the row `record`: `before` is the stored record it replaced or removed
    // (null for an insert), `after` the record written (null for a delete). A change that changed
    // no field records nothing.
    Result<void> write(AuditOperation operation, std::int64_t record, const void* before, const void* after,
                       std::string_view user);

private:
    AuditWriter(const TableDef& table, std::unique_ptr<Statement> insert);

    const TableDef& m_table;
    std::unique_ptr<Statement> m_insert;
};

// A field's value as the audit shows it: texts in UTF-8, dates dd.mm.yyyy (empty for no date),
// numbers with a decimal comma and no grouping.
std::string auditText(const FieldDef& field, const void* record);

} // namespace platform::data
