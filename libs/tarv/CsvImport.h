#pragma once

#include "libs/tarv/TableId.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <istream>

namespace TARV {

// Adds the records of a UTF-8 CSV file to a table. The first line names the fields (in any order,
// upper or lower case; a field left out stays empty); each following line is one record, with dates
// as yyyy-mm-dd and numbers with "." for decimals. Everything goes in one transaction: a row that
// does not fit (an unknown field, a bad value, a duplicate key) is reported with its line and field
// and nothing at all is written. Returns the number of records added. Uses this thread's table and
// leaves its record buffer as it found it.
platform::Result<std::size_t> importCsv(TableId table, std::istream& in);

} // namespace TARV
