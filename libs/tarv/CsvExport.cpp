/*
 * Streams a table to CSV page by page, so memory use follows the page size and not the table size.
 * exportCsv() adds the fields to a view in definition order, writes their names as the header, and
 * then turns each row into text through cellText(). Header and cells line up because both follow
 * that same order.
 */
#include "libs/tarv/CsvExport.h"

#include "libs/tarv/Catalog.h"
#include "libs/tarv/FieldText.h"
#include "platform/core/Cp1252.h"
#include "platform/core/CsvLine.h"
#include "platform/data/ViewManager.h"

#include <string>

namespace TARV {

namespace {

constexpr std::size_t pageRows = 500;

std::string cellText(const platform::data::ViewPage& page, std::size_t row, std::size_t column) {
    // A null becomes an empty cell, whatever the column's type.
    if (page.isNull(row, column))
        return {};
    switch (page.type(column)) {
    case platform::FieldType::Text:
        return platform::cp1252ToUtf8(page.text(row, column));
    case platform::FieldType::Date:
        return isoDate(page.date(row, column));
    case platform::FieldType::Real:
        return plainNumber(page.real(row, column));
    case platform::FieldType::Long:
    case platform::FieldType::Byte:
        return std::to_string(page.integer(row, column));
    }
    return {};
}

} // namespace

platform::Result<std::size_t> exportCsv(TableId id, std::ostream& out) {
    const TableEntry& entry = table(id);
    const platform::data::TableDef& definition = *entry.definition;
    platform::data::ViewManager view(entry.access());
    for (std::size_t field = 0; field < definition.fields.size(); ++field)
        (void)view.addField(0, field);
    view.setOrder(definition.key(0));
    if (view.open() != platform::Level::Benign)
        return platform::makeError(platform::ErrorCategory::Internal,
                                   "No se pudo abrir la tabla " + std::string(definition.prefix) + ".");

    std::string line;
    for (std::size_t field = 0; field < definition.fields.size(); ++field) {
        if (field > 0)
            line += ',';
        line += definition.field(field).name;
    }
    out << line << '\n';

    std::size_t written = 0;
    // With 1,200 records the pages hold 500, 500 and 200 rows, and the loop ends when the third
    // reports no more.
    auto read = view.firstPage(pageRows);
    for (;;) {
        if (!read)
            return read.error();
        const platform::data::ViewPage& page = view.page();
        for (std::size_t row = 0; row < page.size(); ++row) {
            line.clear();
            for (std::size_t column = 0; column < page.columns(); ++column)
                platform::csv::appendCell(line, cellText(page, row, column), column == 0, ',');
            out << line << '\n';
        }
        written += page.size();
        // The test for an empty page also protects the subtraction below, where a size of 0 would
        // wrap round.
        if (!page.more() || page.empty())
            break;
        // Reading resumes after the last row's position instead of skipping a count of rows. The
        // position is taken before pageAfter() moves the view on.
        const platform::data::Position last = page.position(page.size() - 1);
        read = view.pageAfter(last, pageRows);
    }
    (void)view.close();
    // A stream keeps its failed state, so one check here covers the header and every row written
    // before it.
    if (!out)
        return platform::makeError(platform::ErrorCategory::Io, "No se pudo escribir la exportación.");
    return written;
}

} // namespace TARV
