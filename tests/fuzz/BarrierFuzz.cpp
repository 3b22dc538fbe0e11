// Barrier files are outside input: any bytes must be refused or read
// without a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/map/ekBarrierFile.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
void TryBlock(ekBarrierFile& f, int group, int block) {
    if (!f.SelectBlock(group, block))
        return;
    ekBarrierGrid grid = {};
    if (f.ReadBlockHeader(&grid) && ekCreateBarrierCells(&grid))
        f.ReadBlock(&grid);
    ekFreeBarrierCells(&grid);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;

    ekBarrierFile f;
    if (f.Open(path.c_str())) {
        TryBlock(f, 0, 0);
        TryBlock(f, 0, 1);
        TryBlock(f, 1, 0);
        TryBlock(f, 0, 1);  // from the cache
        TryBlock(f, 2, 3);
        f.Close();
    }
    return 0;
}
