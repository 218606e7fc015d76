/*
 * Keeps one display pointer per thread, null until set() runs on that thread.
 */
#include "platform/ui/ThreadDisplay.h"

namespace platform::ui {

namespace {
thread_local Display* t_display = nullptr;
}

Display* ThreadDisplay::current() {
    return t_display;
}

void ThreadDisplay::set(Display* display) {
    t_display = display;
}

} // namespace platform::ui
