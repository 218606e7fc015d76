#include "platform/core/InputScope.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

thread_local int t_depth = 0;
thread_local std::vector<std::shared_ptr<InputScope::Held>> t_held;

} // namespace

InputScope::InputScope() {
    ++t_depth;
}

InputScope::~InputScope() {
    if (--t_depth == 0)
        releaseHeld();
}

bool InputScope::active() {
    return t_depth > 0;
}

bool InputScope::hold(std::shared_ptr<Held> held) {
    if (std::find(t_held.begin(), t_held.end(), held) != t_held.end())
        return false;
    t_held.push_back(std::move(held));
    return true;
}

void InputScope::releaseHeld() {
    // Taken out first: a release may run code that holds again, which then lands in the thread's
    // list anew. The list's memory is kept for the next input.
    std::vector<std::shared_ptr<Held>> held;
    held.swap(t_held);
    for (const auto& each : held)
        each->release();
    held.clear();
    if (t_held.empty())
        t_held.swap(held);
}

} // namespace platform
