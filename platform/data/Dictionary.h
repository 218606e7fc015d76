#pragma once

#include "platform/data/DerivedData.h"
#include "platform/data/TableDef.h"

#include <string_view>
#include <vector>

namespace platform::data {

// Everything the database is made of: the tables with their keys and the relations between them.
// The version grows whenever a release changes the tables, so the schema can be migrated.
struct Dictionary {
    int version = 1;
    std::vector<const TableDef*> tables;
    std::vector<const RelationDef*> relations;
    // The table that records the version; a library with tables of its own in the same database
    // names its own, so each migrates on its own.
    std::string_view versionTable = "schema_version";
    // The table every FileManager write is recorded in (AuditTrail.h); empty for no record.
    std::string_view auditTable = {};
    // What the data layer keeps computed from the tables' rows (DerivedData.h).
    std::vector<const DerivedData*> derived = {};
};

} // namespace platform::data
