// "CharPartDB.csv" and an action's "action.pof" from untrusted bytes (one
// input split in two): the part table, the rank tables, the pieces the
// table names loaded and the layers sorted for every direction and frame.
#include <cstddef>
#include <cstdint>

#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerAction.h"
#include "tests/fuzz/FuzzImages.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18))
        return 0;
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 2);
    if (!fuzz::WriteFile("CharPartDB.csv", parts[0]) || !fuzz::WriteFile("act/action.pof", parts[1]))
        return 0;

    static fuzz::Images images;
    images.Reset();
    LoadCharPartDB("CharPartDB.csv");
    for (int model = 0; model < 2; ++model) {
        ekPlayerAction action;
        if (!action.Load(&images, "act", model))
            continue;
        const int pieces[kPlayerPartCount] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
        action.LoadParts(pieces, kPlayerPartCount);
        const int dirs = action.GetDirCount() < 8 ? action.GetDirCount() : 8;
        const int frames = action.GetFramesPerDir() < 8 ? action.GetFramesPerDir() : 8;
        for (int d = -1; d <= dirs; ++d)
            for (int f = -1; f <= frames; ++f)
                for (int layer = 0; layer < kPlayerPartCount; ++layer)
                    action.GetDrawOrder(d, action.GetPartAtLayer(f, layer, d), f);
        for (int p = 0; p < kPlayerPartCount; ++p) {
            action.GetSet(p).GetFrame(pieces[p], 1);
            action.GetSet(p).ReleasePiece(pieces[p]);
            action.GetSet(p).ReleaseAll();
        }
    }
    return 0;
}
