#pragma once

#include "platform/ui/MessageBoxRequest.h"

#include <cstdint>
#include <string>

namespace platform::ui {

// A modal question or notice on the calling thread's display. The thread waits, on its own event
// queue, until the user answers; input meant for windows meanwhile is refused. A thread without a
// display answers with the default button at once.
class MessageBox {
public:
    static MessageButton show(std::string text, std::string caption,
                              MessageIcon icon = MessageIcon::Information,
                              std::uint8_t buttons = static_cast<std::uint8_t>(MessageButton::Ok),
                              MessageButton defaultButton = MessageButton::Ok);
};

} // namespace platform::ui
