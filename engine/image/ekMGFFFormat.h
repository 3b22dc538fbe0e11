// The MGFF image file: a 16-byte header {version, frame count, two
// reserved words}, for the palette versions a palette count (low byte of
// the word at 16) and that many RGB565 entries from offset 20, then the
// frames. A frame is a 20-byte record {anchor x, anchor y, depth, sprite
// left, sprite top}, the first 36 bytes of its sprite header, the row
// tables of the planes whose size is not 0 (offsets into the decoded
// block) and the planes' data; the palette versions store palette indices
// in place of the pixels of runs 2 and 4. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/raster/ekRecolor.h"
#include "engine/raster/ekSprite.h"

enum : uint32_t {
    kMGFFDirect = 0x00010001,    // RGB565 pixels as in memory
    kMGFFPalette4 = 0x00010002,  // two 4-bit indices per byte, low nibble first
    kMGFFPalette8 = 0x00010003,  // one index per byte
};

enum : uint32_t {
    kMGFFHeaderSize = 16,
    kMGFFPaletteAt = 20,
    kMGFFFrameRecordSize = 20,
    kMGFFSpriteHeaderSize = 36,
};

// One frame as a cache holds it. Drawn "at" (px, py) the sprite's top-left
// goes to (px + left - anchorX, py + top - anchorY).
struct ekMGFFFrame {
    uint32_t anchorX;
    uint32_t anchorY;
    uint32_t depth;
    uint32_t left;
    uint32_t top;
    ekSprite* sprite;
};

// Where decoded sprite blocks are allocated (zero-filled) and given back.
class ekMGFFAllocator {
public:
    virtual void* Alloc(uint32_t size) = 0;
    virtual void Free(void* block) = 0;

protected:
    ~ekMGFFAllocator() = default;
};

// Reads a whole file image held in memory, one frame after the other.
// Every size, offset, run and index is checked against the bytes it has:
// a frame that does not fit is refused, never read past.
class ekMGFFReader {
public:
    enum Result { kOk, kBadData, kNoMemory };

    // False when the version is unknown, a direct file has no frames or a
    // non-zero first reserved word, or the header or palette is cut short.
    bool Begin(const uint8_t* data, size_t size);

    uint32_t Version() const { return m_version; }
    uint32_t FrameCount() const { return m_frames; }
    int PaletteCount() const { return m_paletteCount; }
    const uint16_t* Palette() const { return m_palette; }
    // Recolours each palette entry once, for keyed opens.
    void RecolorPalette(const ekRecolorKey& key, int mode);

    // Decodes the next frame into a block from the allocator. On kOk the
    // frame holds the record and the sprite; otherwise nothing is kept
    // (a block already taken goes back). oldRle is set when the sprite's
    // tag names an RLE version below 3.
    Result Next(ekMGFFFrame* frame, ekMGFFAllocator& allocator, bool* oldRle);

    // The decoded block size of a sprite header: 52 plus, for each flagged
    // plane, its size and 4 x height, rounded up to 4, plus 4.
    static uint64_t BlockSize(const ekSprite& header);

private:
    bool Take(size_t n, const uint8_t** out);
    bool DecodeColour(uint8_t* dest, uint32_t size);

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_at = 0;
    uint32_t m_version = 0;
    uint32_t m_frames = 0;
    int m_paletteCount = 0;
    uint16_t m_palette[256] = {};
};
