#include "platform/core/ThreadHooks.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Registered {
    ThreadHooks::Id id;
    bool atStart;
    ThreadHooks::Hook hook;
};

// The hooks are process-wide by nature: they describe every thread, whoever starts it.
struct Registry {
    std::mutex mutex;
    std::vector<Registered> hooks;
    ThreadHooks::Id nextId = 1;
};

// Never destroyed: a library unloaded at process exit removes its hooks after the exit handlers
// have run, and must still find the registry there.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

ThreadHooks::Id add(bool atStart, ThreadHooks::Hook hook) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    ThreadHooks::Id id = r.nextId++;
    r.hooks.push_back({id, atStart, std::move(hook)});
    return id;
}

// Hooks run outside the lock, so a hook may itself register or remove hooks.
std::vector<ThreadHooks::Hook> snapshot(bool atStart) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<ThreadHooks::Hook> hooks;
    for (const Registered& registered : r.hooks) {
        if (registered.atStart == atStart)
            hooks.push_back(registered.hook);
    }
    return hooks;
}

} // namespace

ThreadHooks::Id ThreadHooks::addStartHook(Hook hook) {
    return add(true, std::move(hook));
}

ThreadHooks::Id ThreadHooks::addEndHook(Hook hook) {
    return add(false, std::move(hook));
}

void ThreadHooks::remove(Id id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.hooks, [id](const Registered& registered) { return registered.id == id; });
}

void ThreadHooks::runStartHooks() {
    for (const Hook& hook : snapshot(true))
        hook();
}

void ThreadHooks::runEndHooks() {
    std::vector<Hook> hooks = snapshot(false);
    std::for_each(hooks.rbegin(), hooks.rend(), [](const Hook& hook) { hook(); });
}

} // namespace platform
