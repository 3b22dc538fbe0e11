/*
 * Holds the images and cell grids of a map's tile layers in one memory pool. Layer 0 has one pixel
 * buffer per entry; the layers above have sprites by entry and piece. A Build call makes an empty
 * table, then the Set methods copy images into it or the Take methods hand over a block that
 * already has the right layout. CreateLayerBuffers makes the grids, whose cells SetCell writes and
 * GetCell reads. On carved layers the entries after 0 refer to entry 0's first kTileSharedPieces
 * pieces, and the freeing code depends on that.
 */
#include "engine/map/ekTileImage.h"

#include <cstring>

#include "base/ekReport.h"
#include "engine/raster/ekPixelBufferOps.h"

namespace {
// Pool blocks are counted in 32 bits; anything larger is refused.
bool FitsPool(uint64_t bytes) { return bytes > 0 && bytes <= UINT32_MAX; }

// A table is flat, with kTilePieceCount slots per entry. Layer 0 has the same shape but uses only
// piece 0 of each entry.
size_t Slot(int entry, int piece) { return size_t(entry) * kTilePieceCount + size_t(piece); }
}  // namespace

ekTileImage::ekTileImage() { ResetLayers(); }

ekTileImage::~ekTileImage() { Clear(); }

// Frees nothing: the pointers are just forgotten, so the pool must be empty or already destroyed
// when this runs. An index or id of -1 marks a layer as unset.
void ekTileImage::ResetLayers() {
    for (int i = 0; i < kTileLayerCount; ++i) {
        m_layers[i] = {-1, 0, nullptr};
        m_grids[i] = {-1, nullptr};
    }
}

// Destroying the pool releases tables, images and grids together, including replaced shared pieces
// that no slot names any more. The reset then drops the pointers into it.
void ekTileImage::Clear() {
    m_pool.Destroy();
    ResetLayers();
}

// The size is worked out in 64 bits so that a large count is refused by FitsPool instead of
// wrapping. The slots must start cleared, because a null slot means that no image is set.
void** ekTileImage::NewTable(int count) {
    const uint64_t bytes = uint64_t(count) * kTilePieceCount * sizeof(void*);
    return FitsPool(bytes) ? static_cast<void**>(m_pool.AllocM(uint32_t(bytes))) : nullptr;
}

void ekTileImage::FreeTiledTable() {
    ekTileLayerImages& set = m_layers[0];
    if (set.table) {
        for (int e = 0; e < set.count; ++e) m_pool.FreeM(set.table[Slot(e, 0)]);
        m_pool.FreeM(set.table);
    }
    set = {-1, 0, nullptr};
}

// Shared pieces are freed once, through entry 0, because the other entries hold the same pointers;
// freeing them entry by entry would release a block twice. The piece at kTileSharedPieces belongs
// to each entry alone, so it is freed for every one.
void ekTileImage::FreeCarvedTable(int layer) {
    ekTileLayerImages& set = m_layers[layer];
    if (set.table) {
        for (int p = 0; p < kTileSharedPieces; ++p) m_pool.FreeM(set.table[Slot(0, p)]);
        for (int e = 0; e < set.count; ++e) m_pool.FreeM(set.table[Slot(e, kTileSharedPieces)]);
        m_pool.FreeM(set.table);
    }
    set = {-1, 0, nullptr};
}

// A bad index or count leaves the present table alone, but once the arguments pass, the old table
// goes before the new one is made. A failed allocation therefore leaves layer 0 empty.
int ekTileImage::BuildTiledData(int tileIndex, int count) {
    if (tileIndex < 0 || count <= 0) return 0;
    FreeTiledTable();
    void** table = NewTable(count);
    if (!table) {
        ekReport(kLevelError, "ekTileImage::BuildTiledData(%d,%d) failed! No avaliable memory!", tileIndex, count);
        return 0;
    }
    m_layers[0] = {tileIndex, count, table};
    return 1;
}

