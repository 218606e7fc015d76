// Threads started by the platform: their stack, their hooks and their own thread_local state.

#include "platform/core/ProcedureThread.h"
#include "platform/core/ThreadHooks.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

using namespace platform;

namespace {

thread_local int t_value = 0;

// Keeps the compiler from folding the large frame away.
int touchStack(std::size_t bytes) {
    std::vector<char> probe(1); // heap, for comparison only
    char* frame = static_cast<char*>(__builtin_alloca(bytes));
    std::memset(frame, 1, bytes);
    return frame[bytes - 1] + probe[0];
}

TEST(Thread, GivesProceduresAStackThatRealCodeSurvives) {
    int result = 0;
    auto thread = ProcedureThread::start([&] { result = touchStack(2 * 1024 * 1024); });
    ASSERT_TRUE(thread);
    thread->join();
    EXPECT_EQ(result, 1);
    // Asking for a tiny stack still gets a usable one.
    auto small = ProcedureThread::start([&] { result = touchStack(2 * 1024 * 1024); }, 25000);
    ASSERT_TRUE(small);
    small->join();
    EXPECT_EQ(result, 1);
}

TEST(Thread, RunsStartAndEndHooksAroundEveryProcedure) {
    std::mutex mutex;
    std::vector<std::string> log;
    auto record = [&](std::string entry) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    };
    auto start = ThreadHooks::addStartHook([&] {
        t_value = 7;
        record("start");
    });
    auto endFirst = ThreadHooks::addEndHook([&] { record("end first, value " + std::to_string(t_value)); });
    auto endSecond = ThreadHooks::addEndHook([&] { record("end second"); });

    auto thread = ProcedureThread::start([&] { record("procedure, value " + std::to_string(t_value)); });
    ASSERT_TRUE(thread);
    thread->join();
    EXPECT_EQ(log,
              (std::vector<std::string>{"start", "procedure, value 7", "end second", "end first, value 7"}));
    EXPECT_EQ(t_value, 0) << "the hooks ran on the new thread only";

    ThreadHooks::remove(start);
    ThreadHooks::remove(endFirst);
    ThreadHooks::remove(endSecond);
    log.clear();
    auto after = ProcedureThread::start([&] { record("procedure"); });
    ASSERT_TRUE(after);
    after->join();
    EXPECT_EQ(log, (std::vector<std::string>{"procedure"}));
}

TEST(Thread, TwoThreadsNeverShareThreadLocalState) {
    // Each thread sets its value, waits for the other to set its own, then reads it back.
    std::vector<int> seen(2);
    auto body = [&](int index) {
        return [&seen, index] {
            t_value = index + 1;
            EventQueue::current()->wait(); // the test posts once both have set their value
            seen[index] = t_value;
        };
    };
    auto first = ProcedureThread::start(body(0));
    auto second = ProcedureThread::start(body(1));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->waitIdle(std::chrono::minutes(1)));
    ASSERT_TRUE(second->waitIdle(std::chrono::minutes(1)));
    first->queue()->post({});
    second->queue()->post({});
    first->join();
    second->join();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

} // namespace
