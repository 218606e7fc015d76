#pragma once

#include "platform/core/FieldRef.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::data {

// One field of a table: where it sits in the record buffer and how it is stored.
struct FieldDef {
    std::string_view name; // upper case, without the table prefix: "NRO_POLIZA"
    FieldType type = FieldType::Text;
    std::size_t offset = 0; // byte position in the record buffer
    std::size_t size = 0;   // bytes in the buffer; a text(n) field takes n + 1
    int number = 0;         // the field's number in the record, counted from 1

    // The field in a record buffer laid out by its table.
    FieldRef in(void* record) const { return {type, static_cast<unsigned char*>(record) + offset, size}; }
};

// A key: an order over the table and an index in the database. `components` are indexes into
// TableDef::fields, first component first. The data layer appends the row's own identity to every
// key, so each order is total even where the components admit duplicates.
struct KeyDef {
    std::string_view name; // without the table prefix: "POLLLAVE1"
    std::vector<std::size_t> components;
    bool unique = false; // whether the components themselves must be unique
};

// A table as the dictionary describes it.
struct TableDef {
    std::string_view prefix; // "POL"; also the name of the table in the database
    std::string_view description;
    std::size_t recordSize = 0;
    std::vector<FieldDef> fields;
    std::vector<KeyDef> keys;

    const FieldDef& field(std::size_t index) const { return fields.at(index); }
    const KeyDef& key(std::size_t index) const { return keys.at(index); }
};

// What deleting a parent does to the children that a relation links to it.
enum class OnDelete {
    Refuse, // the delete is refused while children exist
    Keep,   // children stay (the relation serves ranges and joins only)
};

// A relation between two tables: children are the rows of `child` whose linking fields equal those
// of the parent's record. Related tables open together when a RelationManager is told so.
struct RelationDef {
    const TableDef* parent = nullptr;
    const TableDef* child = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> links; // (parent field, child field)
    OnDelete onDelete = OnDelete::Refuse;
};

} // namespace platform::data
