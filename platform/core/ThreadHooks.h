#pragma once

#include <functional>

namespace platform {

// Work that runs on every thread the platform starts: start hooks before the thread's procedure, end
// hooks after it (in reverse order of registration). A module registers here what each of its threads
// must set up and tear down, such as closing the list views a thread opened.
class ThreadHooks {
public:
    using Hook = std::function<void()>;
    using Id = int;

    static Id addStartHook(Hook hook);
    static Id addEndHook(Hook hook);
    // Removes a hook; a module removes its own before it is unloaded.
    static void remove(Id id);

    // The platform calls these on each thread it starts; a host calls them around its own threads.
    static void runStartHooks();
    static void runEndHooks();
};

} // namespace platform