// Unlike BuildTiledData, a count of 0 or less still drops the layer's old table before 0 is
// returned, and the tile index is stored unchecked.
int ekTileImage::BuildCarvedData(int layer, int tileIndex, int count) {
    if (layer <= 0 || layer >= kTileLayerCount) return 0;
    FreeCarvedTable(layer);
    if (count <= 0) return 0;
    void** table = NewTable(count);
    if (!table) {
        ekReport(kLevelError, "ekTileImage::BuildCarvedData(%d,%d,%d) failed! No avaliable memory!", layer,
                 tileIndex, count);
        return 0;
    }
    m_layers[layer] = {tileIndex, count, table};
    return 1;
}

// Copies the buffer into a block of the pool. The entry's old image is freed only after the copy
// is complete, so any failure leaves the entry as it was.
int ekTileImage::SetTiledImage(const ekPixelBuffer* buffer, int entry) {
    const ekTileLayerImages& set = m_layers[0];
    if (!buffer || !buffer->rows || !set.table || entry < 0 || entry >= set.count) return 0;
    // Rows may have a gap after them but may not overlap: a width of 32 needs a pitch of at least
    // 64. An odd pitch would put every second row at an odd address, which uint16_t access does
    // not allow.
    if (buffer->width <= 0 || buffer->height <= 0 || buffer->pitch < 2 * int64_t(buffer->width) || buffer->pitch % 2)
        return 0;
    // Descriptor, row table and pixels in one block.
    const uint64_t table = uint64_t(buffer->height) * sizeof(uint16_t*);
    // With 8-byte pointers, a 32 x 32 image of pitch 64 takes the descriptor, 256 bytes of row
    // table and 2048 bytes of pixels.
    const uint64_t bytes = sizeof(ekPixelBuffer) + table + uint64_t(buffer->height) * uint64_t(buffer->pitch);
    // Rows without a gap are written whole below, so need no clearing first.
    const bool whole = buffer->pitch == 2 * int64_t(buffer->width);
    void* block = !FitsPool(bytes) ? nullptr : whole ? m_pool.AllocRaw(uint32_t(bytes)) : m_pool.AllocM(uint32_t(bytes));
    ekPixelBuffer* copy = static_cast<ekPixelBuffer*>(block);
    if (!copy) {
        ekReport(kLevelError, "ekTileImage::SetTiledImage(%d,%p) failed! No avaliable memory!", entry,
                 static_cast<const void*>(buffer));
        return 0;
    }
    uint8_t* base = reinterpret_cast<uint8_t*>(copy);
    *copy = ekPixelBuffer{};
    copy->width = buffer->width;
    copy->height = buffer->height;
    copy->pitch = buffer->pitch;
    copy->rows = reinterpret_cast<uint16_t**>(base + sizeof(ekPixelBuffer));
    uint8_t* pixels = base + sizeof(ekPixelBuffer) + table;
    for (int32_t r = 0; r < copy->height; ++r)
        copy->rows[r] = reinterpret_cast<uint16_t*>(pixels + size_t(r) * size_t(copy->pitch));
    ekBltPixelBuffer(copy, 0, 0, buffer, 255);
    // Tiled entries are never shared, so the old copy can go.
    m_pool.FreeM(set.table[Slot(entry, 0)]);
    set.table[Slot(entry, 0)] = copy;
    return 1;
}

