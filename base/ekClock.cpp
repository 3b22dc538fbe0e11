#include "base/ekClock.h"

#include "base/ekObjectImpl.h"
#include "platform/Time.h"

namespace {

class PlatformTimeSource : public ekTimeSource {
public:
    bool Frequency(int64_t* out) override { return platform::counterFrequency(out); }
    bool Counter(int64_t* out) override { return platform::counterValue(out); }
    uint32_t TickCount() override { return platform::tickCount(); }
};

PlatformTimeSource g_platformSource;
ekTimeSource* g_pSource = &g_platformSource;

// What ekGetTime keeps between calls (main thread only).
int64_t g_nFrequency = 0;  // 0: not asked yet; -1: no counter
int64_t g_nPrevious = 0;
int64_t g_nRemainder = 0;  // counter ticks x 1000 short of a millisecond
uint32_t g_nTotal = 0;

class ekClockTimer final : public ekObjectImpl<ekClockTimer, IClockTimer> {
public:
    static constexpr const char* kInterfaceName = "IClockTimer";
    static constexpr int kVersion = 1;

    int Tick() override {
        const int last = m_nLast;
        const int now = static_cast<int>(ekGetTime());
        m_nLast = now;
        const int delta = last == -1 ? 0 : now - last;
        m_nDelta = m_bPaused ? 0 : delta;
        return delta;
    }
    void Pause() override { m_bPaused = 1; }
    void Resume() override { m_bPaused = 0; }
    int GetDelta() override { return m_nDelta; }
    int GetTime() override { return m_nLast; }

private:
    int m_bPaused = 0;
    int m_nDelta = 0;
    int m_nLast = -1;  // never ticked
};

}  // namespace

uint32_t ekGetTime() {
    if (g_nFrequency < 0)
        return g_pSource->TickCount();
    if (g_nFrequency == 0) {
        int64_t frequency = 0;
        // A zero frequency would divide by zero below: no counter either.
        if (!g_pSource->Frequency(&frequency) || frequency <= 0) {
            g_nFrequency = -1;
            return g_pSource->TickCount();
        }
        g_nFrequency = frequency;
    }
    int64_t now = 0;
    if (!g_pSource->Counter(&now))
        now = g_nPrevious;
    // 128-bit intermediate: the first call multiplies the whole counter
    // since its origin by 1000.
    const __int128 d = static_cast<__int128>(now - g_nPrevious) * 1000 + g_nRemainder;
    const __int128 whole = d / g_nFrequency;
    g_nRemainder = static_cast<int64_t>(d % g_nFrequency);
    g_nTotal += static_cast<uint32_t>(whole);  // wraps at 32 bits
    g_nPrevious = now;
    return g_nTotal;
}

void ekSetTimeSource(ekTimeSource* source) {
    g_pSource = source ? source : &g_platformSource;
    g_nFrequency = 0;
    g_nPrevious = 0;
    g_nRemainder = 0;
    g_nTotal = 0;
}

IClockTimer* ekCreateClockTimer() { return new ekClockTimer; }
