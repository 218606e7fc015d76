#pragma once

#include "libs/tarv/TableId.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <ostream>

namespace TARV {

// Writes a table as UTF-8 CSV in the order of its first key: a header naming every field, then one
// line per record in the form importCsv reads. Returns the number of records written.
platform::Result<std::size_t> exportCsv(TableId table, std::ostream& out);

} // namespace TARV
