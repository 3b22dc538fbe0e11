// An RLE sprite frame: one block holding a 52-byte header, the row tables
// of its planes and the planes' data. Tables and row entries are uint32
// offsets from the block start (0 = no table), so blocks are byte-for-byte
// those of MGFF and tile files.
//
// Colour plane rows are runs of {op, count} heads:
//   1, 3  skip count pixels        2  count RGB565 pixels follow
//   4     count RGB565 pixels follow, their alpha bytes are the next bytes
//         of the row's alpha data
//   8     end of row               other  end of the sprite
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

enum : uint32_t {
    kSpriteTag = 0x10000003,
    kSpriteColour = 0x10,
    kSpriteAlpha = 0x20,
    kSpritePlane3 = 0x40,
    kSpritePlane4 = 0x80,
};

enum : uint8_t {
    kRleSkip = 1,
    kRleSolid = 2,
    kRleSkip2 = 3,
    kRleAlpha = 4,
    kRleEndRow = 8,
};

struct ekSprite {
    enum Plane { kColourPlane = 0, kAlphaPlane = 1, kThirdPlane = 2, kFourthPlane = 3, kPlaneCount = 4 };

    uint32_t tag;
    int32_t width;
    int32_t height;
    uint32_t reserved;
    uint32_t flags;
    uint32_t colourSize;
    uint32_t alphaSize;
    uint32_t plane3Size;
    uint32_t plane4Size;
    uint32_t colourRows;  // offsets of the row tables
    uint32_t alphaRows;
    uint32_t plane3Rows;
    uint32_t plane4Rows;

    static constexpr uint32_t kHeaderSize = 52;
    static uint32_t FlagOf(int plane) { return kSpriteColour << plane; }

    const uint8_t* Block() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Block() { return reinterpret_cast<uint8_t*>(this); }
    uint32_t PlaneSize(int plane) const { return Field(20 + 4 * plane); }
    uint32_t TableOffset(int plane) const { return Field(36 + 4 * plane); }
    void SetPlaneSize(int plane, uint32_t v) { SetField(20 + 4 * plane, v); }
    void SetTableOffset(int plane, uint32_t v) { SetField(36 + 4 * plane, v); }
    bool HasTable(int plane) const { return TableOffset(plane) != 0; }
    // Entry row of a plane's table (the table must exist).
    uint32_t RowOffset(int plane, int row) const {
        uint32_t v;
        std::memcpy(&v, Block() + TableOffset(plane) + 4 * size_t(row), 4);
        return v;
    }
    void SetRowOffset(int plane, int row, uint32_t v) {
        std::memcpy(Block() + TableOffset(plane) + 4 * size_t(row), &v, 4);
    }
    const uint8_t* Row(int plane, int row) const { return Block() + RowOffset(plane, row); }

    // 52 plus table and data of every flagged plane; 0 for no sprite.
    static size_t GetSize(const ekSprite* sprite);
    // 52 plus the colour table and data when flagged; 0 for no sprite.
    static size_t GetColorPlaneSize(const ekSprite* sprite);
    // Full copy into a block of size bytes that already holds the source's
    // header (same height and reserved field). 1 on success; 0 and nothing
    // written when an argument is missing, the header differs or the copy
    // would not fit in size.
    static int CopyTo(void* target, const ekSprite* source, size_t size);
    // The header and colour plane alone, under the same conditions.
    static int CopyColorPlaneTo(const ekSprite* source, void* target, size_t size);
    // True when every table, row, run and alpha byte the header and rows
    // name lies inside a block of blockSize bytes, and no plane's data
    // overlaps the header or the tables. Loaders call it before handing a
    // block to anything else; the blitters trust the header, but clip runs
    // to the frame and stop at the plane ends.
    static bool Validate(const ekSprite* sprite, size_t blockSize);

private:
    uint32_t Field(int at) const {
        uint32_t v;
        std::memcpy(&v, Block() + at, 4);
        return v;
    }
    void SetField(int at, uint32_t v) { std::memcpy(Block() + at, &v, 4); }
};
static_assert(sizeof(ekSprite) == 52, "the sprite header is 13 four-byte fields");

// 1 when (x, y) lies in a pixel run (op 2 or 4, whatever its alpha).
int ekSpriteHitTest(const ekSprite* sprite, int x, int y);
