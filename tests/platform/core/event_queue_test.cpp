// The per-thread event queue: posting from anywhere, waiting on the owner, and idleness.

#include "platform/core/ProcedureThread.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// A limit for waits that should end almost at once, long enough that a slow machine does not fail
// the test.
constexpr auto hung = std::chrono::minutes(1);

TEST(EventQueue, DeliversPostsInOrderToItsOwner) {
    std::vector<int> controls;
    auto thread = ProcedureThread::start([&] {
        auto queue = EventQueue::current();
        // CloseWindow ends the loop without being recorded, so it has to be posted last.
        for (Event event = queue->wait(); event.kind != EventKind::CloseWindow; event = queue->wait())
            controls.push_back(event.control);
    });
    ASSERT_TRUE(thread);
    for (int control : {3, 1, 2})
        thread->queue()->post({EventKind::Accepted, 0, control});
    thread->queue()->post({EventKind::CloseWindow});
    // The other thread fills the vector without a lock, so it may be read only after the join.
    thread->join();
    EXPECT_EQ(controls, (std::vector<int>{3, 1, 2}));
}

TEST(EventQueue, IsIdleOnlyWhileItsOwnerWaitsOnAnEmptyQueue) {
    EventQueue queue;
    EXPECT_FALSE(queue.idle()) << "nobody waits yet";
    queue.post({EventKind::Accepted, 0, 1});
    // Nobody else posts to this queue, so a wait that blocked here would hang the test.
    EXPECT_EQ(queue.wait().control, 1) << "a queued event is taken without blocking";

    auto thread = ProcedureThread::start([] {
        // Two waits let the thread go idle twice: the first post wakes it into the second wait,
        // and the second post lets it end.
        auto own = EventQueue::current();
        own->wait();
        own->wait();
    });
    ASSERT_TRUE(thread);
    ASSERT_TRUE(thread->waitIdle(hung));
    EXPECT_TRUE(thread->queue()->idle());
    thread->queue()->post({});
    // Until the owner has taken the event and waits again, the thread is not idle.
    EXPECT_TRUE(thread->waitIdle(hung));
    thread->queue()->post({});
    thread->join();
    EXPECT_TRUE(thread->finished());
    EXPECT_TRUE(thread->waitIdle(std::chrono::milliseconds(0))) << "an ended thread counts as idle";
}

TEST(EventQueue, ClosedQueueDropsPosts) {
    EventQueue queue;
    queue.close();
    queue.post({EventKind::Accepted, 0, 1});
    // The post came after close, so there is nothing to take.
    EXPECT_FALSE(queue.poll());
    EXPECT_TRUE(queue.closed());
}

} // namespace
