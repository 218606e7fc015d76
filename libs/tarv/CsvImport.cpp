/*
 * Adds the rows of a CSV to a table within one transaction, committed only after the last row has
 * been stored. The header decides which field each cell goes to, and each row is built in the
 * thread's own record buffer before it is inserted. SavedRecord gives that buffer back to the
 * caller afterwards, and errors are reworded to name the line where the import stopped.
 */
#include "libs/tarv/CsvImport.h"

#include "libs/tarv/Catalog.h"
#include "libs/tarv/CsvReader.h"
#include "libs/tarv/FieldText.h"
#include "platform/data/Transaction.h"

#include <cstring>
#include <string>
#include <vector>

namespace TARV {

namespace {

platform::Error atLine(std::size_t line, const platform::Error& error, std::string_view field = {}) {
    std::string where = "Línea " + std::to_string(line);
    if (!field.empty())
        where += ", campo " + std::string(field);
    // Closing stops and spaces are dropped because the message goes on with its own stop: "Falta.
    // " becomes "Falta" and then "Falta. No se importó nada."
    std::string_view text = error.text;
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.remove_suffix(1);
    return platform::makeError(error.category, where + ": " + std::string(text) + ". No se importó nada.",
                               error.code);
}

platform::Error invalidAt(std::size_t line, std::string text) {
    return atLine(line, platform::makeError(platform::ErrorCategory::InvalidValue, std::move(text)));
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the letters a to z are folded, independent of the locale; other bytes must match
        // exactly.
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// The fields the header names, in its order.
platform::Result<std::vector<const platform::data::FieldDef*>>
readHeader(const platform::data::TableDef& table, const std::vector<std::string>& names, std::size_t line) {
    std::vector<const platform::data::FieldDef*> columns;
    for (const std::string& name : names) {
        const platform::data::FieldDef* found = nullptr;
        for (const platform::data::FieldDef& field : table.fields) {
            if (sameName(field.name, name))
                found = &field;
        }
        if (!found)
            return invalidAt(line,
                             "la tabla " + std::string(table.prefix) + " no tiene el campo «" + name + "»");
        // Names are compared by the field they resolved to, so "nombre,NOMBRE" counts as a repeat.
        // Without this check the second cell would overwrite the first in each record.
        for (const platform::data::FieldDef* earlier : columns) {
            if (earlier == found)
                return invalidAt(line, "el campo " + std::string(found->name) + " aparece dos veces");
        }
        columns.push_back(found);
    }
    return columns;
}

// Puts the record buffer and the row it holds back as they were, however the import ends.
class SavedRecord {
public:
    // The size must be the table's full record size, or the tail of the buffer would not be
    // restored.
    SavedRecord(platform::data::FileManager& file, std::size_t size)
        : m_file(file),
          m_bytes(static_cast<const char*>(file.record()), static_cast<const char*>(file.record()) + size),
          m_identity(file.identity()) {}
    ~SavedRecord() {
        std::memcpy(m_file.record(), m_bytes.data(), m_bytes.size());
        m_file.setIdentity(m_identity);
    }
    // Not copyable, since each copy would restore the buffer again when destroyed.
    SavedRecord(const SavedRecord&) = delete;
    SavedRecord& operator=(const SavedRecord&) = delete;

private:
    platform::data::FileManager& m_file;
    std::vector<char> m_bytes;
    platform::data::RowIdentity m_identity;
};

} // namespace

platform::Result<std::size_t> importCsv(TableId id, std::istream& in) {
    const TableEntry& entry = table(id);
    const platform::data::TableDef& definition = *entry.definition;
    platform::data::FileManager& file = entry.access();

    CsvReader reader(in);
    std::vector<std::string> cells;
    auto header = reader.next(cells);
    // The reader has three outcomes: an error, false when there is no further row, and true with
    // the cells filled.
    if (!header)
        return header.error();
    if (!header.value())
        return invalidAt(1, "el archivo está vacío; la primera línea debe nombrar los campos");
    // The header is checked before the transaction begins, so a wrong one ends the import without
    // touching the database. For PRO, "nombre,TERCERO" sends cell 0 to NOMBRE and cell 1 to
    // TERCERO.
    auto columns = readHeader(definition, cells, reader.line());
    if (!columns)
        return columns.error();

    auto connection = file.connection();
    if (!connection)
        return connection.error();
    auto transaction = platform::data::Transaction::begin(*connection.value());
    if (!transaction)
        return transaction.error();

    // Taken before the loop first clears the buffer. Being declared after the transaction, it is
    // destroyed first, on the error returns as well.
    SavedRecord saved(file, definition.recordSize);
    std::size_t added = 0;
    for (;;) {
        auto row = reader.next(cells);
        if (!row)
            return row.error();
        if (!row.value())
            break;
        // The loop below indexes columns by cell number, so the two counts must agree.
        if (cells.size() != columns->size()) {
            return invalidAt(reader.line(), "tiene " + std::to_string(cells.size()) +
                                                " campos y la cabecera " + std::to_string(columns->size()));
        }
        // Fields the header leaves out stay zero; without the clearing they would carry over
        // values from the row before.
        std::memset(entry.record(), 0, definition.recordSize);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const platform::data::FieldDef& field = *columns.value()[i];
            if (auto stored = storeFieldText(fieldRef(entry, field), cells[i]); !stored)
                return atLine(reader.line(), stored.error(), field.name);
        }
        if (auto inserted = file.tryInsert(); !inserted)
            return atLine(reader.line(), inserted.error());
        ++added;
    }
    // A file with only a header arrives here with no rows added, commits and returns 0. Each error
    // inside the loop returns before this point.
    if (auto committed = transaction.value().commit(); !committed)
        return committed.error();
    return added;
}

} // namespace TARV
