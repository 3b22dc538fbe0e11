// Writes tile files: a 20-byte header {tag, version, tile width, tile
// height, record count}, then records of {0, frame count, byte length of
// the frames} followed by the frames. 'TILD' frames are {width, height, 0,
// 0} and the pixels; 'TILC' frames are a sprite block without the four
// row-table words of its header, laid out as it will lie in memory.
// Little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/ekSprite.h"

namespace mapdata {

enum : uint32_t {
    kTiledTag = 0x54494C44,   // 'TILD'
    kCarvedTag = 0x54494C43,  // 'TILC'
};

using TileFrame = std::vector<uint8_t>;  // one encoded frame

struct TileRecord {
    std::vector<TileFrame> frames;
    uint32_t reserved = 0;  // the record's first word
};

// width x height pixels, row after row.
TileFrame TiledFrame(int32_t width, int32_t height, const std::vector<uint16_t>& pixels);
// A frame of one colour.
TileFrame TiledFrame(int32_t width, int32_t height, uint16_t colour);
// The sprite's 36 header bytes, the tables of its planes of non-zero size
// and their data, offsets rebased as the reader will lay the block out.
TileFrame CarvedFrame(const ekSprite* sprite);

std::vector<uint8_t> BuildTileFile(uint32_t tag, int32_t tileWidth, int32_t tileHeight,
                                   const std::vector<TileRecord>& records, uint32_t version = 1);
bool WriteTileFile(const std::string& path, uint32_t tag, int32_t tileWidth, int32_t tileHeight,
                   const std::vector<TileRecord>& records);

}  // namespace mapdata
