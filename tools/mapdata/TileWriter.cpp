/*
 * Encodes tile frames and packs them into tile files. TiledFrame and CarvedFrame each produce one
 * frame as bytes; the caller collects these into records, and BuildTileFile copies them unchanged
 * behind the file header. It does not check frames against the tag, so the caller must pair 'TILD'
 * with tiled and 'TILC' with carved frames.
 */
#include "tools/mapdata/TileWriter.h"

#include <cstring>

#include "tools/mapdata/BarrierWriter.h"

namespace mapdata {
namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

TileFrame TiledFrame(int32_t width, int32_t height, const std::vector<uint16_t>& pixels) {
    TileFrame out;
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU32(out, 0);
    PutU32(out, 0);
    size_t n = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0);
    for (size_t i = 0; i < n; ++i) {
        // Missing pixels become 0 and surplus ones are dropped, so the size follows from the
        // header alone: 2 x 1 pixels give 16 + 4 = 20 bytes.
        uint16_t p = i < pixels.size() ? pixels[i] : 0;
        out.push_back(uint8_t(p));
        out.push_back(uint8_t(p >> 8));
    }
    return out;
}

TileFrame TiledFrame(int32_t width, int32_t height, uint16_t colour) {
    size_t n = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0);
    return TiledFrame(width, height, std::vector<uint16_t>(n, colour));
}

// Works in three passes over the planes: find where the data begins, write the rebased row tables,
// then write the data. The passes must visit the planes in the same order, or the offsets point
// into the wrong plane. A null sprite gives an empty frame.
TileFrame CarvedFrame(const ekSprite* s) {
    TileFrame out;
    if (!s)
        return out;
    for (int at = 0; at < 36; at += 4) {
        uint32_t v;
        std::memcpy(&v, s->Block() + at, 4);
        PutU32(out, v);
    }
    const uint32_t height = s->height > 0 ? uint32_t(s->height) : 0;
    bool present[ekSprite::kPlaneCount];
    // Offsets count from the start of the block in memory, with its full header, not from the
    // start of this shorter frame.
    uint32_t data = ekSprite::kHeaderSize;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        present[p] = s->PlaneSize(p) != 0 && s->HasTable(p);
        if (present[p])
            data += 4 * height;
    }
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        if (!present[p])
            continue;
        const uint32_t first = height ? s->RowOffset(p, 0) : 0;
        for (uint32_t r = 0; r < height; ++r)
            PutU32(out, data + (s->RowOffset(p, int(r)) - first));
        data += s->PlaneSize(p);
    }
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        if (!present[p])
            continue;
        if (!height) {  // no rows to place the data by: the reader skips it
            out.insert(out.end(), s->PlaneSize(p), 0);
            continue;
        }
        // Copies the plane in one piece from its first row, which relies on PlaneSize bytes lying
        // contiguously from there.
        const uint8_t* bytes = s->Row(p, 0);
        out.insert(out.end(), bytes, bytes + s->PlaneSize(p));
    }
    return out;
}

std::vector<uint8_t> BuildTileFile(uint32_t tag, int32_t tileWidth, int32_t tileHeight,
                                   const std::vector<TileRecord>& records, uint32_t version) {
    std::vector<uint8_t> out;
    PutU32(out, tag);
    PutU32(out, version);
    PutU32(out, uint32_t(tileWidth));
    PutU32(out, uint32_t(tileHeight));
    PutU32(out, uint32_t(records.size()));
    for (const TileRecord& record : records) {
        // Summed beforehand because the length is stored ahead of the frames; two frames of 20
        // bytes give 40, without the record's own 12 bytes.
        size_t length = 0;
        for (const TileFrame& f : record.frames)
            length += f.size();
        PutU32(out, record.reserved);
        PutU32(out, uint32_t(record.frames.size()));
        PutU32(out, uint32_t(length));
        for (const TileFrame& f : record.frames)
            out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

bool WriteTileFile(const std::string& path, uint32_t tag, int32_t tileWidth, int32_t tileHeight,
                   const std::vector<TileRecord>& records) {
    // The version is left at its default of 1; another one needs BuildTileFile and WriteBytes
    // directly.
    return WriteBytes(path, BuildTileFile(tag, tileWidth, tileHeight, records));
}

}  // namespace mapdata
