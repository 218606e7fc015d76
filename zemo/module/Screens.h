#pragma once

#include "zemo/windows/WindowContext.h"

#include <cstdint>
#include <string_view>

namespace ZEMO {

// The module-wide objects every window of the module works with: the current error reporter and
// settings object, the translator and the security service over GAX40.
WindowContext windowContext();

// QEL900: the record of changes of one record (HistoryWindow), on the calling thread. The
// maintenance browses open it for their highlighted row; it is no exported procedure.
void QEL900(std::string_view table, std::int64_t record, std::string_view key);

} // namespace ZEMO
