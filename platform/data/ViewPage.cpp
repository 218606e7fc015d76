#include "platform/data/ViewPage.h"

#include "platform/data/FieldCodec.h"
#include "platform/data/PositionCodec.h"

#include <algorithm>
#include <cstdint>

namespace platform::data {

std::string_view ViewPage::text(std::size_t row, std::size_t column) const {
    const Cell& value = cell(row, column);
    return std::string_view(m_text).substr(value.textOffset, value.textLength);
}

StoredDate ViewPage::date(std::size_t row, std::size_t column) const {
    return codec::dateOf(cell(row, column).integer);
}

// How the shown columns, the row id and the order's key values of a row are read.
void ViewPage::prepareKinds(const std::vector<FieldType>& keyTypes) {
    m_kinds.clear();
    for (FieldType const type : m_types)
        m_kinds.push_back(codec::columnKind(type));
    m_kinds.push_back(ColumnKind::Integer);
    for (FieldType const type : keyTypes)
        m_kinds.push_back(codec::columnKind(type));
    m_values.resize(m_kinds.size());
}

// Keeps the row just read (its values in m_values) as page row m_rows; fails for a text that
// Windows-1252 cannot hold.
Result<void> ViewPage::keepRow(unsigned char keyIndex, const std::vector<FieldType>& keyTypes) {
    std::size_t const columns = m_types.size();
    Cell* cells = m_cells.data() + m_rows * columns;
    for (std::size_t c = 0; c < columns; ++c) {
        const ColumnValue& value = m_values[c];
        Cell& cell = cells[c];
        cell = {};
        if (value.null) {
            cell.null = true;
            continue;
        }
        switch (m_kinds[c]) {
        case ColumnKind::Text:
            cell.textOffset = static_cast<std::uint32_t>(m_text.size());
            if (auto appended = codec::appendCp1252(m_text, value.text, ""); !appended)
                return appended;
            cell.textLength = static_cast<std::uint32_t>(m_text.size() - cell.textOffset);
            break;
        case ColumnKind::Real:
            cell.real = value.real;
            break;
        case ColumnKind::Integer:
            cell.integer = value.integer;
            break;
        }
    }
    m_positionsUsed[m_rows] = positions::encode(m_positions[m_rows], m_values.data() + columns, keyIndex,
                                                keyTypes, m_positionsUsed[m_rows]);
    ++m_rows;
    return {};
}

// Reads up to `rows` rows and one more (which only tells whether there are more), then ends the
// statement. The rows are read in one call, each kept in the page's cells as it comes. Rows read
// backward are turned round, so the page is always in the view's order.
Result<void> ViewPage::read(Statement& statement, std::size_t rows, unsigned char keyIndex,
                            const std::vector<FieldType>& keyTypes, bool backward) {
    std::size_t const columns = m_types.size();
    m_rows = 0;
    m_more = false;
    m_text.clear();
    if (m_cells.size() < rows * columns)
        m_cells.resize(rows * columns);
    if (m_positions.size() < rows) {
        m_positions.resize(rows);
        m_positionsUsed.resize(rows);
    }
    prepareKinds(keyTypes);
    class Keeper final : public RowSink {
    public:
        Keeper(ViewPage& page, unsigned char keyIndex, const std::vector<FieldType>& keyTypes)
            : m_page(page), m_keyIndex(keyIndex), m_keyTypes(keyTypes) {}
        Result<void> keep() override { return m_page.keepRow(m_keyIndex, m_keyTypes); }

    private:
        ViewPage& m_page;
        unsigned char m_keyIndex;
        const std::vector<FieldType>& m_keyTypes;
    } keeper(*this, keyIndex, keyTypes);
    auto read = statement.readRows(rows, m_kinds, m_values.data(), keeper);
    if (!read) {
        m_rows = 0;
        return read.error();
    }
    if (m_rows == rows) {
        // The row after the page is only stepped to: it tells whether there are more.
        auto after = statement.step();
        if (!after) {
            m_rows = 0;
            return after.error();
        }
        if (after.value()) {
            m_more = true;
            statement.reset();
        }
    }
    if (backward) {
        for (std::size_t low = 0, high = m_rows; low + 1 < high; ++low, --high) {
            std::swap_ranges(m_cells.begin() + static_cast<std::ptrdiff_t>(low * columns),
                             m_cells.begin() + static_cast<std::ptrdiff_t>((low + 1) * columns),
                             m_cells.begin() + static_cast<std::ptrdiff_t>((high - 1) * columns));
            // Past the bytes either position used both are zero, so only those are swapped.
            std::size_t const used = std::max(m_positionsUsed[low], m_positionsUsed[high - 1]);
            std::swap_ranges(m_positions[low].bytes.begin(),
                             m_positions[low].bytes.begin() + static_cast<std::ptrdiff_t>(used),
                             m_positions[high - 1].bytes.begin());
            std::swap(m_positionsUsed[low], m_positionsUsed[high - 1]);
        }
    }
    return {};
}

} // namespace platform::data