// Stores the buffer itself instead of a copy. After a return of 1 the pool owns the block and the
// caller must not free it.
int ekTileImage::TakeTiledImage(ekPixelBuffer* buffer, int entry) {
    const ekTileLayerImages& set = m_layers[0];
    if (!buffer || !set.table || entry < 0 || entry >= set.count) return 0;
    const ekPixelBuffer& b = *buffer;
    // Stricter than SetTiledImage: no gap between rows is accepted.
    if (b.width <= 0 || b.height <= 0 || b.pitch != 2 * int64_t(b.width)) return 0;
    // The layout SetTiledImage gives its copy, row by row.
    uint8_t* base = reinterpret_cast<uint8_t*>(buffer);
    const uint64_t table = uint64_t(b.height) * sizeof(uint16_t*);
    // Adopting covers one block only, so the row table and every row must lie inside it, at the
    // very places computed from its start.
    if (b.rows != reinterpret_cast<uint16_t**>(base + sizeof(ekPixelBuffer))) return 0;
    const uint8_t* pixels = base + sizeof(ekPixelBuffer) + table;
    for (int32_t r = 0; r < b.height; ++r)
        if (b.rows[r] != reinterpret_cast<const uint16_t*>(pixels + size_t(r) * size_t(b.pitch))) return 0;
    const uint64_t bytes = sizeof(ekPixelBuffer) + table + uint64_t(b.height) * uint64_t(b.pitch);
    if (!FitsPool(bytes) || !m_pool.Adopt(buffer, uint32_t(bytes))) return 0;
    m_pool.FreeM(set.table[Slot(entry, 0)]);
    set.table[Slot(entry, 0)] = buffer;
    return 1;
}

// The entry comes before the layer here, whereas GetCarvedImage takes the layer first.
int ekTileImage::SetCarvedImage(int entry, int layer, int piece, const ekSprite* sprite) {
    if (!sprite || layer <= 0 || layer >= kTileLayerCount || piece < 0 || piece >= kTilePieceCount) return 0;
    const ekTileLayerImages& set = m_layers[layer];
    if (!set.table || entry < 0 || entry >= set.count) return 0;
    // For a shared piece the sprite passed in is not copied; the slot takes whatever pointer entry
    // 0 holds at this moment. Entry 0 must therefore be filled first, and replacing its piece
    // later does not update the entries that already refer to it.
    if (entry != 0 && piece < kTileSharedPieces) {
        set.table[Slot(entry, piece)] = set.table[Slot(0, piece)];
        return 1;
    }
    // Only the colour plane is kept. For a sprite 32 rows high with 1000 bytes of colour data, a
    // whole block is the header plus 128 bytes of row offsets plus 1000.
    const uint64_t bytes = ekSprite::GetColorPlaneSize(sprite);
    // A colour plane with rows fills the whole block below; only one
    // without them leaves bytes to clear.
    const bool whole = sprite->HasTable(ekSprite::kColourPlane) && sprite->height > 0 &&
                       bytes == ekSprite::kHeaderSize + 4 * uint64_t(sprite->height) + sprite->colourSize;
    void* copy = !FitsPool(bytes) ? nullptr : whole ? m_pool.AllocRaw(uint32_t(bytes)) : m_pool.AllocM(uint32_t(bytes));
    if (!copy) {
        ekReport(kLevelError, "ekTileImage::SetCarvedImage(%d,%d,%d,%p) failed! No avaliable memory!", layer, piece,
                 entry, static_cast<const void*>(sprite));
        return 0;
    }
    std::memcpy(copy, sprite, ekSprite::kHeaderSize);
    // The copy is validated before any slot names it, so an unsound sprite costs only the new
    // block and the old piece stays in place.
    if (!ekSprite::CopyColorPlaneTo(sprite, copy, size_t(bytes)) ||
        !ekSprite::Validate(static_cast<const ekSprite*>(copy), size_t(bytes))) {
        ekReport(kLevelError, "ekTileImage::SetCarvedImage(%d,%d,%d,%p): not a sound sprite", layer, piece, entry,
                 static_cast<const void*>(sprite));
        m_pool.FreeM(copy);
        return 0;
    }
    // Entry 0's shared pieces may be referred to by other entries; an old
    // copy stays in the pool until it is destroyed.
    if (piece == kTileSharedPieces) m_pool.FreeM(set.table[Slot(entry, piece)]);
    set.table[Slot(entry, piece)] = copy;
    return 1;
}

