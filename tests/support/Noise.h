// Incompressible test bytes, the same for the same seed.
#pragma once
#include <random>
#include <string>

namespace ektest {

inline std::string Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, 0);
    for (char& c : out)
        c = char(rng());
    return out;
}

}  // namespace ektest
