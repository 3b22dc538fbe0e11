/*
 * Decodes an MGFF file held in memory into sprite blocks. Begin checks the header, loads the
 * palette and leaves the read position at the first frame; RecolorPalette, if wanted, comes next;
 * each Next then decodes one frame. All reading of frame data goes through Take, which moves the
 * shared position m_at, so frames come strictly in file order. The reader does not copy the file,
 * so the caller's buffer must outlive it.
 */
#include "engine/image/ekMGFFFormat.h"

#include <cstring>

#include "base/ekLittleEndian.h"

namespace {

constexpr size_t kMinFrameBytes = kMGFFFrameRecordSize + kMGFFSpriteHeaderSize;

}  // namespace

// The members are cleared first and m_data is set only on success, so after a failed Begin each
// Next returns kBadData. The palette count is one byte, at most 255, which fits the 256 entries.
bool ekMGFFReader::Begin(const uint8_t* data, size_t size) {
    *this = ekMGFFReader();
    if (!data || size < kMGFFHeaderSize)
        return false;
    const uint32_t version = ekGetLE32(data), frames = ekGetLE32(data + 4);
    size_t at = kMGFFHeaderSize;
    if (version == kMGFFDirect) {
        if (frames == 0 || ekGetLE32(data + 8) != 0)
            return false;
    } else if (version == kMGFFPalette4 || version == kMGFFPalette8) {
        if (size < kMGFFPaletteAt)
            return false;
        const int n = data[16];
        if (size - kMGFFPaletteAt < 2 * size_t(n))
            return false;
        for (int i = 0; i < n; ++i)
            m_palette[i] = uint16_t(data[kMGFFPaletteAt + 2 * i] | data[kMGFFPaletteAt + 2 * i + 1] << 8);
        m_paletteCount = n;
        at = kMGFFPaletteAt + 2 * size_t(n);
    } else {
        return false;
    }
    // Each frame takes at least its record and header; a count the file
    // cannot hold is a broken file, not a request for a huge frame table.
    if (frames > (size - at) / kMinFrameBytes)
        return false;
    m_data = data;
    m_size = size;
    m_at = at;
    m_version = version;
    m_frames = frames;
    return true;
}

// Widens RGB565 to 8 bits a channel by shifting, without filling the low bits: 0xFFFF is passed on
// as 248, 252, 248. A second call would recolour the colours already changed.
void ekMGFFReader::RecolorPalette(const ekRecolorKey& key, int mode) {
    for (int i = 0; i < m_paletteCount; ++i) {
        const uint16_t p = m_palette[i];
        m_palette[i] = ekRecolorPixel(uint8_t((p >> 8) & 0xF8), uint8_t((p >> 3) & 0xFC), uint8_t((p << 3) & 0xFF),
                                      key, mode);
    }
}

// Summed in 64 bits so that large planes cannot wrap it. One flagged plane of 10 bytes at height 2
// gives 52 + 10 + 8 = 70, rounded to 72, plus 4 = 76.
uint64_t ekMGFFReader::BlockSize(const ekSprite& h) {
    const uint64_t height = h.height > 0 ? uint64_t(h.height) : 0;
    uint64_t size = ekSprite::kHeaderSize;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p)
        if (h.flags & ekSprite::FlagOf(p))
            size += uint64_t(h.PlaneSize(p)) + 4 * height;
    return ((size + 3) & ~uint64_t(3)) + 4;
}

// m_at never passes m_size, so the subtraction cannot wrap, while m_at + n could. On failure the
// position does not move.
bool ekMGFFReader::Take(size_t n, const uint8_t** out) {
    if (m_size - m_at < n)
        return false;
    *out = m_data + m_at;
    m_at += n;
    return true;
}

// Here size is the decoded size, which the runs must fill exactly. In the palette versions a run
// is two bytes, op and n; only solid and alpha runs are followed by indices, and other ops pass
// through alone.
bool ekMGFFReader::DecodeColour(uint8_t* dest, uint32_t size) {
    if (m_version == kMGFFDirect) {
        const uint8_t* src;
        if (!Take(size, &src))
            return false;
        std::memcpy(dest, src, size);
        return true;
    }
    const bool nibbles = m_version == kMGFFPalette4;
    uint32_t out = 0;
    while (out < size) {
        const uint8_t* head;
        if (size - out < 2 || !Take(2, &head))
            return false;
        const uint8_t op = head[0], n = head[1];
        dest[out] = op;
        dest[out + 1] = n;
        out += 2;
        if (op != kRleSolid && op != kRleAlpha)
            continue;
        const uint8_t* idx;
        // Each index becomes a two-byte pixel, so n needs 2n bytes of room. With 4-bit indices n =
        // 3 reads 2 bytes and writes 6; a first byte of 0x21 gives index 1, then 2.
        if ((size - out) / 2 < n || !Take(nibbles ? (size_t(n) + 1) / 2 : n, &idx))
            return false;
        for (int k = 0; k < n; ++k) {
            const int i = nibbles ? (idx[k / 2] >> (k & 1 ? 4 : 0)) & 15 : idx[k];
            // An index past the palette is black, not a read past it.
            const uint16_t pixel = i < m_paletteCount ? m_palette[i] : 0;
            dest[out] = uint8_t(pixel);
            dest[out + 1] = uint8_t(pixel >> 8);
            out += 2;
        }
    }
    return true;
}