// Takes over the sprite's block without copying. A shared piece is accepted for entry 0 only,
// since other entries refer to that one instead of owning a block; use SetCarvedImage for them.
int ekTileImage::TakeCarvedImage(int entry, int layer, int piece, ekSprite* sprite) {
    if (!sprite || layer <= 0 || layer >= kTileLayerCount || piece < 0 || piece >= kTilePieceCount) return 0;
    const ekTileLayerImages& set = m_layers[layer];
    if (!set.table || entry < 0 || entry >= set.count || (entry != 0 && piece < kTileSharedPieces)) return 0;
    // The fields a colour-plane copy has: every other plane's size and
    // table zero, the table at the header's end, the rows just past it.
    const ekSprite& s = *sprite;
    // The height is clamped because a negative one would widen to a huge unsigned value; the test
    // below then refuses it. For a height of 32 the first row must start 128 bytes past the
    // header.
    const uint64_t data = ekSprite::kHeaderSize + 4 * uint64_t(s.height > 0 ? s.height : 0);
    if (s.tag != kSpriteTag || s.flags != kSpriteColour || s.height <= 0 || s.alphaSize || s.plane3Size ||
        s.plane4Size || s.colourRows != ekSprite::kHeaderSize || s.alphaRows || s.plane3Rows || s.plane4Rows ||
        s.RowOffset(ekSprite::kColourPlane, 0) != data)
        return 0;
    const uint64_t bytes = ekSprite::GetColorPlaneSize(sprite);
    if (!FitsPool(bytes) || !m_pool.Adopt(sprite, uint32_t(bytes))) return 0;
    if (piece == kTileSharedPieces) m_pool.FreeM(set.table[Slot(entry, piece)]);
    set.table[Slot(entry, piece)] = sprite;
    return 1;
}

void ekTileImage::FreeGrids() {
    for (ekTileLayerGrid& grid : m_grids) {
        m_pool.FreeM(grid.cells);
        grid = {-1, nullptr};
    }
}

// The old grids go before the size is looked at, so a refused size leaves the map without any.
// Each layer gets its own block of the same size, holding descriptor, row table and cells.
int ekTileImage::CreateLayerBuffers(int columns, int rows) {
    FreeGrids();
    if (columns <= 0 || rows <= 0) return 0;
    const uint64_t table = uint64_t(rows) * sizeof(uint16_t*);
    const uint64_t pitch = uint64_t(columns) * 2;
    const uint64_t bytes = sizeof(ekPixelBuffer) + table + uint64_t(rows) * pitch;
    // The pitch is stored as int32_t, so it has a limit of its own besides the pool's.
    if (!FitsPool(bytes) || pitch > INT32_MAX) return 0;
    for (int i = 0; i < kTileLayerCount; ++i) {
        ekPixelBuffer* grid = static_cast<ekPixelBuffer*>(m_pool.AllocM(uint32_t(bytes)));
        if (!grid) return 0;
        uint8_t* base = reinterpret_cast<uint8_t*>(grid);
        grid->width = columns;
        grid->height = rows;
        grid->pitch = int32_t(pitch);
        grid->rows = reinterpret_cast<uint16_t**>(base + sizeof(ekPixelBuffer));
        uint8_t* cells = base + sizeof(ekPixelBuffer) + table;
        // Both bytes of every cell become 0xFF, so an unwritten cell reads as entry 255, piece
        // 255.
        std::memset(cells, 0xFF, size_t(rows) * size_t(pitch));
        for (int r = 0; r < rows; ++r) grid->rows[r] = reinterpret_cast<uint16_t*>(cells + size_t(r) * size_t(pitch));
        m_grids[i] = {int8_t(i), grid};
    }
    return 1;
}

