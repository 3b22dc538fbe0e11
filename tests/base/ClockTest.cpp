#include <gtest/gtest.h>

#include <vector>

#include "base/ekClock.h"

namespace {

// A counter driven by the test: each read advances it by `step` counts.
class FakeSource : public ekTimeSource {
public:
    bool Frequency(int64_t* out) override {
        ++frequencyAsked;
        *out = frequency;
        return hasCounter;
    }
    bool Counter(int64_t* out) override {
        value += step;
        *out = value;
        return true;
    }
    uint32_t TickCount() override { return tick++; }

    bool hasCounter = true;
    int64_t frequency = 3000;
    int64_t value = 0;
    int64_t step = 1;
    uint32_t tick = 500;
    int frequencyAsked = 0;
};

class Clock : public ::testing::Test {
protected:
    void SetUp() override { ekSetTimeSource(&source); }
    void TearDown() override { ekSetTimeSource(nullptr); }
    FakeSource source;
};

}  // namespace

TEST_F(Clock, AThirdOfAMillisecondPerCallAdvancesEveryThirdCall) {
    std::vector<uint32_t> got;
    for (int i = 0; i < 9; ++i)
        got.push_back(ekGetTime());
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}), got);
    EXPECT_EQ(1, source.frequencyAsked);  // asked once
    for (int i = 0; i < 2990; ++i)
        ekGetTime();
    EXPECT_EQ(1000u, ekGetTime());  // 3000 calls: exactly one second, no drift
}

TEST_F(Clock, FirstCallGivesTheWholeCounterTime) {
    source.frequency = 1000000;
    source.value = 12345678999 - 1;  // 12,345,678.999 ms after the origin
    EXPECT_EQ(12345678u, ekGetTime());
    source.step = 1;  // +0.001 ms: the carried rest makes the millisecond
    EXPECT_EQ(12345679u, ekGetTime());
}

TEST_F(Clock, TotalWrapsAt32Bits) {
    source.frequency = 1000;
    source.value = 0xFFFFFFFFll - 1;
    EXPECT_EQ(0xFFFFFFFFu, ekGetTime());
    source.step = 2;
    EXPECT_EQ(1u, ekGetTime());
}

TEST_F(Clock, WithoutACounterTheTickCountIsUsed) {
    // No counter at all, or one that gives a zero frequency.
    for (bool zeroFrequency : {false, true}) {
        ekSetTimeSource(&source);
        source.hasCounter = zeroFrequency;
        source.frequency = zeroFrequency ? 0 : 3000;
        source.tick = 500;
        source.frequencyAsked = 0;
        EXPECT_EQ(500u, ekGetTime());
        EXPECT_EQ(501u, ekGetTime());
        source.hasCounter = true;
        source.frequency = 3000;
        EXPECT_EQ(502u, ekGetTime());  // the answer is kept: no second ask
        EXPECT_EQ(1, source.frequencyAsked);
    }
}

TEST_F(Clock, TimerTicksPausesAndKeepsTheTickTime) {
    source.frequency = 1000;  // one millisecond per counter read
    IClockTimer* timer = ekCreateClockTimer();
    EXPECT_EQ(-1, timer->GetTime());
    EXPECT_EQ(0, timer->GetDelta());

    timer->Tick();  // reads 1 ms
    EXPECT_EQ(0, timer->GetDelta());
    EXPECT_EQ(1, timer->GetTime());

    source.step = 10;
    timer->Tick();  // 11
    EXPECT_EQ(10, timer->GetDelta());
    EXPECT_EQ(11, timer->GetTime());

    ekGetTime();  // 21: the timer still shows its own tick
    EXPECT_EQ(11, timer->GetTime());

    timer->Pause();
    timer->Tick();  // 31, paused
    EXPECT_EQ(0, timer->GetDelta());
    EXPECT_EQ(31, timer->GetTime());

    timer->Resume();
    timer->Tick();  // 41: measured from the paused tick
    EXPECT_EQ(10, timer->GetDelta());
    EXPECT_EQ(0, timer->Release());
}

TEST(ClockPlatform, RealClockMovesForward) {
    ekSetTimeSource(nullptr);
    const uint32_t a = ekGetTime();
    const uint32_t b = ekGetTime();
    EXPECT_LE(a, b);
    EXPECT_GT(a, 0u);  // the counter runs since boot
}
