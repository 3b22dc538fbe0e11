#include "client/world/clGameMap.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/ekReport.h"
#include "engine/map/ekTileFile.h"
#include "engine/map/ekTileSize.h"

namespace {
const int kPkZoneMaps[] = {0,  1,  3,  4,  5,  6,  7,  8,  10, 11,   12, 15, 16,  20,  24,  25,  31, 32,
                           34, 35, 37, 38, 40, 41, 4244, 46, 50, 54, 55, 56, 57, 59, 270, 271, 300};
static_assert(std::size(kPkZoneMaps) == 35, "35 PK maps");

bool InPkList(int mapId) { return std::find(std::begin(kPkZoneMaps), std::end(kPkZoneMaps), mapId) != std::end(kPkZoneMaps); }

// Carved sets hold group 0's fifteen images, then image 14 of groups 1..
// 17: images 0..13 of the other groups are group 0's.
int CarvedEntry(int group, int image) { return image == kTileSharedPieces && group > 0 ? group + 14 : image; }

// The pixel size of columns x rows tiles; false when it does not fit.
bool PixelSize(int columns, int rows, int32_t* width, int32_t* height) {
    const ekTileSize tile = ekGetTileSize();
    const int64_t w = int64_t(columns) * tile.width, h = int64_t(rows) * tile.height;
    if (w > INT32_MAX || h > INT32_MAX) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}
}  // namespace

bool IsPkZoneMap(int mapId) { return InPkList(mapId) || (mapId >= 26 && mapId <= 30); }

bool clGameMap::IsPkZone() const { return InPkList(m_nMapId); }

int clGameMap::Init() {
    m_Tiles.Clear();
    if (!m_Tiles.GetPool()->Create(kInitPoolBytes)) {
        ekReport(kLevelError, "clGameMap::Init() failed:Not enough memory!");
        return 0;
    }
    return 1;
}

int clGameMap::LoadTileImage(const SMapTileBlock& block, const ekRecolorKey* key) {
    m_Tiles.Clear();
    if (!m_Tiles.GetPool()->Create(kMapPoolBytes)) return 0;
    // A map without ground (negative id) prepares no ground slots.
    if (block.layerIds[0] >= 0 && !m_Tiles.BuildTiledData(block.layerIds[0], kGroupCount)) return 0;
    for (int layer = 1; layer < kTileLayerCount; ++layer)
        if (block.layerIds[layer] >= 0) m_Tiles.BuildCarvedData(layer, block.layerIds[layer], kGroupCount);

    ekTileFile file;
    if (!file.Open("tile\\tiled.tad")) return 0;
    ekSetTileSize({file.GetTileWidth(), file.GetTileHeight()});
    if (block.layerIds[0] >= 0) {
        if (ekFrameSlots* set = file.LoadTile(block.layerIds[0], key)) {
            // The pool takes each loaded block itself; the slot lets go of it.
            for (int i = 0; i < set->count && i < int(kGroupCount); ++i) {
                ekFrameSlot* slot = set->Get(i);
                ekPixelBuffer* image = slot->Buffer();
                if (!image) continue;
                if (slot->type == ekFrameSlot::kBufferBlock && m_Tiles.TakeTiledImage(image, i))
                    slot->data = nullptr;
                else
                    m_Tiles.SetTiledImage(image, i);
            }
        } else {
            ekReport(kLevelError, "clGameMap::LoadTileImage() error: Load TiledImage failed! MapId = %d", m_nMapId);
        }
    }
    file.Close();

    if (!file.Open("tile\\carved.tad")) return 0;
    for (int layer = 1; layer < kTileLayerCount; ++layer) {
        const int id = block.layerIds[layer];
        if (id < 0) continue;
        ekFrameSlots* set = file.LoadTile(id, key);
        if (!set) {
            ekReport(kLevelError, "clGameMap::LoadTileImage() error: Load Carved Image failed! MapId = %d, Layer = %d",
                     m_nMapId, layer);
            continue;
        }
        // The pool takes a loaded block itself where its copy would be the
        // same bytes; the slot lets go of it, and the groups sharing the
        // piece find it here.
        std::vector<const ekSprite*> taken(size_t(set->count), nullptr);
        for (int group = 0; group < int(kGroupCount); ++group)
            for (int image = 0; image < kTilePieceCount; ++image) {
                const int entry = CarvedEntry(group, image);
                ekFrameSlot* slot = set->Get(entry);
                if (!slot) continue;
                ekSprite* own = slot->Sprite();
                if (own && m_Tiles.TakeCarvedImage(group, layer, image, own)) {
                    taken[size_t(entry)] = own;
                    slot->data = nullptr;
                } else if (const ekSprite* sprite = own ? own : taken[size_t(entry)]) {
                    m_Tiles.SetCarvedImage(group, layer, image, sprite);
                }
            }
    }
    file.Close();
    return 1;
}

int clGameMap::CreateTileMap(int columns, int rows) {
    int32_t width, height;
    if (columns <= 0 || rows <= 0 || !PixelSize(columns, rows, &width, &height)) return 0;
    m_nWidth = width;
    m_nHeight = height;
    m_Camera.SetMapSize(width, height);
    return m_Tiles.CreateLayerBuffers(columns, rows);
}

clGameMap& clGameMap::operator=(const clGameMap& source) {
    if (&source == this) return *this;
    m_Tiles.Clear();
    m_Tiles.GetPool()->Create(kMapPoolBytes);
    // The copy allocates every image and cell layer again in this map's
    // pool; running out of it leaves the map empty.
    if (!m_Tiles.CopyFrom(source.m_Tiles)) {
        m_Tiles.Clear();
        ekReport(kLevelError, "::operator=(clGameMap& this,const clGameMap& tMapRight): Not enough memory!");
        return *this;
    }
    if (const ekPixelBuffer* cells = source.m_Tiles.GetLayerGrid(0)) {
        int32_t width, height;
        if (PixelSize(cells->width, cells->height, &width, &height)) {
            m_nWidth = width;
            m_nHeight = height;
            m_Camera.SetMapSize(width, height);
        }
    }
    return *this;
}
