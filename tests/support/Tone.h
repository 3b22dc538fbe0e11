// Test tones and the level of one frequency in a signal (Goertzel).
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace ektest {

// A sine of hz at rate, peak amplitude, n samples.
inline std::vector<int16_t> Sine(double hz, int rate, double amplitude, size_t n) {
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
    return out;
}

// The amplitude of hz in every step-th sample from first (one channel of
// interleaved frames): a full-scale sine of amplitude A gives about A.
inline double ToneLevel(const std::vector<int16_t>& samples, size_t first, size_t step, double hz, int rate) {
    const double w = 2 * M_PI * hz / rate;
    const double k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = first; i < samples.size(); i += step, ++n) {
        const double s = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    if (n == 0)
        return 0;
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / double(n);
}

}  // namespace ektest
