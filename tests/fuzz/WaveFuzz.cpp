// WAVE headers from untrusted bytes, read through a file as the magic
// loader does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ekWaveFile.h"

namespace {

// One scratch file per run, removed at exit.
struct ScratchFile {
    std::string path;
    ScratchFile();
    ~ScratchFile() { unlink(path.c_str()); }
};

ScratchFile::ScratchFile() {
    char pattern[] = "/tmp/ekfuzz-wave-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0)
        std::abort();
    close(fd);
    path = pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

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
