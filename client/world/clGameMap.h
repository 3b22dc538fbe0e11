// One loaded map: its id, its size in pixels, its view, its ground and
// overlay tile layers with the private pool the tile images live in, and
// its block grid. The loading thread fills one and the scene copies it
// into the live map with operator=; the block grid is loaded by the scene.
#pragma once
#include <cstdint>

#include "client/world/clGameCamera.h"
#include "client/world/clMapBar.h"
#include "engine/map/ekTileImage.h"
#include "engine/raster/ekRecolor.h"

// The tile block of a map file: the image-set id of each layer (layer 0
// from "tile\tiled.tad", layers 1..9 from "tile\carved.tad", negative:
// absent) and the size in cells.
struct SMapTileBlock {
    int32_t layerIds[kTileLayerCount];
    int32_t columns;
    int32_t rows;
};
static_assert(sizeof(SMapTileBlock) == 48, "the tile block is 48 bytes");

// The fight and PK maps: the 35-entry list and 26..30.
bool IsPkZoneMap(int mapId);

class clGameMap {
public:
    enum : uint32_t {
        kInitPoolBytes = 0x3200000,
        kMapPoolBytes = 0xA00000,
        kGroupCount = 18,  // ground slots, and carved groups per layer
    };

    clGameMap() = default;
    virtual ~clGameMap() { m_Tiles.Clear(); }

    // Clears the tiles and makes their pool; 0 when it cannot be made.
    int Init();
    // Loads the layers' image sets named by the block, recoloured by key
    // (null or all zero: as stored). 0 when the pool or a tile file fails;
    // a missing set is logged and leaves its slots empty.
    int LoadTileImage(const SMapTileBlock& block, const ekRecolorKey* key);
    // Pixel size from the engine's tile size, the camera's map size, and
    // ten layers of empty cells.
    int CreateTileMap(int columns, int rows);
    // Copies the tiles into this map's own pool and restarts the camera
    // on the copied size; the id, the camera's view and speeds and the
    // block grid stay this map's.
    clGameMap& operator=(const clGameMap& source);
    clGameMap(const clGameMap&) = delete;

    void SetCameraPosition(int x, int y) { m_Camera.SetPosition(float(x), float(y)); }
    // This map's id in the 35-entry list (without 26..30).
    bool IsPkZone() const;

    int GetMapId() const { return m_nMapId; }
    void SetMapId(int id) { m_nMapId = id; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    ekTileImage& GetTiles() { return m_Tiles; }
    const ekTileImage& GetTiles() const { return m_Tiles; }
    clGameCamera& GetCamera() { return m_Camera; }
    const clGameCamera& GetCamera() const { return m_Camera; }
    clMapBar& GetBar() { return m_Bar; }
    const clMapBar& GetBar() const { return m_Bar; }

private:
    int32_t m_nMapId = -1;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    clGameCamera m_Camera;
    ekTileImage m_Tiles;
    clMapBar m_Bar;
};
