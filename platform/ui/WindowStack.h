#pragma once

#include <vector>

namespace platform::ui {

class Window;

// The windows open on the calling thread, oldest first. Windows on one thread are modal within it:
// only the top one takes input.
class WindowStack {
public:
    static void push(Window& window);
    static void remove(const Window& window);
    static Window* top();
    static const std::vector<Window*>& windows();
    // Reports every window's recorded changes to its display (Window::flush), oldest first.
    static void flush();
};

} // namespace platform::ui
