// The sound effects' WAVE reader from untrusted bytes: the header walk,
// the data chunk and the samples the mixer would be given.
#include <cstdint>
#include <vector>

#include "plugins/sonarix/WaveFile.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;
    WaveFile wave;
    if (wave.Open(path.c_str())) {
        std::vector<uint8_t> bytes;
        if (wave.ReadData(&bytes) && bytes.size() != wave.GetDataSize())
            __builtin_trap();
    }
    std::vector<int16_t> samples;
    int rate = 0;
    if (LoadWaveSound(path.c_str(), &samples, &rate)) {
        volatile int32_t sum = 0;
        for (int16_t s : samples)
            sum = sum + s;
        if (samples.empty() || rate < 100 || rate > 200000)
            __builtin_trap();
    }
    return 0;
}
