// WAVE headers from untrusted bytes, read through a file as the magic
// loader does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/ekWaveFile.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;

    ekWaveFile wave;
    wave.Open(kWaveRead, path.c_str(), nullptr);
    if (const ekWaveFormat* format = wave.GetFormat()) {
        // Touch every byte the reader claims to hold.
        const auto* bytes = reinterpret_cast<const volatile uint8_t*>(format);
        uint8_t sum = 0;
        for (int i = 0; i < wave.GetFormatSize(); ++i)
            sum = static_cast<uint8_t>(sum + bytes[i]);
        (void)sum;
    }
    wave.Close();
    return 0;
}
