#include "engine/map/ekTileFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/ekLittleEndian.h"
#include "base/ekReport.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/map/ekTileSize.h"

namespace {

const int64_t kMaxFileSize = 0x7FFFFFFF;  // every offset must fit Seek's int

// The calling thread's record buffer, kept from load to load so that the
// map loader does not map and unmap the same memory for every map; one
// larger than kKeptRecordBytes is given back after use.
const size_t kKeptRecordBytes = size_t(4) << 20;
std::vector<uint8_t>& RecordBuffer() {
    static thread_local std::vector<uint8_t> buffer;
    return buffer;
}

// Bytes [begin, end) of a block.
struct Span {
    size_t begin, end;
};

// Zeroes the bytes of [from, total) outside the filled spans, which lie
// inside it in any order and may overlap.
void ClearAround(uint8_t* block, size_t from, size_t total, Span* filled, int count) {
    // At most one span a plane: sorted in place.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && filled[j].begin < filled[j - 1].begin; --j) std::swap(filled[j], filled[j - 1]);
    size_t at = from;
    for (int i = 0; i < count; ++i) {
        if (filled[i].begin > at) std::memset(block + at, 0, filled[i].begin - at);
        at = std::max(at, filled[i].end);
    }
    if (total > at) std::memset(block + at, 0, total - at);
}

bool IsRecolour(const ekRecolorKey* key) {
    return key && (key->hue || key->saturation || key->lightness);
}
}  // namespace

void ekRecolorPixelBuffer(ekPixelBuffer* buffer, const ekRecolorKey& key) {
    if (!buffer || !buffer->rows) return;
    for (int32_t y = 0; y < buffer->height; ++y) {
        uint16_t* row = buffer->rows[y];
        for (int32_t x = 0; x < buffer->width; ++x) row[x] = ekRecolorPixel565(row[x], key, kRecolorAll);
    }
}

ekTileFile::~ekTileFile() { Close(); }

void ekTileFile::Close() {
    m_header = {};
    m_nCurrent = -1;
    m_bOpen = 0;
    m_slots.Clear();
    m_file.Close();
    m_nFileSize = m_nPos = m_nLimit = 0;
    m_bInRecord = false;
    m_pRecord = nullptr;
    m_bAtFirstRecord = false;
}

int ekTileFile::Open(const char* path) {
    Close();
    if (!path || !m_file.OpenRead(path)) return 0;
    uint8_t raw[kTileFileHeaderSize];
    const int64_t size = static_cast<uint32_t>(m_file.GetSize());
    // A file just opened stands at its start.
    if (size < kTileFileHeaderSize || size > kMaxFileSize || !m_file.Read(raw, sizeof raw)) {
        Close();
        return 0;
    }
    ekTileFileHeader h = {ekGetLE32(raw), ekGetLE32(raw + 4), int32_t(ekGetLE32(raw + 8)), int32_t(ekGetLE32(raw + 12)),
                          int32_t(ekGetLE32(raw + 16))};
    // A tile of no pixels would make every cell draw at the same place.
    if ((h.tag != kTiledTileTag && h.tag != kCarvedTileTag) || h.version != kTileFileVersion ||
        h.tileWidth <= 0 || h.tileHeight <= 0) {
        Close();
        return 0;
    }
    m_header = h;
    m_nFileSize = size;
    m_nPos = kTileFileHeaderSize;
    m_nLimit = size;
    m_nCurrent = 0;
    m_bOpen = 1;
    m_bAtFirstRecord = true;
    return 1;
}

int ekTileFile::ReadBytes(void* out, int64_t n) {
    if (n < 0 || n > m_nLimit - m_nPos) return 0;
    if (m_bInRecord) {
        if (n > 0) std::memcpy(out, m_pRecord + (m_nPos - m_nRecordStart), size_t(n));
    } else if (n > 0 && !m_file.Read(out, int(n))) {
        return 0;
    }
    m_nPos += n;
    return 1;
}

int ekTileFile::Skip(int64_t n) {
    if (n < 0 || n > m_nLimit - m_nPos) return 0;
    if (!m_bInRecord && !m_file.Seek(int(m_nPos + n), 0)) return 0;
    m_nPos += n;
    return 1;
}

