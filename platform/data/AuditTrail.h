#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data {

class Connection;
class Database;

// Every insert, change and delete a FileManager makes is recorded, in the same transaction, as one
// row of the dictionary's audit table: when (UTC), which table and record, what was done, by whom,
// and the fields before and after as text. A write that fails or is refused, and a transaction that
// rolls back, leave no row, because the row is written inside the write's own transaction.

enum class AuditOperation : std::uint8_t {
    Insert,
    Change,
    Delete,
};

// As stored and shown: "alta", "cambio", "baja".
std::string_view auditOperationName(AuditOperation operation);

// One field of an entry: its value before and after, as the user reads it (texts as they are, dates
// dd.mm.yyyy, numbers with a decimal comma). An insert has no before, a delete no after; a change
// lists only the fields that changed.
struct AuditField {
    std::string name; // "NRO_POLIZA"
    std::string before;
    std::string after;
};

struct AuditEntry {
    std::int64_t id = 0;     // grows with every entry, so it orders them as they were written
    std::string at;          // "2026-12-25 09:30:00", UTC
    std::string table;       // "POL"
    std::int64_t record = 0; // the record's row id: it follows the record through changes of its key
    std::string key;         // the values of the table's first key, " / " between them
    std::string operation;   // auditOperationName
    std::string user;
    std::vector<AuditField> fields;
};

// Which entries to read or prune; an empty member does not limit. Dates are "yyyy-mm-dd" (or a
// longer "yyyy-mm-dd hh:mm:ss"), compared with the UTC time of the entry.
struct AuditFilter {
    std::string table = {};
    std::int64_t record = 0; // 0: every record
    std::string since = {};  // entries at or after
    std::string before = {}; // entries strictly before
    std::string user = {};
};

enum class AuditOrder : std::uint8_t {
    OldestFirst,
    NewestFirst,
};

// Creates the audit table and its indexes when missing (part of creating the schema).
Result<void> createAuditTable(Connection& connection, std::string_view table);

// The entries the filter keeps, handed to `each` one at a time (never all of them in memory), at
// most `limit` of them when limit is not 0. Returns how many were handed over.
Result<std::size_t> readAudit(Database& database, const AuditFilter& filter, AuditOrder order,
                              std::size_t limit, const std::function<void(const AuditEntry&)>& each);

// How many entries the filter keeps, and removing them (one transaction). Both refuse a database
// whose dictionary keeps no audit.
Result<std::int64_t> countAudit(Database& database, const AuditFilter& filter);
Result<std::int64_t> pruneAudit(Database& database, const AuditFilter& filter);

// Whether a date given on the command line is "yyyy-mm-dd" (the only form accepted).
bool validAuditDate(std::string_view date);

} // namespace platform::data
