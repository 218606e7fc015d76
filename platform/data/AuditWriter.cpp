/*
 * Turns the record buffers before and after a write into one row of the audit table. The INSERT is
 * prepared once for a table and reused by each write, which binds its values in the order of
 * audit::writtenColumns. Values are compared and stored as the text a user reads, made by
 * auditText from the raw bytes at a field's offset.
 */
#include "platform/data/AuditWriter.h"

#include "platform/core/Cp1252.h"
#include "platform/core/DateText.h"
#include "platform/core/StoredDate.h"
#include "platform/data/AuditFields.h"
#include "platform/data/Connection.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>

namespace platform::data {

namespace {

std::string utcNow() {
    std::time_t const now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::string keyText(const TableDef& table, const void* record) {
    std::string text;
    if (table.keys.empty())
        return text;
    for (std::size_t component : table.keys.front().components) {
        if (!text.empty())
            text += " / ";
        text += auditText(table.field(component), record);
    }
    return text;
}

} // namespace

std::string auditText(const FieldDef& field, const void* record) {
    auto const* at = static_cast<const unsigned char*>(record) + field.offset;
    switch (field.type) {
    case FieldType::Text: {
        // A text that fills its field has no terminator, so the search for one stops at the
        // field's size.
        auto const* text = reinterpret_cast<const char*>(at);
        return cp1252ToUtf8(std::string_view(text, strnlen(text, field.size)));
    }
    case FieldType::Date: {
        StoredDate date;
        // Copied out because the field's offset in the buffer need not be aligned for its type;
        // the numeric cases below do the same.
        std::memcpy(&date, at, sizeof date);
        return formatDate(date, YearDigits::Four);
    }
    case FieldType::Real: {
        double value = 0;
        std::memcpy(&value, at, sizeof value);
        char text[40];
        // Gives the shortest text that reads back as the same value, with a point whatever the
        // locale: 1234.5 is written "1234.5" and shown as "1234,5".
        auto const written = std::to_chars(text, text + sizeof text, value);
        std::string shown(text, written.ptr);
        if (auto const point = shown.find('.'); point != std::string::npos)
            shown[point] = ',';
        return shown;
    }
    case FieldType::Long: {
        std::int32_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return std::to_string(value);
    }
    case FieldType::Byte:
        return std::to_string(*at);
    }
    return {};
}

AuditWriter::AuditWriter(const TableDef& table, std::unique_ptr<Statement> insert)
    : m_table(table), m_insert(std::move(insert)) {}

AuditWriter::~AuditWriter() = default;

Result<std::unique_ptr<AuditWriter>> AuditWriter::prepare(Connection& connection, std::string_view auditTable,
                                                          const TableDef& table) {
    std::string text = "INSERT INTO " + sql::quote(auditTable) + " (";
    std::string values;
    int number = 0;
    for (std::string_view column : audit::writtenColumns) {
        text += (number ? ", " : "") + sql::quote(column);
        values += (number ? ", " : "") + connection.placeholder(number + 1);
        ++number;
    }
    text += ") VALUES (" + values + ")";
    auto prepared = connection.prepare(text);
    if (!prepared)
        return prepared.error();
    return std::unique_ptr<AuditWriter>(new AuditWriter(table, std::move(prepared.value())));
}

// A null before or after gives empty texts for that side, but one of them must be present because
// the key is read from it.
Result<void> AuditWriter::write(AuditOperation operation, std::int64_t record, const void* before,
                                const void* after, std::string_view user) {
    std::vector<AuditField> fields;
    for (const FieldDef& field : m_table.fields) {
        AuditField value{std::string(field.name), before ? auditText(field, before) : std::string(),
                         after ? auditText(field, after) : std::string()};
        // Compared as shown text, so bytes behind a text's terminator do not count as a change.
        if (operation == AuditOperation::Change && value.before == value.after)
            continue;
        fields.push_back(std::move(value));
    }
    if (operation == AuditOperation::Change && fields.empty())
        return {};
    // Prefers the new record, so a changed key is stored as it reads afterwards; a delete falls
    // back to the old one.
    std::string const key = keyText(m_table, after ? after : before);
    std::string const encoded = audit::encodeFields(fields);
    std::string const at = utcNow();
    Statement& insert = *m_insert;
    insert.bindText(1, at);
    insert.bindText(2, m_table.prefix);
    insert.bindInteger(3, record);
    insert.bindText(4, key);
    insert.bindText(5, auditOperationName(operation));
    insert.bindText(6, user);
    insert.bindText(7, encoded);
    auto row = insert.step();
    if (!row)
        return row.error();
    // A returned row means the statement has not reached its end, so it is reset before the next
    // write binds again.
    if (row.value())
        insert.reset();
    return {};
}

} // namespace platform::data
