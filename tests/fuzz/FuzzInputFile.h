// Readers that take a path get each fuzz input through one scratch file,
// made once per run and removed at exit.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The scratch file's path after writing the input into it; empty when it
// cannot be written.
inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    struct Scratch {
        std::string path;
        Scratch() {
            char pattern[] = "/tmp/ekfuzz-XXXXXX";
            const int fd = mkstemp(pattern);
            if (fd < 0)
                std::abort();
            close(fd);
            path = pattern;
        }
        ~Scratch() { unlink(path.c_str()); }
    };
    static const Scratch scratch;
    static const std::string none;
    FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (!f)
        return none;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok ? scratch.path : none;
}

}  // namespace fuzz
