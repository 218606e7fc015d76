#pragma once

#include "platform/core/Result.h"
#include "platform/data/Connection.h"

namespace GAX40 {

// The version of the security tables. It grows whenever a release adds a table or a key.
inline constexpr int schemaVersion = 1;

// Creates the security tables and their keys in the connection's database when they are missing,
// and records their version in a table of their own (GAXVERSION), apart from the application
// tables' version, so either set can grow without the other. Refuses a database whose security
// tables are newer than this program. One transaction, so two processes starting at once do not
// both create.
platform::Result<void> createSchema(platform::data::Connection& connection);

} // namespace GAX40
