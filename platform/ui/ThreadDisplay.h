#pragma once

namespace platform::ui {

class Display;

// The display of the calling thread's windows. The host sets it once on the thread that runs the
// frame; every thread started through ScreenThread takes the display of the thread that started it,
// so screens opened from the frame's menu reach the same display. A thread with no display still
// runs its windows, unseen, and its errors go to the log only.
class ThreadDisplay {
public:
    static Display* current();
    static void set(Display* display);
};

} // namespace platform::ui
