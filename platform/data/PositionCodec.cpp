#include "platform/data/PositionCodec.h"

#include <cstring>
#include <string_view>

namespace platform::data::positions {

namespace {

constexpr std::size_t keyIndexAt = 1;
constexpr std::size_t rowIdAt = 2;
constexpr std::size_t hasValuesAt = 10;
constexpr std::size_t valuesAt = 11;

} // namespace

void encode(Position& position, const Statement& row, int idColumn, unsigned char keyIndex,
            const std::vector<FieldType>& keyTypes) {
    unsigned char* bytes = position.bytes.data();
    std::memset(bytes, 0, Position::Size);
    bytes[0] = format;
    bytes[keyIndexAt] = keyIndex;
    std::int64_t const id = row.integer(idColumn);
    std::memcpy(bytes + rowIdAt, &id, sizeof id);
    std::size_t at = valuesAt;
    for (std::size_t i = 0; i < keyTypes.size(); ++i) {
        int const column = idColumn + 1 + static_cast<int>(i);
        if (keyTypes[i] == FieldType::Text) {
            std::string_view const text = row.text(column);
            if (at + 2 + text.size() > Position::Size) {
                std::memset(bytes + valuesAt, 0, Position::Size - valuesAt);
                return;
            }
            auto const length = static_cast<std::uint16_t>(text.size());
            std::memcpy(bytes + at, &length, sizeof length);
            std::memcpy(bytes + at + 2, text.data(), text.size());
            at += 2 + text.size();
        } else {
            if (at + 8 > Position::Size) {
                std::memset(bytes + valuesAt, 0, Position::Size - valuesAt);
                return;
            }
            if (keyTypes[i] == FieldType::Real) {
                double const value = row.real(column);
                std::memcpy(bytes + at, &value, sizeof value);
            } else {
                std::int64_t const value = row.integer(column);
                std::memcpy(bytes + at, &value, sizeof value);
            }
            at += 8;
        }
    }
    bytes[hasValuesAt] = 1;
}

std::optional<std::int64_t> rowId(const Position& position) {
    if (position.bytes[0] != format)
        return std::nullopt;
    std::int64_t id = 0;
    std::memcpy(&id, position.bytes.data() + rowIdAt, sizeof id);
    return id;
}

Position ofRow(std::int64_t id) {
    Position position;
    position.bytes[0] = format;
    position.bytes[keyIndexAt] = noKey;
    std::memcpy(position.bytes.data() + rowIdAt, &id, sizeof id);
    return position;
}

bool bindKey(const Position& position, Statement& statement, int firstIndex, unsigned char keyIndex,
             const std::vector<FieldType>& keyTypes) {
    unsigned char const* bytes = position.bytes.data();
    if (bytes[0] != format || bytes[keyIndexAt] != keyIndex || bytes[hasValuesAt] != 1)
        return false;
    std::size_t at = valuesAt;
    for (std::size_t i = 0; i < keyTypes.size(); ++i) {
        int const index = firstIndex + static_cast<int>(i);
        if (keyTypes[i] == FieldType::Text) {
            std::uint16_t length = 0;
            std::memcpy(&length, bytes + at, sizeof length);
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

std::optional<std::vector<KeyValue>> keyValues(const Position& position,
                                               const std::vector<FieldType>& keyTypes) {
    unsigned char const* bytes = position.bytes.data();
    if (bytes[0] != format || bytes[hasValuesAt] != 1)
        return std::nullopt;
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
