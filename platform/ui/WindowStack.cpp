#include "platform/ui/WindowStack.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::ui {

namespace {
thread_local std::vector<Window*> t_windows;
}

void WindowStack::push(Window& window) {
    t_windows.push_back(&window);
}

void WindowStack::remove(const Window& window) {
    std::erase(t_windows, &window);
}

Window* WindowStack::top() {
    return t_windows.empty() ? nullptr : t_windows.back();
}

const std::vector<Window*>& WindowStack::windows() {
    return t_windows;
}

void WindowStack::flush() {
    // A display may not open or close windows while it is told, so the list stays as it is.
    for (Window* window : t_windows)
        window->flush();
}

} // namespace platform::ui
