#pragma once

#include "platform/data/Position.h"
#include "platform/data/Statement.h"
#include "platform/data/TableDef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The layout of a view row's position: a format byte (never zero, so a used position is never
// empty), the index of the key whose values follow, the row id, and the row's values of that key's
// components as the database returned them. When the values do not fit, only the row id is kept
// and paging on from the row reads them again by id.
namespace platform::data::positions {

inline constexpr unsigned char format = 1;
inline constexpr unsigned char noKey = 0xFF;

// Writes the position of the statement's current row: its id at column `idColumn`, the values of
// the key's components (of the given field types) in the columns that follow it.
void encode(Position& position, const Statement& row, int idColumn, unsigned char keyIndex,
            const std::vector<FieldType>& keyTypes);

// The same from the row's values as readColumns read them: the row id (an integer) first, then
// the key's components, read by keyKinds(keyTypes). Of what the position held before, only its
// first `used` bytes are cleared (the rest is known to be zero); returns how many bytes of it this
// position uses, the `used` of its next encoding.
std::size_t encode(Position& position, const ColumnValue* idAndKey, unsigned char keyIndex,
                   const std::vector<FieldType>& keyTypes, std::size_t used = Position::Size);

// How the row id and the key's components (of the given field types) are read, in that order.
std::vector<ColumnKind> keyKinds(const std::vector<FieldType>& keyTypes);

std::optional<std::int64_t> rowId(const Position& position);

// A position that holds only a row id; paging from it reads the row's key values by id.
Position ofRow(std::int64_t id);

// Binds the key values held in the position as parameters from `firstIndex`; false when the position
// holds no values for this key.
bool bindKey(const Position& position, Statement& statement, int firstIndex, unsigned char keyIndex,
             const std::vector<FieldType>& keyTypes);

// One key component's value as a position holds it: whole numbers and dates (yyyymmdd) in
// `integer`, reals in `real`, texts (Windows-1252) in `text`.
struct KeyValue {
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

// The key values held in the position, one per component of `keyTypes`; nothing when it holds none.
std::optional<std::vector<KeyValue>> keyValues(const Position& position,
                                               const std::vector<FieldType>& keyTypes);

} // namespace platform::data::positions
