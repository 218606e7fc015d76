#pragma once

#include "platform/core/Requests.h"

#include <cstdint>
#include <string_view>

namespace ZEMO {

// What a control rule does to a control of a window that opens.
enum class ControlEffect : std::uint8_t {
    Unchanged,
    Hide,
    Disable,
};

// The effect of `rule` (SCCNOEJEC then SCCVER; a missing character counts as a blank) on a control
// of a window running with `request`. "1" stops the control: "1D" (or "1d") leaves it shown but
// disabled, "1" with any other second character hides it. "2" with a non-blank second character
// disables it only while the window changes a record. Anything else leaves it as designed.
ControlEffect controlEffect(std::string_view rule, platform::Request request);

} // namespace ZEMO
