#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/Position.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::browse {

// The rows a list shows, one per visible record. Each row holds the list's values in the order of
// the view's projected fields, each stored as its field is (a text(n) in n + 1 bytes, a date in four,
// a real in eight), then a mark byte, then the record's position in the view (1024 bytes). A value is
// reached as a FieldRef, so pictures format it exactly as they format the field it came from.
class ListQueue {
public:
    // Declares the next value of every row, shaped like `field`; returns its number (from 0).
    std::size_t addValue(FieldType type, std::size_t size);
    std::size_t values() const { return m_layout.size(); }
    FieldType type(std::size_t value) const { return m_layout[value].type; }
    std::size_t valueSize(std::size_t value) const { return m_layout[value].size; }

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    void clear() { m_rows.clear(); }
    // Appends a row with every value blank and no position; returns its index.
    std::size_t append();

    FieldRef value(std::size_t row, std::size_t value);
    FieldRef value(std::size_t row, std::size_t value) const;
    std::uint8_t mark(std::size_t row) const;
    void setMark(std::size_t row, std::uint8_t mark);
    data::Position position(std::size_t row) const;
    void setPosition(std::size_t row, const data::Position& position);

private:
    struct Slot {
        FieldType type = FieldType::Text;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    std::size_t markOffset() const { return m_valuesSize; }
    std::size_t positionOffset() const { return m_valuesSize + 1; }
    std::size_t rowSize() const { return m_valuesSize + 1 + data::Position::Size; }

    std::vector<Slot> m_layout;
    std::size_t m_valuesSize = 0;
    std::vector<std::vector<unsigned char>> m_rows;
};

} // namespace platform::browse
