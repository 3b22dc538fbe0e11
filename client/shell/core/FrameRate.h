// Frames per second for the scenes' information overlay: the first call
// starts a period, every call counts a frame, and once more than a second
// has passed the rate is worked out and a new period begins.
#pragma once
#include <cstdint>

class FrameRateCounter {
public:
    // The last rate worked out (0 before the first period ends).
    int Count(uint32_t nowMs) {
        if (m_nCount++ == 0)
            m_dwStart = nowMs;
        const uint32_t elapsed = nowMs - m_dwStart;
        if (elapsed > 1000) {
            m_nRate = int(uint64_t(m_nCount) * 1000 / elapsed);
            m_nCount = 0;
        }
        return m_nRate;
    }

private:
    int m_nCount = 0;
    int m_nRate = 0;
    uint32_t m_dwStart = 0;
};
