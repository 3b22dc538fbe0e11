// Small tiles for the tile tests: a tile-size guard, solid and mixed
// carved pieces, and loading records as the map loader stores them.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/raster/ekSpriteDraw.h"
#include "engine/map/ekTileFile.h"
#include "engine/map/ekTileImage.h"
#include "engine/map/ekTileSize.h"
#include "tests/engine/SpriteFixture.h"
#include "tools/mapdata/TileWriter.h"

// Tiles of w x h for one test; the default size comes back afterwards.
class TileSizeGuard {
public:
    explicit TileSizeGuard(int w = 4, int h = 4) { EXPECT_TRUE(ekSetTileSize({w, h})); }
    ~TileSizeGuard() { ekSetTileSize({64, 64}); }
};

inline Buffer Filled(int w, int h, uint16_t colour) {
    Buffer b(ekCreatePixelBuffer(w, 2 * w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->rows[y][x] = colour;
    return b;
}

inline std::vector<uint16_t> Pixels(const ekPixelBuffer* b) {
    std::vector<uint16_t> out;
    for (int y = 0; y < b->height; ++y) out.insert(out.end(), b->rows[y], b->rows[y] + b->width);
    return out;
}

// The map loader's order: frame i is entry i of the tiled layer.
inline void StoreTiled(ekTileImage& image, ekFrameSlots* slots) {
    for (int i = 0; i < slots->count; ++i)
        if (ekPixelBuffer* b = slots->Get(i)->Buffer()) image.SetTiledImage(b, i);
}

// Frames 0..13 are the shared pieces, frame 14 + v is piece 14 of entry v.
inline void StoreCarved(ekTileImage& image, int layer, ekFrameSlots* slots, int entries = 18) {
    for (int e = 0; e < entries; ++e)
        for (int p = 0; p < kTilePieceCount; ++p) {
            ekFrameSlot* slot = slots->Get(p < kTileSharedPieces ? p : kTileSharedPieces + e);
            if (slot && slot->Sprite()) image.SetCarvedImage(e, layer, p, slot->Sprite());
        }
}
