/*
 * Maps table ids, prefixes and "PREFIX:FIELD" names to definitions and to places in the calling
 * thread's record buffers. The entries are constant and shared; what differs by thread is reached
 * through calls made at the time of use. findField() chains the smaller lookups: prefix to entry,
 * name to definition, then definition to address.
 */
#include "libs/tarv/Catalog.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/ProcessState.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/Tables.h"

#include <array>
#include <string>

namespace TARV {

namespace {

// The rows must stand in TableId order, because table() uses indexOf(id) as a position here. Each
// record is a function rather than a stored address: the buffers are per thread, and a stored
// address would tie every caller to one thread's buffer.
const std::array<TableEntry, tableCount> g_tables{{
    {TableId::POL, &Tables::POL, []() -> void* { return &::POL; }},
    {TableId::TPZ, &Tables::TPZ, []() -> void* { return &::TPZ; }},
    {TableId::IND, &Tables::IND, []() -> void* { return &::IND; }},
    {TableId::PIN, &Tables::PIN, []() -> void* { return &::PIN; }},
    {TableId::PMQ, &Tables::PMQ, []() -> void* { return &::PMQ; }},
    {TableId::MAQ, &Tables::MAQ, []() -> void* { return &::MAQ; }},
    {TableId::CRR, &Tables::CRR, []() -> void* { return &::CRR; }},
    {TableId::CSG, &Tables::CSG, []() -> void* { return &::CSG; }},
    {TableId::PRO, &Tables::PRO, []() -> void* { return &::PRO; }},
}};

} // namespace

platform::data::FileManager& TableEntry::access() const {
    return fileManager(id);
}

platform::data::RelationManager& TableEntry::relate() const {
    return relationManager(id);
}

void TableEntry::setErrors(platform::ErrorReporter* errors) const {
    // The process state serves FileManagers made later; the second call reaches the one this
    // thread may already have.
    ProcessState::instance().setErrors(id, errors);
    access().setErrors(errors);
}

std::span<const TableEntry> tables() {
    return g_tables;
}

const TableEntry& table(TableId id) {
    return g_tables[indexOf(id)];
}

const TableEntry* findTable(std::string_view prefix) {
    for (const TableEntry& entry : g_tables) {
        if (entry.definition->prefix == prefix)
            return &entry;
    }
    return nullptr;
}

const platform::data::FieldDef* findFieldDef(const platform::data::TableDef& table, std::string_view field) {
    for (const platform::data::FieldDef& candidate : table.fields) {
        if (candidate.name == field)
            return &candidate;
    }
    return nullptr;
}

platform::FieldRef fieldRef(const TableEntry& table, const platform::data::FieldDef& field) {
    // Offsets are in bytes, hence the char pointer. The result points into the calling thread's
    // buffer, so it should not be kept for use on another thread.
    return {field.type, static_cast<char*>(table.record()) + field.offset, field.size};
}

platform::Result<platform::FieldRef> findField(std::string_view name) {
    // Only the first colon divides the name: in "POL:NRO_POLIZA" it is at 3, giving the prefix
    // "POL" and the field "NRO_POLIZA".
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) {
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "El nombre de campo " + std::string(name) + " no indica su tabla");
    }
    const TableEntry* entry = findTable(name.substr(0, colon));
    if (!entry) {
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "No existe la tabla " + std::string(name.substr(0, colon)));
    }
    const platform::data::FieldDef* field = findFieldDef(*entry->definition, name.substr(colon + 1));
    if (!field) {
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "No existe el campo " + std::string(name));
    }
    return fieldRef(*entry, *field);
}

} // namespace TARV
