#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <functional>
#include <pthread.h>

namespace platform {

// An operating-system thread with a stack size of our choosing. Procedures of the module run whole
// screens, database statements included, on these threads, so the default stack is generous: the
// memory is only reserved, not used, until the thread touches it.
class Thread {
public:
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's red zones make every frame several times larger.
    static constexpr std::size_t defaultStackSize = 64u * 1024 * 1024;
#else
    static constexpr std::size_t defaultStackSize = 8u * 1024 * 1024;
#endif
    // A stack smaller than the default is raised to it: the tiny stacks that old code asks for
    // (25000 bytes) overflow as soon as a procedure reaches the database.
    static Result<Thread> start(std::function<void()> body, std::size_t stackSize = defaultStackSize);

    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // A thread still joinable when its handle goes is detached: it runs on by itself.
    ~Thread();

    bool joinable() const {
        return m_joinable;
    }
    void join();
    void detach();

private:
    Thread() = default;

    pthread_t m_thread{};
    bool m_joinable = false;
};

} // namespace platform
