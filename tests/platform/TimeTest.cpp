/*
 * Compares the counter, the tick count and the sleep with one another and with steady_clock.
 * Sleeps are checked by a lower bound alone, so one that overruns on a busy machine does no harm.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Time.h"

TEST(Time, CounterRunsAtItsFrequency) {
    int64_t frequency = 0, a = 0, b = 0;
    ASSERT_TRUE(platform::counterFrequency(&frequency));
    EXPECT_GT(frequency, 0);
    ASSERT_TRUE(platform::counterValue(&a));
    platform::sleepMs(20);
    ASSERT_TRUE(platform::counterValue(&b));
    // Multiplying first keeps the fraction of a second: 20500 ticks at 1000000 a second give 20,
    // where dividing first would give 0.
    EXPECT_GE((b - a) * 1000 / frequency, 20);  // at least the time slept
    EXPECT_FALSE(platform::counterValue(nullptr));
}

TEST(Time, TickCountIsMillisecondsOfTheSameClock) {
    int64_t frequency = 0, counter = 0;
    ASSERT_TRUE(platform::counterFrequency(&frequency));
    // The counter is read between two tick counts, so in milliseconds it must lie between them;
    // that needs the same starting point, not just the same rate.
    const uint32_t before = platform::tickCount();
    ASSERT_TRUE(platform::counterValue(&counter));
    const uint32_t after = platform::tickCount();
    const uint32_t fromCounter = static_cast<uint32_t>(counter * 1000 / frequency);
    EXPECT_LE(before, fromCounter);
    EXPECT_LE(fromCounter, after);
}

TEST(Time, SleepLastsAtLeastItsTime) {
    const auto start = std::chrono::steady_clock::now();
    platform::sleepMs(15);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    platform::sleepMs(0);  // yields, returns
}
