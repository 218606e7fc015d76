/*
 * Runs a callable on a POSIX thread behind a move-only handle. The callable crosses pthread_create
 * as a raw pointer to a heap copy, which the entry function takes over and frees. The joinable
 * flag records that the thread still has to be joined or detached, and whichever happens first
 * clears it.
 */
#include "platform/core/Thread.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace platform {

namespace {

void* threadEntry(void* argument) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

Error threadError(const char* what, int code) {
    return makeError(ErrorCategory::Internal, std::string("No se pudo iniciar el hilo: ") + what,
                     std::to_string(code));
}

} // namespace

Result<Thread> Thread::start(std::function<void()> body, std::size_t stackSize) {
    pthread_attr_t attributes;
    if (int code = pthread_attr_init(&attributes); code != 0)
        return threadError("atributos", code);
    int code = pthread_attr_setstacksize(&attributes, std::max(stackSize, defaultStackSize));
    if (code != 0) {
        pthread_attr_destroy(&attributes);
        return threadError("tamaño de pila", code);
    }
    // Stays owned here until pthread_create succeeds, so a failed start still frees the body.
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    Thread thread;
    code = pthread_create(&thread.m_thread, &attributes, threadEntry, owned.get());
    pthread_attr_destroy(&attributes);
    if (code != 0)
        return threadError("creación", code);
    (void)owned.release(); // the new thread owns the body now
    thread.m_joinable = true;
    return thread;
}

// Clearing the source's flag keeps its destructor from detaching the thread that has just moved
// here.
Thread::Thread(Thread&& other) noexcept
    : m_thread(other.m_thread), m_joinable(std::exchange(other.m_joinable, false)) {}

// A thread still held is detached before its id is overwritten, since nothing could join or detach
// it afterwards.
Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        if (m_joinable)
            detach();
        m_thread = other.m_thread;
        m_joinable = std::exchange(other.m_joinable, false);
    }
    return *this;
}

Thread::~Thread() {
    if (m_joinable)
        detach();
}

void Thread::join() {
    if (!m_joinable)
        return;
    pthread_join(m_thread, nullptr);
    m_joinable = false;
}

void Thread::detach() {
    if (!m_joinable)
        return;
    pthread_detach(m_thread);
    m_joinable = false;
}

} // namespace platform
