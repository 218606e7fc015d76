#pragma once

#include "platform/data/Dictionary.h"
#include "platform/data/TableDef.h"

// The definitions of the security service's tables. They live in the same database as the
// application's tables and carry a schema version of their own, so either set can grow without
// the other.
namespace GAX40::Tables {

extern const platform::data::TableDef GAXUSU; // users
extern const platform::data::TableDef GAXDER; // procedure rights of users and groups
extern const platform::data::TableDef GAXSPR; // control-security flag per procedure
extern const platform::data::TableDef GAXSCC; // control rules per group
extern const platform::data::TableDef GAXFIC; // technical sheets

// Every table, as the schema is created from them. The version, kept in GAXVERSION, grows whenever a
// release adds a table or a key.
const platform::data::Dictionary& dictionary();

} // namespace GAX40::Tables
