// Readers that take a path get each fuzz input through files in one
// scratch folder, made once per run, made the current folder (as start-up
// makes the client folder current) and removed at exit.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/FuzzParts.h"

namespace fuzz {

inline const std::string& Folder() {
    struct Scratch {
        std::string path;
        Scratch() {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/ekfuzz-XXXXXX";
            if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
                std::abort();
            path = pattern;
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Scratch scratch;
    return scratch.path;
}

// Writes bytes to name (relative, "/" between folders) below the scratch
// folder, making its parent folders; false when it cannot.
inline bool WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(Folder()) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
inline bool WriteFile(const std::string& name, const Part& part) { return WriteFile(name, part.data, part.size); }

// The absolute path of the scratch file "input" after writing the input
// into it; empty when it cannot be written.
inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    static const std::string path = Folder() + "/input";
    static const std::string none;
    return WriteFile("input", data, size) ? path : none;
}

// The same for the text-table readers, which are fed inputs of up to
// 1 MiB: a larger one is passed over (empty).
inline const std::string& WriteTableInput(const uint8_t* data, size_t size) {
    static const std::string none;
    return size > (1u << 20) ? none : WriteInput(data, size);
}

}  // namespace fuzz
