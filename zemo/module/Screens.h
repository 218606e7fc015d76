#pragma once

#include "zemo/windows/WindowContext.h"

namespace ZEMO {

// The module-wide objects every window of the module works with: the current error reporter and
// settings object, the translator and the security service over GAX40.
WindowContext windowContext();

} // namespace ZEMO
