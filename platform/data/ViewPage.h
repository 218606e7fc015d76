#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"
#include "platform/core/StoredDate.h"
#include "platform/data/Position.h"
#include "platform/data/Statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data {

// The rows of one page of a view, in the view's order, each with the projected values (typed, for
// the list to format) and its position. Texts are Windows-1252. The page's storage is reused from
// one fetch to the next.
class ViewPage {
public:
    std::size_t size() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    std::size_t columns() const { return m_types.size(); }
    FieldType type(std::size_t column) const { return m_types[column]; }

    // True when the view has more rows past this page in the direction it was read: after it for
    // the first page and pages read forward, before it for the last page and pages read backward.
    bool more() const { return m_more; }

    // A column of a joined table whose record is missing is null: blank text, zero numbers.
    bool isNull(std::size_t row, std::size_t column) const { return cell(row, column).null; }
    std::string_view text(std::size_t row, std::size_t column) const;
    double real(std::size_t row, std::size_t column) const { return cell(row, column).real; }
    std::int64_t integer(std::size_t row, std::size_t column) const { return cell(row, column).integer; }
    StoredDate date(std::size_t row, std::size_t column) const;

    const Position& position(std::size_t row) const { return m_positions[row]; }

private:
    friend class ViewManager;

    struct Cell {
        std::int64_t integer = 0; // integers and dates (yyyymmdd)
        double real = 0;
        std::uint32_t textOffset = 0;
        std::uint32_t textLength = 0;
        bool null = false;
    };

    Result<void> read(Statement& statement, std::size_t rows, unsigned char keyIndex,
                      const std::vector<FieldType>& keyTypes, bool backward);
    void prepareKinds(const std::vector<FieldType>& keyTypes);
    Result<void> keepRow(unsigned char keyIndex, const std::vector<FieldType>& keyTypes);
    const Cell& cell(std::size_t row, std::size_t column) const {
        return m_cells[row * m_types.size() + column];
    }

    std::vector<FieldType> m_types;
    // How a row's columns are read (the shown ones, the row id, the key's components) and the
    // values of the row being read, kept from one read to the next.
    std::vector<ColumnKind> m_kinds;
    std::vector<ColumnValue> m_values;
    std::vector<Cell> m_cells;
    std::vector<Position> m_positions;
    // How many leading bytes of each position may be other than zero (its next encoding clears
    // only those).
    std::vector<std::size_t> m_positionsUsed;
    std::string m_text;
    std::size_t m_rows = 0;
    bool m_more = false;
};

} // namespace platform::data
