// The ground of one map: ten layers of tile images and ten grids of 16-bit
// cells, all allocated from one budgeted pool so that a map change frees
// them at once.
//
// Layer 0 is tiled: entry v holds piece 0 only, an opaque pixel buffer;
// its cells name the entry in the low byte. Layers 1..9 are carved: entry
// v holds 15 sprite pieces, pieces 0..13 shared with entry 0 and piece 14
// its own; cells hold the entry in the low byte and the piece in the high
// byte. A cell naming a missing entry, piece or image shows nothing, so
// 0xFFFF is an empty cell.
#pragma once
#include <cstdint>

#include "base/ekVRamMem.h"
#include "engine/raster/ekSprite.h"
#include "include/ekPixelBuffer.h"

enum {
    kTileLayerCount = 10,
    kTilePieceCount = 15,
    kTileSharedPieces = 14,  // pieces 0..13 are stored once, in entry 0
    kTileEmptyCell = 0xFFFF,
};

struct ekTileLayerImages {
    int32_t tileIndex;  // record of the tile file; -1 without a tile
    int32_t count;      // entries
    void** table;       // count x kTilePieceCount images
};

struct ekTileLayerGrid {
    int8_t id;            // -1 when the grid does not exist
    ekPixelBuffer* cells; // columns x rows cells of 2 bytes, pitch columns x 2
};

class ekTileImage {
public:
    ekTileImage();
    virtual ~ekTileImage();
    ekTileImage(const ekTileImage&) = delete;
    ekTileImage& operator=(const ekTileImage&) = delete;

    // Destroys the pool with everything in it; create it again before
    // building.
    void Clear();
    ekVRamMem* GetPool() { return &m_pool; }

    int BuildTiledData(int tileIndex, int count);
    int BuildCarvedData(int layer, int tileIndex, int count);  // layer 1..9
    // Pool copies; entry and piece must lie inside the layer's table.
    int SetTiledImage(const ekPixelBuffer* buffer, int entry);
    // Stores the block itself where SetTiledImage would store a copy of
    // the very same bytes: one block from std::malloc holding the
    // descriptor, its row table right after it and rows of exactly
    // 2 x width bytes back to back after the table. 1 when the pool took
    // it, and its owner lets it go; 0 leaves it with its owner (then
    // SetTiledImage).
    int TakeTiledImage(ekPixelBuffer* buffer, int entry);
    // Entry 0 and every entry's piece 14 keep a copy of the colour plane;
    // other entries take entry 0's pieces 0..13 and ignore the sprite.
    int SetCarvedImage(int entry, int layer, int piece, const ekSprite* sprite);
    // Stores the block itself where SetCarvedImage would store a copy of
    // the very same bytes: a sprite of a colour plane alone, its table
    // right after the header and its rows right after the table. The block
    // comes from std::malloc or std::calloc and passed ekSprite::Validate
    // (as a tile file's frames do). 1 when the pool took it, and its owner
    // lets it go; 0 leaves it with its owner (then SetCarvedImage).
    int TakeCarvedImage(int entry, int layer, int piece, ekSprite* sprite);
    int CreateLayerBuffers(int columns, int rows);

    // Draws one layer with map pixel (x, y) at dst's top-left corner.
    void DrawLayer(int x, int y, int layer, ekPixelBuffer* dst) const;
    // Whether DrawLayer of layer 0 at (x, y) writes every pixel of a
    // width x height target: the view lies inside the grid and each cell
    // in it names a whole opaque tile.
    bool CoversView(int x, int y, int width, int height) const;

    // Fills this image, whose pool must be created, with copies of the
    // source's tables, images and cells; shared pieces stay shared.
    int CopyFrom(const ekTileImage& source);

    const ekTileLayerImages* GetLayerImages(int layer) const;
    const ekPixelBuffer* GetTiledImage(int entry) const;
    const ekSprite* GetCarvedImage(int layer, int entry, int piece) const;
    const ekPixelBuffer* GetLayerGrid(int layer) const;
    // kTileEmptyCell outside the grid.
    uint16_t GetCell(int layer, int column, int row) const;
    int SetCell(int layer, int column, int row, uint16_t value);

private:
    void ResetLayers();
    void FreeTiledTable();
    void FreeCarvedTable(int layer);
    void FreeGrids();
    void** NewTable(int count);
    void* Piece(int layer, int entry, int piece) const;

    ekTileLayerImages m_layers[kTileLayerCount];
    ekTileLayerGrid m_grids[kTileLayerCount];
    ekVRamMem m_pool;
};
