#pragma once

#include "zemo/module/SecurityQueues.h"

#include <string_view>

namespace ZEMO {

// A GAXQUEUECTL record holding `name` without its trailing blanks, as the fixed text(41) it is:
// padded with blanks (cut at 41 characters) and ended by a zero byte.
GAXQUEUECTLRecord controlRecord(std::string_view name);

// The control name a GAXQUEUECTL record holds, without the blanks that pad it.
std::string_view controlName(const GAXQUEUECTLRecord& record);

} // namespace ZEMO
