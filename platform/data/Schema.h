#pragma once

#include "platform/core/Result.h"
#include "platform/data/Connection.h"
#include "platform/data/Dictionary.h"

namespace platform::data {

// Creates the dictionary's tables and indexes when the database lacks them and records the
// dictionary's version; refuses a database whose schema is newer than the dictionary. All in one
// transaction, so two processes starting at once do not both create.
Result<void> createSchema(Connection& connection, const Dictionary& dictionary);

} // namespace platform::data