// Makes a deep copy by passing each source image through the Set methods, so shared pieces end up
// pointing at this object's own entry 0. Copying from itself must return early, since the frees
// below would destroy the source. A failed image or table makes the result 0, but the remaining
// ones are still copied.
int ekTileImage::CopyFrom(const ekTileImage& source) {
    if (&source == this) return 1;
    FreeTiledTable();
    for (int layer = 1; layer < kTileLayerCount; ++layer) FreeCarvedTable(layer);
    FreeGrids();

    int ok = 1;
    const ekTileLayerImages& tiled = source.m_layers[0];
    // A negative tile index means the source has no ground set, which is not a failure.
    if (tiled.tileIndex >= 0 && BuildTiledData(tiled.tileIndex, tiled.count)) {
        for (int e = 0; e < tiled.count; ++e)
            if (const ekPixelBuffer* b = source.GetTiledImage(e)) ok &= SetTiledImage(b, e);
    } else if (tiled.tileIndex >= 0) {
        ok = 0;
    }
    for (int layer = 1; layer < kTileLayerCount; ++layer) {
        const ekTileLayerImages& set = source.m_layers[layer];
        if (set.count == 0) continue;
        if (!BuildCarvedData(layer, set.tileIndex, set.count)) {
            ok = 0;
            continue;
        }
        // Entry 0 first, so the other entries find its shared pieces.
        for (int e = 0; e < set.count; ++e)
            for (int p = 0; p < kTilePieceCount; ++p)
                if (const ekSprite* s = source.GetCarvedImage(layer, e, p)) ok &= SetCarvedImage(e, layer, p, s);
    }
    // Layer 0's grid gives the size for all layers; without it only the images are copied.
    const ekPixelBuffer* size = source.GetLayerGrid(0);
    if (!size) return ok;
    if (!CreateLayerBuffers(size->width, size->height)) return 0;
    for (int layer = 0; layer < kTileLayerCount; ++layer) {
        const ekPixelBuffer* from = source.GetLayerGrid(layer);
        ekPixelBuffer* to = m_grids[layer].cells;
        // A layer without a tile set in the source keeps the 0xFF fill.
        if (source.m_layers[layer].tileIndex < 0 || !from || !to) continue;
        const int rows = from->height < to->height ? from->height : to->height;
        const int columns = from->width < to->width ? from->width : to->width;
        for (int r = 0; r < rows; ++r) std::memcpy(to->rows[r], from->rows[r], size_t(columns) * 2);
    }
    return ok;
}

// Bounds-checked lookup behind both image getters. The result is untyped because layer 0 stores
// ekPixelBuffer and the others ekSprite, so the caller must cast by layer.
void* ekTileImage::Piece(int layer, int entry, int piece) const {
    if (layer < 0 || layer >= kTileLayerCount || piece < 0 || piece >= kTilePieceCount) return nullptr;
    const ekTileLayerImages& set = m_layers[layer];
    if (!set.table || entry < 0 || entry >= set.count) return nullptr;
    return set.table[Slot(entry, piece)];
}

const ekTileLayerImages* ekTileImage::GetLayerImages(int layer) const {
    return layer >= 0 && layer < kTileLayerCount ? &m_layers[layer] : nullptr;
}

const ekPixelBuffer* ekTileImage::GetTiledImage(int entry) const {
    return static_cast<const ekPixelBuffer*>(Piece(0, entry, 0));
}

// Layer 0 is refused here, or its pixel buffers would be read as sprites.
const ekSprite* ekTileImage::GetCarvedImage(int layer, int entry, int piece) const {
    return layer > 0 ? static_cast<const ekSprite*>(Piece(layer, entry, piece)) : nullptr;
}

const ekPixelBuffer* ekTileImage::GetLayerGrid(int layer) const {
    if (layer < 0 || layer >= kTileLayerCount || m_grids[layer].id < 0) return nullptr;
    return m_grids[layer].cells;
}

// Positions outside the grid, or a layer without one, read as empty instead of failing.
uint16_t ekTileImage::GetCell(int layer, int column, int row) const {
    const ekPixelBuffer* grid = GetLayerGrid(layer);
    if (!grid || column < 0 || row < 0 || column >= grid->width || row >= grid->height) return kTileEmptyCell;
    return grid->rows[row][column];
}

// The grid pointer is const, but that covers only the descriptor; the cells its rows point to
// remain writable. The value is stored unchecked, and DrawLayer skips entries beyond the layer's
// table.
int ekTileImage::SetCell(int layer, int column, int row, uint16_t value) {
    const ekPixelBuffer* grid = GetLayerGrid(layer);
    if (!grid || column < 0 || row < 0 || column >= grid->width || row >= grid->height) return 0;
    grid->rows[row][column] = value;
    return 1;
}
