#pragma once

#include "platform/data/AuditTrail.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// How the audit table is laid out and how an entry's fields are kept in it: shared by the writer and
// the readers, private to the data layer.
namespace platform::data::audit {

inline constexpr std::string_view idColumn = "audit_id";

// The columns a write fills, in the order of its parameters.
inline constexpr std::array<std::string_view, 7> writtenColumns{
    "changed_at", "table_name", "record_id", "record_key", "operation", "user_name", "fields",
};

// The fields of an entry as one text: a JSON array of [name, before, after].
std::string encodeFields(const std::vector<AuditField>& fields);
// The fields again; a text that is not such an array gives none.
std::vector<AuditField> decodeFields(std::string_view text);

} // namespace platform::data::audit
