/*
 * Checks the life of a thread object from before its start to after its end, and how priorities
 * apply to it. Where a test must catch a thread while it runs, the body waits on an event until
 * the checks are done, so the outcome does not hang on timing.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>

#include "platform/Event.h"
#include "platform/Thread.h"

using platform::Thread;
using platform::ThreadPriority;

TEST(Thread, RunsItsBodyAndReportsItsEnd) {
    platform::Event go(true);
    std::atomic<int> ran{0};
    std::atomic<int> tid{0};
    Thread t;
    EXPECT_TRUE(t.wait(0));  // nothing started
    ASSERT_TRUE(t.start([&] {
        go.wait();
        tid = platform::currentThreadId();
        ran = 1;
    }));
    EXPECT_FALSE(t.start([] {}));  // one body per thread object
    EXPECT_TRUE(t.running());
    // The body is still held at the event, so this wait has to time out.
    EXPECT_FALSE(t.wait(10));
    go.set();
    EXPECT_TRUE(t.wait());
    EXPECT_FALSE(t.running());
    t.join();
    EXPECT_EQ(1, ran.load());
    EXPECT_NE(platform::currentThreadId(), tid.load());
    EXPECT_FALSE(t.start(nullptr));
}

TEST(Thread, PriorityIsBestEffort) {
    platform::Event go(true);
    Thread t;
    // A priority can be set only while there is a thread to take it: this fails before the start,
    // and the same call fails after the join.
    EXPECT_FALSE(t.setPriority(ThreadPriority::Normal));  // not started
    ASSERT_TRUE(t.start([&] { go.wait(); }));
    // Lowering is always allowed; raising may be refused, never fatal.
    EXPECT_TRUE(t.setPriority(ThreadPriority::Lowest));
    t.setPriority(ThreadPriority::Highest);
    go.set();
    t.join();
    EXPECT_FALSE(t.setPriority(ThreadPriority::Lowest));
}

// The calling thread's own priority changes, not the program's.
TEST(Thread, CurrentThreadPriorityIsTheCallersAlone) {
    const int mine = getpriority(PRIO_PROCESS, id_t(platform::currentThreadId()));
    // Nice values run from -20 to 19, so -100 cannot be mistaken for one if the body never stores
    // a result.
    std::atomic<int> theirs{-100};
    Thread t;
    ASSERT_TRUE(t.start([&] {
        if (platform::setCurrentThreadPriority(ThreadPriority::Lowest))
            theirs = getpriority(PRIO_PROCESS, id_t(platform::currentThreadId()));
    }));
    t.join();
    // Lowest shows up as nice value 10 in the thread that asked for it, while the caller's own
    // value stays as read at the start.
    EXPECT_EQ(10, theirs.load());
    EXPECT_EQ(mine, getpriority(PRIO_PROCESS, id_t(platform::currentThreadId())));
}

TEST(Thread, DestructorWaitsForTheBody) {
    // Declared outside the block so that it outlives the thread, whose body writes to it by
    // reference.
    std::atomic<int> ran{0};
    {
        Thread t;
        ASSERT_TRUE(t.start([&] { ran = 1; }));
    }
    EXPECT_EQ(1, ran.load());
}
