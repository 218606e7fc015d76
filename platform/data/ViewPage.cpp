#include "platform/data/ViewPage.h"

#include "platform/data/FieldCodec.h"
#include "platform/data/PositionCodec.h"

#include <algorithm>

namespace platform::data {

std::string_view ViewPage::text(std::size_t row, std::size_t column) const {
    const Cell& value = cell(row, column);
    return std::string_view(m_text).substr(value.textOffset, value.textLength);
}

StoredDate ViewPage::date(std::size_t row, std::size_t column) const {
    return codec::dateOf(cell(row, column).integer);
}

// Reads up to `rows` rows and one more (which only tells whether there are more), then ends the
// statement. Rows read backward are turned round, so the page is always in the view's order.
Result<void> ViewPage::read(Statement& statement, std::size_t rows, unsigned char keyIndex,
                            const std::vector<FieldType>& keyTypes, bool backward) {
    ViewPage& page = *this;
    std::size_t const columns = m_types.size();
    page.m_rows = 0;
    page.m_more = false;
    page.m_text.clear();
    if (page.m_cells.size() < rows * columns)
        page.m_cells.resize(rows * columns);
    if (page.m_positions.size() < rows)
        page.m_positions.resize(rows);
    int const idColumn = static_cast<int>(columns);
    while (true) {
        auto row = statement.step();
        if (!row) {
            page.m_rows = 0;
            return row.error();
        }
        if (!row.value())
            break;
        if (page.m_rows == rows) {
            page.m_more = true;
            statement.reset();
            break;
        }
        Cell* cells = page.m_cells.data() + page.m_rows * columns;
        for (std::size_t c = 0; c < columns; ++c) {
            Cell& cell = cells[c];
            int const column = static_cast<int>(c);
            cell = {};
            if (statement.isNull(column)) {
                cell.null = true;
                continue;
            }
            switch (page.m_types[c]) {
            case FieldType::Text: {
                cell.textOffset = static_cast<std::uint32_t>(page.m_text.size());
                if (auto appended = codec::appendCp1252(page.m_text, statement.text(column), ""); !appended) {
                    statement.reset();
                    page.m_rows = 0;
                    return appended;
                }
                cell.textLength = static_cast<std::uint32_t>(page.m_text.size() - cell.textOffset);
                break;
            }
            case FieldType::Real:
                cell.real = statement.real(column);
                break;
            default:
                cell.integer = statement.integer(column);
                break;
            }
        }
        positions::encode(page.m_positions[page.m_rows], statement, idColumn, keyIndex, keyTypes);
        ++page.m_rows;
    }
    if (backward) {
        for (std::size_t low = 0, high = page.m_rows; low + 1 < high; ++low, --high) {
            std::swap_ranges(page.m_cells.begin() + static_cast<std::ptrdiff_t>(low * columns),
                             page.m_cells.begin() + static_cast<std::ptrdiff_t>((low + 1) * columns),
                             page.m_cells.begin() + static_cast<std::ptrdiff_t>((high - 1) * columns));
            std::swap(page.m_positions[low], page.m_positions[high - 1]);
        }
    }
    return {};
}

} // namespace platform::data
