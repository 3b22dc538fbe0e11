// Mounts a fuzzed archive image, lists it and reads every listed entry
// whole, in pieces and after seeks.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"

namespace {

// The process id keeps fuzzers running side by side off each other's file. An empty TMPDIR counts
// as unset.
std::string ImagePath() {
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/ArchiveFuzz." + std::to_string(getpid()) + ".Data";
}

void ReadEntry(ekArchive& archive, const char* name) {
    void* entry = archive.OpenFile(name);
    if (!entry)
        return;
    // Holds 131072 bytes, the largest count requested below.
    static std::vector<uint8_t> buffer(1 << 17);
    uint32_t size = archive.GetFileSize(entry);
    for (int round = 0; round < 64; ++round) {
        // Alternates small odd-sized reads with large ones. The 64 rounds bound the work, whatever
        // size the entry claims.
        uint32_t count = round & 1 ? 65536 * 2 : 4093;
        if (!archive.ReadFile(&count, entry, buffer.data()) || count == 0)
            break;
    }
    // Halving keeps any 32-bit size within int32_t. Some offsets are negative on purpose.
    const int32_t seeks[][2] = {{65536, 0}, {-10, 2}, {-5, 0}, {int32_t(size / 2), 0}, {-70000, 1}};
    for (const auto& s : seeks) {
        // Reset for each seek, because ReadFile takes the count by pointer and may change it.
        uint32_t count = 100;
        if (archive.SeekFile(entry, s[0], s[1]))
            archive.ReadFile(&count, entry, buffer.data());
    }
    archive.CloseFile(entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ImagePath();
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    fwrite(data, 1, size, out);
    // Closing flushes the buffered bytes, so the archive opens the complete image.
    fclose(out);
    {
        // The inner scope destroys the archive before its file is removed.
        ekArchive archive;
        if (archive.OpenArchive(path.c_str())) {
            std::vector<std::string> names;
            ekReadFileList(archive, &names);
            // Caps the time one input can take.
            if (names.size() > 64)
                names.resize(64);
            ReadEntry(archive, "(filelist)");
            for (const std::string& name : names) {
                ReadEntry(archive, name.c_str());
                archive.VerifyFile(path.c_str(), name.c_str());
            }
        }
    }
    remove(path.c_str());
    return 0;
}
