#pragma once

#include "platform/core/Result.h"

#include <sqlite3.h>

namespace platform::data::sqlite {

// The error of a failed SQLite call: the category its extended result code falls in, the engine's
// message, and the extended code itself.
Error makeError(sqlite3* database, int code);

} // namespace platform::data::sqlite
