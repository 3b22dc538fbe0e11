// One loaded map: its id, its size in pixels and its tile layers with the
// private pool the tile images live in.
#pragma once
#include <cstdint>

#include "engine/map/ekTileImage.h"

class clGameMap {
public:
    enum : uint32_t { kInitPoolBytes = 0x3200000 };

    clGameMap() = default;
    virtual ~clGameMap() { m_Tiles.Clear(); }

    // Clears the tiles and makes their pool; 0 when it cannot be made.
    int Init();

    int GetMapId() const { return m_nMapId; }
    void SetMapId(int id) { m_nMapId = id; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    ekTileImage& GetTiles() { return m_Tiles; }

    clGameMap(const clGameMap&) = delete;
    clGameMap& operator=(const clGameMap&) = delete;

private:
    int32_t m_nMapId = -1;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    ekTileImage m_Tiles;
};
