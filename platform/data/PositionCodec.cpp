/*
 * Packs a view row's id and key values into the fixed bytes of a Position and unpacks them again.
 * Both encode forms write the same layout: the one taking a statement reads the columns by
 * keyKinds, then calls the one that copies values. bindKey hands the stored values to a statement,
 * keyValues returns copies of them and rowId needs only the id. Nothing in the bytes records field
 * types, so reading must use the same keyTypes, in the same order, as writing did.
 */
#include "platform/data/PositionCodec.h"

#include "platform/data/FieldCodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::data::positions {

namespace {

// Byte 0 holds the format, byte 1 the key index, bytes 2 to 9 the row id, byte 10 the flag for
// values, and values run from byte 11. They are copied with memcpy because these offsets are not
// aligned for 8-byte types.
constexpr std::size_t keyIndexAt = 1;
constexpr std::size_t rowIdAt = 2;
constexpr std::size_t hasValuesAt = 10;
constexpr std::size_t valuesAt = 11;

} // namespace

// The leading Integer stands for the row id, so the kind of key component i is at i + 1.
std::vector<ColumnKind> keyKinds(const std::vector<FieldType>& keyTypes) {
    std::vector<ColumnKind> kinds{ColumnKind::Integer};
    for (FieldType const type : keyTypes)
        kinds.push_back(codec::columnKind(type));
    return kinds;
}

void encode(Position& position, const Statement& row, int idColumn, unsigned char keyIndex,
            const std::vector<FieldType>& keyTypes) {
    std::vector<ColumnKind> const kinds = keyKinds(keyTypes);
    std::vector<ColumnValue> values(kinds.size());
    row.readColumns(idColumn, kinds, values.data());
    (void)encode(position, values.data(), keyIndex, keyTypes);
}

// Returns the end of the written part. With an integer and the text "ABC" the values end at 11 + 8
// + 2 + 3 = 24; if `used` was 40, bytes 24 to 39 are cleared and 24 is returned. A `used` that is
// too small leaves old bytes behind, and positions compare by all their bytes.
std::size_t encode(Position& position, const ColumnValue* idAndKey, unsigned char keyIndex,
                   const std::vector<FieldType>& keyTypes, std::size_t used) {
    unsigned char* bytes = position.bytes.data();
    bytes[0] = format;
    bytes[keyIndexAt] = keyIndex;
    std::int64_t const id = idAndKey[0].integer;
    std::memcpy(bytes + rowIdAt, &id, sizeof id);
    // Stays 0 until every value is written, so the early return for values that do not fit already
    // leaves the right flag.
    bytes[hasValuesAt] = 0;
    std::size_t at = valuesAt;
    // Values that do not fit leave only the row id, the rest zero (what this call wrote as well).
    auto const withoutValues = [&] {
        std::memset(bytes + valuesAt, 0, std::max(used, at) - valuesAt);
        return valuesAt;
    };
    for (std::size_t i = 0; i < keyTypes.size(); ++i) {
        const ColumnValue& value = idAndKey[i + 1];
        if (keyTypes[i] == FieldType::Text) {
            std::string_view const text = value.text;
            // A text takes two length bytes plus its own bytes. As the first component it may have
            // up to 1011 bytes, since 11 + 2 + 1011 is exactly 1024.
            if (at + 2 + text.size() > Position::Size)
                return withoutValues();
            // Cannot truncate: the check above has limited the size to less than 1024.
            auto const length = static_cast<std::uint16_t>(text.size());
            std::memcpy(bytes + at, &length, sizeof length);
            // An empty view may carry a null pointer, which memcpy must not be given even for zero
            // bytes.
            if (!text.empty())
                std::memcpy(bytes + at + 2, text.data(), text.size());
            at += 2 + text.size();
        } else {
            if (at + 8 > Position::Size)
                return withoutValues();
            if (keyTypes[i] == FieldType::Real)
                std::memcpy(bytes + at, &value.real, sizeof value.real);
            else
                std::memcpy(bytes + at, &value.integer, sizeof value.integer);
            at += 8;
        }
    }
    if (used > at)
        std::memset(bytes + at, 0, used - at);
    bytes[hasValuesAt] = 1;
    return at;
}

std::optional<std::int64_t> rowId(const Position& position) {
    // An all-zero position fails this test too, so "no position" yields no id.
    if (position.bytes[0] != format)
        return std::nullopt;
    std::int64_t id = 0;
    std::memcpy(&id, position.bytes.data() + rowIdAt, sizeof id);
    return id;
}

Position ofRow(std::int64_t id) {
    Position position;
    position.bytes[0] = format;
    // The values flag stays 0 from the zeroed position, so bindKey and keyValues both refuse this
    // position.
    position.bytes[keyIndexAt] = noKey;
    std::memcpy(position.bytes.data() + rowIdAt, &id, sizeof id);
    return position;
}

bool bindKey(const Position& position, Statement& statement, int firstIndex, unsigned char keyIndex,
             const std::vector<FieldType>& keyTypes) {
    unsigned char const* bytes = position.bytes.data();
    // The key index must match because another key's values could have the same types and would
    // then bind without any error, but page from the wrong place.
    if (bytes[0] != format || bytes[keyIndexAt] != keyIndex || bytes[hasValuesAt] != 1)
        return false;
    std::size_t at = valuesAt;
    for (std::size_t i = 0; i < keyTypes.size(); ++i) {
        int const index = firstIndex + static_cast<int>(i);
        if (keyTypes[i] == FieldType::Text) {
            std::uint16_t length = 0;
            std::memcpy(&length, bytes + at, sizeof length);
            // A length reaching past the position's end is refused. Components before this one are
            // bound by then, so after false the statement may hold some of the parameters.
            if (at + 2 + length > Position::Size)
                return false;
            statement.bindText(index, {reinterpret_cast<char const*>(bytes + at + 2), length});
            at += 2 + length;
        } else if (keyTypes[i] == FieldType::Real) {
            double value = 0;
            std::memcpy(&value, bytes + at, sizeof value);
            statement.bindReal(index, value);
            at += 8;
        } else {
            std::int64_t value = 0;
            std::memcpy(&value, bytes + at, sizeof value);
            statement.bindInteger(index, value);
            at += 8;
        }
    }
    return true;
}

// Unlike bindKey, does not compare the key index; the caller must pass the types of the key the
// position was made with.
std::optional<std::vector<KeyValue>> keyValues(const Position& position,
                                               const std::vector<FieldType>& keyTypes) {
    unsigned char const* bytes = position.bytes.data();
    if (bytes[0] != format || bytes[hasValuesAt] != 1)
        return std::nullopt;
    // Each entry fills only the member for its type; the others keep their defaults, so equal keys
    // give equal KeyValues.
    std::vector<KeyValue> values(keyTypes.size());
    std::size_t at = valuesAt;
    for (std::size_t i = 0; i < keyTypes.size(); ++i) {
        if (keyTypes[i] == FieldType::Text) {
            std::uint16_t length = 0;
            std::memcpy(&length, bytes + at, sizeof length);
            if (at + 2 + length > Position::Size)
                return std::nullopt;
            values[i].text.assign(reinterpret_cast<char const*>(bytes + at + 2), length);
            at += 2 + length;
        } else {
            if (at + 8 > Position::Size)
                return std::nullopt;
            if (keyTypes[i] == FieldType::Real)
                std::memcpy(&values[i].real, bytes + at, sizeof values[i].real);
            else
                std::memcpy(&values[i].integer, bytes + at, sizeof values[i].integer);
            at += 8;
        }
    }
    return values;
}

} // namespace platform::data::positions
