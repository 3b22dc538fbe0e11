// The fly note: the three values of the position the server keeps for the
// player to fly back to, and the cool-down of flying back, its length and
// start on the client's clock (ms), while it runs.
#pragma once
#include <cstdint>

class FlyNoteData {
public:
    enum { kValues = 3 };

    void SetValues(const uint32_t (&values)[kValues]) {
        for (int k = 0; k < kValues; ++k)
            m_nValues[k] = values[k];
    }
    uint32_t GetValue(int k) const { return k >= 0 && k < kValues ? m_nValues[k] : 0; }

    void StartCoolDown(uint32_t lengthMs, uint32_t now) {
        m_bCoolingDown = true;
        m_nCoolDownMs = lengthMs;
        m_nCoolDownStart = now;
    }
    // Ended now: no length left.
    void EndCoolDown(uint32_t now) {
        m_bCoolingDown = false;
        m_nCoolDownMs = 0;
        m_nCoolDownStart = now;
    }
    bool IsCoolingDown() const { return m_bCoolingDown; }
    uint32_t GetCoolDownMs() const { return m_nCoolDownMs; }
    uint32_t GetCoolDownStart() const { return m_nCoolDownStart; }

private:
    uint32_t m_nValues[kValues] = {};
    uint32_t m_nCoolDownMs = 0;
    uint32_t m_nCoolDownStart = 0;
    bool m_bCoolingDown = false;
};
