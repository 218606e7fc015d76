#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"
#include "platform/core/StoredDate.h"
#include "platform/data/Statement.h"

#include <string>
#include <string_view>

// Moving values between record buffers and statements. This is where Windows-1252 text becomes the
// database's UTF-8 and back, where dates become sortable yyyymmdd integers, and where a text that
// does not fit its field is refused instead of cut.
namespace platform::data::codec {

// Binds the value at `value` as parameter `index`. `name` names the field in messages ("POL:TEXTO").
// `scratch` is reused for converted text.
Result<void> bind(Statement& statement, int index, FieldRef value, std::string_view name,
                  std::string& scratch);

// Reads column `column` into the field at `value`; a null column clears the field.
Result<void> read(const Statement& statement, int column, FieldRef value, std::string_view name);

// How a field of this type is read from a statement's row.
ColumnKind columnKind(FieldType type);

// A date as it is stored: yyyymmdd, 0 for no date.
std::int64_t storedDate(StoredDate date);
StoredDate dateOf(std::int64_t stored);

// Appends the Windows-1252 form of `utf8` to `out`; fails for a character it cannot hold.
Result<void> appendCp1252(std::string& out, std::string_view utf8, std::string_view name);

} // namespace platform::data::codec
