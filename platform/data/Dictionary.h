#pragma once

#include "platform/data/TableDef.h"

#include <vector>

namespace platform::data {

// Everything the database is made of: the tables with their keys and the relations between them.
// The version grows whenever a release changes the tables, so the schema can be migrated.
struct Dictionary {
    int version = 1;
    std::vector<const TableDef*> tables;
    std::vector<const RelationDef*> relations;
};

} // namespace platform::data