ekMGFFReader::Result ekMGFFReader::Next(ekMGFFFrame* frame, ekMGFFAllocator& allocator, bool* oldRle) {
    const uint8_t* rec;
    const uint8_t* head;
    if (!m_data || !Take(kMGFFFrameRecordSize, &rec) || !Take(kMGFFSpriteHeaderSize, &head))
        return kBadData;
    ekSprite h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(&h, head, kMGFFSpriteHeaderSize);
    if (h.width < 0 || h.height < 0)
        return kBadData;
    const size_t rows = size_t(h.height);
    const size_t left = m_size - m_at;
    // What the rest of the file can hold, before anything is allocated:
    // the tables, each raw plane, and the colour plane at its widest
    // expansion (a 4-bit index byte becomes up to four bytes).
    const size_t widen = m_version == kMGFFPalette4 ? 4 : m_version == kMGFFPalette8 ? 2 : 1;
    int tables = 0;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        if (h.PlaneSize(p) == 0)
            continue;
        // BlockSize makes room only for flagged planes, so a plane with a size but no flag would
        // have no space in the block.
        if (!(h.flags & ekSprite::FlagOf(p)) || rows == 0)
            return kBadData;
        if (h.PlaneSize(p) / (p == ekSprite::kColourPlane ? widen : 1) > left)
            return kBadData;
        ++tables;
    }
    // Each table holds 4 bytes per row. Dividing what is left keeps a huge height from overflowing
    // a product.
    if (tables && rows > left / (4 * size_t(tables)))
        return kBadData;
    const uint64_t blockSize = BlockSize(h);
    if (blockSize > UINT32_MAX)
        return kBadData;
    if (oldRle && (h.tag & 0xFFFF) < 3)
        *oldRle = true;

    uint8_t* block = static_cast<uint8_t*>(allocator.Alloc(uint32_t(blockSize)));
    if (!block)
        return kNoMemory;
    ekSprite* s = reinterpret_cast<ekSprite*>(block);
    std::memcpy(block, head, kMGFFSpriteHeaderSize);
    bool ok = true;
    // The file holds all row tables first and the plane data after them, hence two passes. The
    // tables are packed behind the header, and at ends where plane data may begin.
    uint32_t at = ekSprite::kHeaderSize;
    for (int p = 0; p < ekSprite::kPlaneCount && ok; ++p) {
        if (h.PlaneSize(p) == 0)
            continue;
        const uint8_t* table;
        ok = Take(4 * rows, &table);
        if (!ok)
            break;
        s->SetTableOffset(p, at);
        std::memcpy(block + at, table, 4 * rows);
        at += uint32_t(4 * rows);
    }
    // Each plane's data goes where its row 0 points, wholly inside the block.
    for (int p = 0; p < ekSprite::kPlaneCount && ok; ++p) {
        const uint32_t size = h.PlaneSize(p);
        if (size == 0)
            continue;
        const uint32_t dest = s->RowOffset(p, 0);
        // The order of the tests matters: dest <= blockSize has to hold before blockSize - dest is
        // taken, or the unsigned difference would wrap.
        ok = dest >= at && dest <= blockSize && size <= blockSize - dest;
        if (!ok)
            break;
        if (p == ekSprite::kColourPlane) {
            ok = DecodeColour(block + dest, size);
        } else {
            const uint8_t* src;
            ok = Take(size, &src);
            if (ok)
                std::memcpy(block + dest, src, size);
        }
    }
    // Rows, runs and alpha counts must stay inside their planes.
    if (ok)
        ok = ekSprite::Validate(s, size_t(blockSize));
    // The frame record is still untouched here, so a caller cleaning up must not count this frame.
    if (!ok) {
        allocator.Free(block);
        return kBadData;
    }
    frame->anchorX = ekGetLE32(rec);
    frame->anchorY = ekGetLE32(rec + 4);
    frame->depth = ekGetLE32(rec + 8);
    frame->left = ekGetLE32(rec + 12);
    frame->top = ekGetLE32(rec + 16);
    frame->sprite = s;
    return kOk;
}
