// Writes MGFF files from sprite blocks: the direct version with RGB565
// pixels and the two palette versions (4-bit indices low nibble first,
// 8-bit indices). Each frame's planes are laid out as a loader decodes
// them (header, the tables of the planes with data, the planes in order),
// and the row tables hold offsets into that layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekSpriteBuilder.h"

namespace mgff {

struct Frame {
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    uint32_t depth = 0;
    int32_t left = 0;  // sprite left and top
    int32_t top = 0;
    const ekSprite* sprite = nullptr;
    uint32_t tag = 0;  // 0: the sprite's own; e.g. 0x10000002 for an old RLE file
};

struct Options {
    uint32_t version = kMGFFDirect;
    // Palette versions: the entries; empty collects the sprites' colours
    // in order of appearance (at most 16 for 4-bit, 255 for 8-bit).
    std::vector<uint16_t> palette;
    uint32_t reserved8 = 0;
    uint32_t reserved12 = 0;
    // The word at 16 as written; -1: the palette's size.
    int64_t paletteField = -1;
    // Written in place of the frame count when not -1.
    int64_t frameCountField = -1;
};

// The file's bytes; false (out untouched) when a sprite is missing or
// malformed, a pixel is not in the palette or the palette is too big.
// frameStarts, when given, receives the offset of each frame record.
bool BuildMgff(const std::vector<Frame>& frames, const Options& options, std::string* out,
               std::vector<size_t>* frameStarts = nullptr);
bool WriteMgff(const std::string& path, const std::vector<Frame>& frames, const Options& options);

// A w x h test picture: a shaded disc on transparency whose colours come
// from a small set (so it fits a 16-colour palette), the pattern shifted by
// seed; with alpha the disc's rim is translucent.
ekSpritePtr PatternSprite(int width, int height, int seed, bool alpha = false);

}  // namespace mgff
