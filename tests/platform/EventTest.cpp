/*
 * Checks the two kinds of event, one that stays set until it is reset and one that a successful
 * wait clears, by single waits and by waits on a list. A zero time-out only polls, so in the
 * single-threaded tests the result depends just on the calls before it. The threaded tests share
 * events by reference and join their threads before those events go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/Event.h"

using platform::Event;

namespace {
using Clock = std::chrono::steady_clock;
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
}  // namespace

TEST(Event, ManualResetStaysSetUntilReset) {
    Event e(true);
    ASSERT_TRUE(e.valid());
    EXPECT_FALSE(e.wait(0));
    e.set();
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait(0));
    e.reset();
    EXPECT_FALSE(e.wait(0));
    Event initially(true, true);
    EXPECT_TRUE(initially.wait(0));
}

TEST(Event, AutoResetLetsOneWaitThroughPerSet) {
    Event e(false);
    e.set();
    e.set();  // still one: an event is set or clear, it does not count
    EXPECT_TRUE(e.wait(0));
    EXPECT_FALSE(e.wait(0));
    e.set();
    e.reset();
    EXPECT_FALSE(e.wait(0));
    Event initially(false, true);
    EXPECT_TRUE(initially.wait(0));
    EXPECT_FALSE(initially.wait(0));
}

TEST(Event, TimedWaitEndsNoEarlierThanItsTimeOut) {
    Event e(false);
    const auto start = Clock::now();
    EXPECT_FALSE(e.wait(30));
    EXPECT_GE(MsSince(start), 30);
    Event* both[] = {&e, &e};
    EXPECT_EQ(platform::kWaitTimeout, platform::waitForAny(both, 2, 10));
}

TEST(Event, WaitForAnyGivesTheLowestSetIndex) {
    Event a(false), b(true), c(false);
    Event* list[] = {&a, &b, &c};
    EXPECT_EQ(platform::kWaitTimeout, platform::waitForAny(list, 3, 0));
    c.set();
    b.set();
    // Both b and c are set here. Index 1 wins and c must stay set, which the wait after b.reset()
    // shows by giving 2.
    EXPECT_EQ(1, platform::waitForAny(list, 3, 0));
    EXPECT_EQ(1, platform::waitForAny(list, 3, 0));  // manual: still set
    b.reset();
    EXPECT_EQ(2, platform::waitForAny(list, 3, 0));
    EXPECT_EQ(platform::kWaitTimeout, platform::waitForAny(list, 3, 0));  // c consumed

    Event* bad[] = {&a, nullptr};
    EXPECT_EQ(platform::kWaitFailed, platform::waitForAny(bad, 2, 0));
    EXPECT_EQ(platform::kWaitFailed, platform::waitForAny(list, 0, 0));
    EXPECT_EQ(platform::kWaitFailed, platform::waitForAny(nullptr, 1, 0));
}

TEST(Event, SetOnAnotherThreadWakesAnEndlessWait) {
    Event stop(true), work(false);
    Event* list[] = {&stop, &work};
    // If the set comes before the wait begins, the event stays set and the wait still returns; the
    // sleep only makes real blocking likely.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        work.set();
    });
    EXPECT_EQ(1, platform::waitForAny(list, 2, platform::kWaitInfinite));
    setter.join();
}

TEST(Event, EachAutoResetSetReleasesExactlyOneWaiter) {
    Event e(false), quit(true);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            Event* list[] = {&e, &quit};
            // Index 0 is e, so a waiter loops while it keeps taking e. Index 1 ends it, and quit
            // is manual-reset so that one set ends all four.
            while (platform::waitForAny(list, 2, platform::kWaitInfinite) == 0)
                ++passed;
        });
    for (int i = 0; i < 3; ++i) {
        const int before = passed.load();
        e.set();
        // Wait until some waiter took it before setting again.
        for (int spin = 0; spin < 2000 && passed.load() == before; ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Gives a second waiter wrongly released by a single set the time to count itself before quit
    // ends the loops.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    quit.set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(3, passed.load());
}
