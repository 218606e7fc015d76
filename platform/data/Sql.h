#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/Connection.h"
#include "platform/data/TableDef.h"

#include <string>
#include <string_view>

// The pieces of SQL text shared by the schema and the statement builder (StatementText.h). Names come from
// the dictionary only (never from input) and are quoted, so they keep their case on both engines.
namespace platform::data::sql {

// The hidden columns every table has: the row's identity and its version.
inline constexpr std::string_view rowIdColumn = "row_id";
inline constexpr std::string_view rowVersionColumn = "row_version";

// A name the schema accepts: letters, digits and underscores, not starting with a digit.
bool validName(std::string_view name);

std::string quote(std::string_view name);

// `alias."name"`, or just `"name"` when there is no alias.
std::string column(std::string_view alias, std::string_view name);

// The column type of a field on an engine; texts compare bytewise on both.
std::string columnType(FieldType type, Engine engine);

// Whether a key's order needs the row id appended to be total (it does unless the key is unique).
inline bool needsRowId(const KeyDef& key) {
    return !key.unique;
}

// "POL:NRO_POLIZA", for messages.
std::string fieldName(const TableDef& table, const FieldDef& field);

} // namespace platform::data::sql
