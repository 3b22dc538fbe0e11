// A clock for tests: ekGetTime moves only when the test says so.
#pragma once
#include <cstdint>

#include "base/ekClock.h"

namespace ektest {

// Milliseconds that advance only through Advance (the loop's sleep calls it).
class ManualTime final : public ekTimeSource {
public:
    ManualTime() { ekSetTimeSource(this); }
    ~ManualTime() { ekSetTimeSource(nullptr); }
    bool Frequency(int64_t* out) override {
        *out = 1000;
        return true;
    }
    bool Counter(int64_t* out) override {
        *out = m_now;
        return true;
    }
    uint32_t TickCount() override { return static_cast<uint32_t>(m_now); }
    void Advance(uint32_t ms) { m_now += ms; }

private:
    int64_t m_now = 1000;
};

}  // namespace ektest
