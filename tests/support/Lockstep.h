#pragma once

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// What a run in lockstep did: how many steps it ran, and each failed step as "user U, step S: text".
struct LockstepRun {
    int steps = 0;
    std::vector<std::string> failures;
};

// Runs `step(user, n)` for `users` users, each on a thread of its own, every user starting step n
// at the same moment, for at most `maxSteps` steps and no longer than `limit`: for tests of users who
// write at once. `step` answers the failure's text, or nothing; the step after a failure is one no
// user starts.
inline LockstepRun runInLockstep(int users, int maxSteps, std::chrono::seconds limit,
                                 const std::function<std::string(int user, int step)>& step) {
    auto const deadline = std::chrono::steady_clock::now() + limit;
    LockstepRun run;
    std::mutex failuresMutex;
    std::atomic<bool> failed{false};
    bool stop = false;
    std::barrier sync(users, [&]() noexcept {
        stop = failed || run.steps == maxSteps || std::chrono::steady_clock::now() > deadline;
        if (!stop)
            ++run.steps;
    });
    auto work = [&](int user) {
        for (int n = 0;; ++n) {
            sync.arrive_and_wait();
            if (stop)
                return;
            std::string const error = step(user, n);
            if (!error.empty()) {
                std::lock_guard lock(failuresMutex);
                run.failures.push_back("user " + std::to_string(user) + ", step " + std::to_string(n) + ": " +
                                       error);
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int user = 0; user < users; ++user)
        threads.emplace_back(work, user);
    for (std::thread& thread : threads)
        thread.join();
    return run;
}

} // namespace test_support
