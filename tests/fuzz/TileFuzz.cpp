// Tile files are outside input: any bytes must be refused or loaded,
// stored and drawn without a crash, an overrun or a hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/map/ekTileFile.h"
#include "engine/map/ekTileImage.h"
#include "engine/map/ekTileSize.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
// Stores a record as the map loader does and draws it through cells that
// name every entry and piece, some of them out of range.
void StoreAndDraw(ekTileFile& f, ekFrameSlots* slots, ekPixelBuffer* dst) {
    ekTileImage image;
    if (!image.GetPool()->Create(8 << 20))
        return;
    const bool tiled = f.GetTag() == kTiledTileTag;
    const int layer = tiled ? 0 : 1;
    if (tiled ? !image.BuildTiledData(0, 18) : !image.BuildCarvedData(layer, 0, 18))
        return;
    for (int e = 0; e < 18; ++e) {
        if (tiled) {
            if (ekFrameSlot* s = slots->Get(e))
                image.SetTiledImage(s->Buffer(), e);
            continue;
        }
        for (int p = 0; p < kTilePieceCount; ++p) {
            ekFrameSlot* s = slots->Get(p < kTileSharedPieces ? p : kTileSharedPieces + e);
            if (s && s->Sprite())
                image.SetCarvedImage(e, layer, p, s->Sprite());
        }
    }
    if (!image.CreateLayerBuffers(6, 5))
        return;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            image.SetCell(layer, c, r, uint16_t((r * 6 + c) * 0x0107 + r));
    image.DrawLayer(-3, -5, layer, dst);
    image.DrawLayer(37, 11, layer, dst);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;

    ekTileFile f;
    if (!f.Open(path.c_str()))
        return 0;
    if (!ekSetTileSize({f.GetTileWidth(), f.GetTileHeight()}) || f.GetTileWidth() > 64 ||
        f.GetTileHeight() > 64)
        ekSetTileSize({8, 8});
    ekPixelBuffer* dst = ekCreatePixelBuffer(40, 80, 24);
    if (!dst)
        return 0;
    const ekRecolorKey key = {90, 10, -20};
    for (int i = 0; i < 3; ++i) {
        if (ekFrameSlots* slots = f.LoadTile(i, i == 1 ? &key : nullptr))
            StoreAndDraw(f, slots, dst);
    }
    // The count is the file's own 32-bit word.
    f.SeekTile(int(std::max<int64_t>(int64_t(f.GetTileCount()) - 1, INT32_MIN)));
    ekFreePixelBuffer(&dst);
    return 0;
}
