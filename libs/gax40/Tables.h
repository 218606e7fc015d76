#pragma once

#include "platform/data/TableDef.h"

#include <array>

// The definitions of the security service's tables. They live in the same database as the
// application's tables and carry a schema version of their own (Schema.h).
namespace GAX40::Tables {

extern const platform::data::TableDef GAXUSU; // users
extern const platform::data::TableDef GAXDER; // procedure rights of users and groups
extern const platform::data::TableDef GAXSPR; // control-security flag per procedure
extern const platform::data::TableDef GAXSCC; // control rules per group
extern const platform::data::TableDef GAXFIC; // technical sheets

// Every table, in creation order.
const std::array<const platform::data::TableDef*, 5>& all();

} // namespace GAX40::Tables
