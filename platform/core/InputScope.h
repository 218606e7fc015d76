#pragma once

#include <memory>

namespace platform {

// The time a thread spends taking one input. A layer below may keep something for the length of
// the input instead of taking and giving it back at every call (the data layer keeps one read
// transaction instead of one per statement); it registers it here, and it is let go when the
// outermost scope on the thread ends and whenever the thread is about to wait for an event, so
// that nothing stays held while a window waits for the user.
class InputScope {
public:
    // What a layer keeps for an input; release() gives it back and may be called once per hold.
    class Held {
    public:
        virtual ~Held() = default;
        virtual void release() = 0;
    };

    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

    // Whether this thread is taking an input now.
    static bool active();
    // Registers what was taken for the input: true when it was not held on this thread yet, false
    // when it was (it is then released once).
    static bool hold(std::shared_ptr<Held> held);
    // Gives back everything held on this thread; the thread waits, or the input is over. What the
    // input does after it takes anew what it needs.
    static void releaseHeld();
};

} // namespace platform
