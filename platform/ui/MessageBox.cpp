#include "platform/ui/MessageBox.h"

#include "platform/ui/Display.h"
#include "platform/ui/ThreadDisplay.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStack.h"

#include <atomic>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {
std::atomic<std::uint64_t> nextBoxId{1};
}

MessageButton MessageBox::show(std::string text, std::string caption, MessageIcon icon, std::uint8_t buttons,
                               MessageButton defaultButton) {
    Display* display = ThreadDisplay::current();
    if (!display)
        return defaultButton;

    MessageBoxRequest box;
    box.id = nextBoxId++;
    box.window = WindowStack::top() ? WindowStack::top()->id() : 0;
    box.text = std::move(text);
    box.caption = std::move(caption);
    box.icon = icon;
    box.buttons = buttons;
    box.defaultButton = defaultButton;

    auto queue = EventQueue::current();
    // What the windows changed before the question is on screen before it.
    WindowStack::flush();
    display->messageBoxShown(box, queue);
    // What the thread posted to itself must still happen once the box is answered.
    std::vector<Event> deferred;
    MessageButton answer = MessageButton::None;
    while (answer == MessageButton::None) {
        Event event = queue->wait();
        if (event.kind == EventKind::Answer && event.target == box.id) {
            // Answering with no button is pressing Enter: the default button.
            auto chosen = event.button == 0 ? defaultButton : static_cast<MessageButton>(event.button);
            if (box.offers(chosen))
                answer = chosen;
            else
                display->inputRefused(0, 0, "El mensaje no ofrece esa respuesta.");
        } else if (event.internal) {
            deferred.push_back(std::move(event));
        } else {
            Window::refuse(display, event.target, event.control, "Responda primero al mensaje abierto.");
        }
    }
    display->messageBoxClosed(box.id);
    for (Event& event : deferred)
        queue->post(std::move(event));
    return answer;
}

} // namespace platform::ui