int ekTileFile::SeekTile(int index) {
    if (!m_bOpen || index < 0 || index >= m_header.recordCount) return 0;
    // Each step passes one whole record header inside the file, so a lying
    // count or length ends the walk at the file's end.
    m_nLimit = m_nFileSize;
    m_nPos = kTileFileHeaderSize;
    const bool there = m_bAtFirstRecord;
    m_bAtFirstRecord = false;  // the walk moves the file
    if (!there && !m_file.Seek(int(m_nPos), 0)) return 0;
    for (int i = 0; i < index; ++i) {
        uint8_t raw[kTileRecordHeaderSize];
        if (!ReadBytes(raw, sizeof raw) || !Skip(ekGetLE32(raw + 8))) return 0;
    }
    if (kTileRecordHeaderSize > m_nFileSize - m_nPos) return 0;
    m_nCurrent = index;
    return 1;
}

ekFrameSlots* ekTileFile::LoadTile(int index, const ekRecolorKey* key) {
    if (!SeekTile(index)) return nullptr;
    m_slots.Clear();
    uint8_t raw[kTileRecordHeaderSize];
    if (!ReadBytes(raw, sizeof raw)) return nullptr;
    const uint32_t frames = ekGetLE32(raw + 4);
    const uint32_t length = ekGetLE32(raw + 8);
    if (length > m_nFileSize - m_nPos) return nullptr;
    m_nLimit = m_nPos + length;
    // Every frame takes at least its header, so the count is bounded by the
    // record before any slot is made for it.
    const bool tiled = m_header.tag == kTiledTileTag;
    const uint64_t least = tiled ? kTiledFrameHeaderSize : kCarvedFrameHeaderSize;
    if (uint64_t(frames) * least > length || !m_slots.Create(int(frames))) return nullptr;
    // The record is read in one piece and its frames taken from memory: a
    // set of small frames costs one read, not several per frame.
    // The buffer only grows: resizing it down and up again between the two
    // tile files of every map would clear the difference each time.
    std::vector<uint8_t>& record = RecordBuffer();
    try {
        if (record.size() < length) record.resize(length);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (length > 0 && !m_file.Read(record.data(), int(length))) return nullptr;
    m_pRecord = record.data();
    m_nRecordStart = m_nPos;
    m_bInRecord = true;
    const int ok = tiled ? LoadTiledFrames(frames, key) : LoadCarvedFrames(index, frames, key);
    m_bInRecord = false;
    m_pRecord = nullptr;
    m_nPos = m_nRecordStart + length;  // where the file stands now
    if (record.capacity() > kKeptRecordBytes) std::vector<uint8_t>().swap(record);
    return ok ? &m_slots : nullptr;
}

int ekTileFile::LoadTiledFrames(uint32_t frames, const ekRecolorKey* key) {
    if (frames == 0) return 1;
    const ekTileSize tile = ekGetTileSize();
    const int64_t pixelBytes = int64_t(tile.width) * tile.height * 2;
    // The work buffer is made only when the record can hold one frame.
    if (kTiledFrameHeaderSize + pixelBytes > m_nLimit - m_nPos || uint64_t(pixelBytes) > kMaxPixelBufferBytes) return 0;
    // Each frame is read into the one block its slot keeps: descriptor,
    // row table and rows, as a map's tile set stores them.
    const size_t table = size_t(tile.height) * sizeof(uint16_t*);
    const size_t bytes = sizeof(ekPixelBuffer) + table + size_t(pixelBytes);
    int ok = 1;
    for (uint32_t f = 0; f < frames && ok; ++f) {
        uint8_t* block = static_cast<uint8_t*>(std::malloc(bytes));
        if (!block) return 0;
        ekPixelBuffer* frame = reinterpret_cast<ekPixelBuffer*>(block);
        *frame = {tile.width, tile.height, tile.width * 2, reinterpret_cast<uint16_t**>(block + sizeof(ekPixelBuffer))};
        uint8_t* pixels = block + sizeof(ekPixelBuffer) + table;
        for (int32_t r = 0; r < tile.height; ++r)
            frame->rows[r] = reinterpret_cast<uint16_t*>(pixels + size_t(r) * size_t(frame->pitch));
        uint8_t raw[kTiledFrameHeaderSize];
        ok = ReadBytes(raw, sizeof raw) && int32_t(ekGetLE32(raw)) == tile.width &&
             int32_t(ekGetLE32(raw + 4)) == tile.height && ReadBytes(pixels, pixelBytes);
        if (ok) {
            if (IsRecolour(key)) ekRecolorPixelBuffer(frame, *key);
            if (m_slots.TakeBufferBlock(-1, frame)) block = nullptr;
        }
        std::free(block);
    }
    return ok;
}

int ekTileFile::LoadCarvedFrames(int index, uint32_t frames, const ekRecolorKey* key) {
    for (uint32_t f = 0; f < frames; ++f) {
        uint8_t raw[kCarvedFrameHeaderSize];
        if (!ReadBytes(raw, sizeof raw) || !(ekGetLE32(raw) & kCarvedFrameTagBit)) return 0;
        const int32_t width = int32_t(ekGetLE32(raw + 4));
        const int32_t height = int32_t(ekGetLE32(raw + 8));
        const uint32_t flags = ekGetLE32(raw + 16);
        uint32_t sizes[ekSprite::kPlaneCount];
        for (int p = 0; p < ekSprite::kPlaneCount; ++p) sizes[p] = ekGetLE32(raw + 20 + 4 * p);
        if (width < 0 || height < 0) return 0;

        // What the file holds for the frame, and the block the header asks for.
        const uint64_t table = 4 * uint64_t(height);
        uint64_t stored = 0, block = ekSprite::kHeaderSize;
        for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
            const bool flagged = flags & ekSprite::FlagOf(p);
            if (sizes[p] && !flagged) return 0;  // a stored plane the sprite would not own
            if (sizes[p]) stored += table + sizes[p];
            if (flagged) block += table + sizes[p];
        }
        // Flagged planes without data only add tables; a header that names
        // rows but stores nothing cannot ask for a block the file does not pay for.
        if (stored > uint64_t(m_nLimit - m_nPos) || block > ekSprite::kHeaderSize + 4 * stored) return 0;

        // Made as the slot keeps it, so that it is stored without a copy;
        // every byte the frame does not fill is cleared, as if the block
        // had come zeroed.
        const size_t total = size_t(block) + ekFrameSlots::kSpriteSlack;
        ekSprite* s = static_cast<ekSprite*>(std::malloc(total));
        if (!s) {
            if (!Skip(int64_t(stored))) return 0;
            continue;
        }
        std::memcpy(s, raw, kCarvedFrameHeaderSize);
        std::memset(s->Block() + kCarvedFrameHeaderSize, 0, ekSprite::kHeaderSize - kCarvedFrameHeaderSize);
        uint32_t at = ekSprite::kHeaderSize;
        int ok = 1;
        for (int p = 0; p < ekSprite::kPlaneCount && ok; ++p) {
            if (!sizes[p]) continue;
            s->SetTableOffset(p, at);
            ok = ReadBytes(s->Block() + at, int64_t(table));
            at += uint32_t(table);
        }
        Span filled[ekSprite::kPlaneCount];
        int spans = 0;
        for (int p = 0; p < ekSprite::kPlaneCount && ok; ++p) {
            if (!sizes[p]) continue;
            if (height == 0) {
                ok = Skip(sizes[p]);
                continue;
            }
            const uint64_t first = s->RowOffset(p, 0);
            ok = first >= at && first + sizes[p] <= block && ReadBytes(s->Block() + first, sizes[p]);
            if (ok) filled[spans++] = {size_t(first), size_t(first + sizes[p])};
        }
        if (ok) ClearAround(s->Block(), at, total, filled, spans);
        if (ok && !ekSprite::Validate(s, size_t(block))) {
            ekReport(kLevelError, "ekTileFile::LoadTile(%d): frame %u is not a sound sprite", index, f);
            ok = 0;
        }
        if (ok) {
            if (IsRecolour(key)) ekRecolorSprite(s, *key, kRecolorAll);
            // What a copy into the slot would say of itself.
            s->tag = kSpriteTag;
            if (m_slots.TakeSprite(s, -1)) s = nullptr;
        }
        std::free(s);
        if (!ok) return 0;
    }
    return 1;
}
