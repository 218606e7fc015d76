#include "platform/data/FieldCodec.h"

#include "platform/core/Cp1252.h"
#include "platform/core/StoredDate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::data::codec {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

Error tooLong(std::string_view name, std::size_t size) {
    return makeError(ErrorCategory::InvalidValue, "El texto de " + std::string(name) +
                                                      " no cabe en el campo (" + std::to_string(size - 1) +
                                                      " caracteres como máximo).");
}

} // namespace

std::int64_t storedDate(const void* address) {
    StoredDate date;
    std::memcpy(&date, address, sizeof date);
    return std::int64_t{date.year} * 10000 + date.month * 100 + date.day;
}

void loadDate(void* address, std::int64_t stored) {
    StoredDate date;
    date.year = static_cast<std::uint16_t>(stored / 10000);
    date.month = static_cast<std::uint8_t>(stored / 100 % 100);
    date.day = static_cast<std::uint8_t>(stored % 100);
    std::memcpy(address, &date, sizeof date);
}

Result<void> appendCp1252(std::string& out, std::string_view utf8, std::string_view name) {
    if (isAscii(utf8)) {
        out += utf8;
        return {};
    }
    auto converted = utf8ToCp1252(utf8);
    if (!converted) {
        Error error = converted.error();
        error.text = std::string(name) + ": " + error.text;
        return error;
    }
    out += converted.value();
    return {};
}

Result<void> bind(Statement& statement, int index, FieldRef value, std::string_view name,
                  std::string& scratch) {
    switch (value.type) {
    case FieldType::Text: {
        auto const* text = static_cast<char const*>(value.address);
        auto const* end = static_cast<char const*>(std::memchr(text, 0, value.size));
        if (!end)
            return tooLong(name, value.size);
        std::string_view const cp1252(text, static_cast<std::size_t>(end - text));
        if (isAscii(cp1252)) {
            statement.bindText(index, cp1252);
        } else {
            scratch = cp1252ToUtf8(cp1252);
            statement.bindText(index, scratch);
        }
        return {};
    }
    case FieldType::Date:
        statement.bindInteger(index, storedDate(value.address));
        return {};
    case FieldType::Real: {
        double number = 0;
        std::memcpy(&number, value.address, sizeof number);
        statement.bindReal(index, number);
        return {};
    }
    case FieldType::Long: {
        std::int32_t number = 0;
        std::memcpy(&number, value.address, sizeof number);
        statement.bindInteger(index, number);
        return {};
    }
    case FieldType::Byte:
        statement.bindInteger(index, *static_cast<std::uint8_t const*>(value.address));
        return {};
    }
    return {};
}

Result<void> read(const Statement& statement, int column, FieldRef value, std::string_view name) {
    if (statement.isNull(column)) {
        std::memset(value.address, 0, value.size);
        return {};
    }
    switch (value.type) {
    case FieldType::Text: {
        std::string_view cp1252 = statement.text(column);
        std::string converted;
        if (!isAscii(cp1252)) {
            if (auto appended = appendCp1252(converted, cp1252, name); !appended)
                return appended;
            cp1252 = converted;
        }
        if (cp1252.size() >= value.size)
            return tooLong(name, value.size);
        auto* text = static_cast<char*>(value.address);
        std::memcpy(text, cp1252.data(), cp1252.size());
        std::memset(text + cp1252.size(), 0, value.size - cp1252.size());
        return {};
    }
    case FieldType::Date:
        loadDate(value.address, statement.integer(column));
        return {};
    case FieldType::Real: {
        double const number = statement.real(column);
        std::memcpy(value.address, &number, sizeof number);
        return {};
    }
    case FieldType::Long: {
        auto const number = static_cast<std::int32_t>(statement.integer(column));
        std::memcpy(value.address, &number, sizeof number);
        return {};
    }
    case FieldType::Byte:
        *static_cast<std::uint8_t*>(value.address) = static_cast<std::uint8_t>(statement.integer(column));
        return {};
    }
    return {};
}

} // namespace platform::data::codec
