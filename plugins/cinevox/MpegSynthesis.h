// The polyphase synthesis filter bank of MPEG audio, at full, half or
// quarter rate: per slot, 32 >> d subband samples become 32 >> d output
// samples in 16-bit units. The window is generated from eight cosine
// terms rather than taken from a table.
#pragma once
#include <cstdint>

class MpegSynthesis {
public:
    // Rate exponent 0..2; clears the state.
    void Reset(int downsampling);
    // One slot: in holds 32 >> d subband samples, out gets 32 >> d samples
    // written every step floats.
    void Slot(const float* in, float* out, int step);

    // The generated window W(n) for n = 0..511, before its signs (tests).
    static const float* Window();

private:
    int m_nBands = 32;
    int m_nPos = 0;
    const float* m_pWindow = nullptr;
    alignas(16) float m_ring[16][64] = {};
};
