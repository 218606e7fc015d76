/*
 * Keeps each row as one block of bytes reached through offsets common to all rows. The addValue()
 * calls fix those offsets and so must precede the first append(); clear() drops the rows but keeps
 * the layout.
 */
#include "platform/browse/ListQueue.h"

#include <cassert>
#include <cstring>

namespace platform::browse {

std::size_t ListQueue::addValue(FieldType type, std::size_t size) {
    // Rows already held would not have room for the new value.
    assert(m_rows.empty());
    m_layout.push_back({type, m_valuesSize, size});
    // Values are packed without gaps: sizes 21, 4 and 8 get offsets 0, 21 and 25, which puts the
    // mark at 33 and the position at 34.
    m_valuesSize += size;
    return m_layout.size() - 1;
}

std::size_t ListQueue::append() {
    m_rows.emplace_back(rowSize(), 0);
    return m_rows.size() - 1;
}

FieldRef ListQueue::value(std::size_t row, std::size_t value) {
    const Slot& slot = m_layout.at(value);
    // Points into the row's own bytes, so the reference must not be used after clear().
    return {slot.type, m_rows.at(row).data() + slot.offset, slot.size};
}

FieldRef ListQueue::value(std::size_t row, std::size_t value) const {
    const Slot& slot = m_layout.at(value);
    // Pictures only read through the reference they are given for formatting.
    return {slot.type, const_cast<unsigned char*>(m_rows.at(row).data()) + slot.offset, slot.size};
}

std::uint8_t ListQueue::mark(std::size_t row) const {
    return m_rows.at(row)[markOffset()];
}

void ListQueue::setMark(std::size_t row, std::uint8_t mark) {
    m_rows.at(row)[markOffset()] = mark;
}

data::Position ListQueue::position(std::size_t row) const {
    data::Position position;
    std::memcpy(position.bytes.data(), m_rows.at(row).data() + positionOffset(), data::Position::Size);
    return position;
}

void ListQueue::setPosition(std::size_t row, const data::Position& position) {
    std::memcpy(m_rows.at(row).data() + positionOffset(), position.bytes.data(), data::Position::Size);
}

} // namespace platform::browse
