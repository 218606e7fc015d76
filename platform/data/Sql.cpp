/*
 * Builds the small pieces of SQL text that larger statements are put together from: column wraps a
 * name through quote, and quote only adds the marks, so both rely on names that validName accepts,
 * which hold no quote mark.
 */
#include "platform/data/Sql.h"

namespace platform::data::sql {

bool validName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    // Plain ASCII ranges, so the answer does not change with the locale and an accented letter is
    // refused.
    for (char const c : name) {
        bool const ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::string quote(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

std::string column(std::string_view alias, std::string_view name) {
    if (alias.empty())
        return quote(name);
    return std::string(alias) + "." + quote(name);
}

std::string columnType(FieldType type, Engine engine) {
    bool const postgres = engine == Engine::Postgres;
    // Each column type is NOT NULL with a default of zero or an empty text, so a stored field is
    // never null.
    switch (type) {
    case FieldType::Text:
        return postgres ? "text COLLATE \"C\" NOT NULL DEFAULT ''" : "TEXT NOT NULL DEFAULT ''";
    case FieldType::Real:
        return postgres ? "double precision NOT NULL DEFAULT 0" : "REAL NOT NULL DEFAULT 0";
    case FieldType::Date:
    case FieldType::Long:
        return postgres ? "integer NOT NULL DEFAULT 0" : "INTEGER NOT NULL DEFAULT 0";
    case FieldType::Byte:
        return postgres ? "smallint NOT NULL DEFAULT 0" : "INTEGER NOT NULL DEFAULT 0";
    }
    return {};
}

std::string fieldName(const TableDef& table, const FieldDef& field) {
    return std::string(table.prefix) + ":" + std::string(field.name);
}

} // namespace platform::data::sql
