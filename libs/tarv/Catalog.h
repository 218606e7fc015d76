#pragma once

#include "libs/tarv/TableId.h"
#include "platform/core/ErrorReporter.h"
#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"
#include "platform/data/FileManager.h"
#include "platform/data/RelationManager.h"
#include "platform/data/TableDef.h"

#include <span>
#include <string_view>

namespace TARV {

// One table of the dictionary as code that walks all of them sees it.
struct TableEntry {
    TableId id;
    const platform::data::TableDef* definition;
    void* (*record)(); // this thread's record buffer

    platform::data::FileManager& access() const;
    platform::data::RelationManager& relate() const;

    // Hands `errors` to this thread's FileManager of the table and makes it the reporter that the
    // table's FileManagers on threads started later begin with.
    void setErrors(platform::ErrorReporter* errors) const;
};

// Every table of the dictionary, in TableId order.
std::span<const TableEntry> tables();

const TableEntry& table(TableId id);

// The table with this prefix ("POL"), or null.
const TableEntry* findTable(std::string_view prefix);

// Where this thread's buffer holds the field named "PREFIX:FIELD" ("POL:NRO_POLIZA"); the names are
// matched exactly (upper case). NotFound names the missing table or field.
platform::Result<platform::FieldRef> findField(std::string_view name);

// The field of a table, or null; and where this thread's buffer holds it.
const platform::data::FieldDef* findFieldDef(const platform::data::TableDef& table, std::string_view field);
platform::FieldRef fieldRef(const TableEntry& table, const platform::data::FieldDef& field);

} // namespace TARV
