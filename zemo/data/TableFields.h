#pragma once

#include "platform/core/FieldRef.h"

#include <string_view>

namespace ZEMO {

// Where this thread's record buffer holds the field named "IND:INDICE"; an empty reference when the
// dictionary has no such field, which keeps a window definition naming it from opening.
platform::FieldRef tableField(std::string_view name);

} // namespace ZEMO
