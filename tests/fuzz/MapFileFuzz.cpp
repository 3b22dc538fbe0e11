// Map files from untrusted bytes: the input is "map\map00001.map" of a
// scratch client folder that holds small tile files and one object type,
// read by the map loader into a holder that is reused from input to input,
// then copied into a scene map and its object set as the scene does.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/world/clMapLoad.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/mapdata/MapWriter.h"
#include "tools/mapdata/TileWriter.h"
#include "tools/mgff/MgffWriter.h"

namespace {

bool WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return fuzz::WriteFile(name, bytes.data(), bytes.size());
}

// 4 x 4 tiles: ground set 0 with 18 entries, carved set 0 with 32 pieces;
// object type 0 in "Object\a" with the image "b".
bool MakeFolder() {
    mapdata::TileRecord ground, carved;
    for (int i = 0; i < 18; ++i) ground.frames.push_back(mapdata::TiledFrame(4, 4, uint16_t(0x1000 + i)));
    ekSpritePtr piece = mgff::PatternSprite(4, 4, 1);
    for (int i = 0; i < 32; ++i) carved.frames.push_back(mapdata::CarvedFrame(piece.get()));
    mgff::Frame frame;
    frame.depth = 2;
    frame.sprite = piece.get();
    std::string image;
    const std::string types = mapdata::BuildObjectIni({{"a", "a"}});
    return WriteBytes("tile/tiled.tad", mapdata::BuildTileFile(mapdata::kTiledTag, 4, 4, {ground})) &&
           WriteBytes("tile/carved.tad", mapdata::BuildTileFile(mapdata::kCarvedTag, 4, 4, {carved})) &&
           fuzz::WriteFile("Object/Object.ini", reinterpret_cast<const uint8_t*>(types.data()), types.size()) &&
           mgff::BuildMgff({frame}, mgff::Options(), &image) &&
           fuzz::WriteFile("Object/a/b.mgff", reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

struct World {
    clMapLoad holder;
    clGameMap scene;
    clGameObject sceneObjects;
    ekObjectMgr sceneDrawList;
    World() {
        if (!MakeFolder() || !holder.GetObjects().Init(nullptr) || !holder.GetMap().Init() || !scene.Init())
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    if (size > (1u << 20) || !fuzz::WriteFile("map/map00001.map", data, size))
        return 0;
    MapLoadRequest request;
    request.map = &world->holder.GetMap();
    request.objects = &world->holder.GetObjects();
    request.objectMgr = &world->holder.GetObjectMgr();
    const int loaded = clMapLoad::LoadMap(request, 1);
    const clGameObject& objects = world->holder.GetObjects();
    int live = 0;
    for (const SGameObjectSlot& slot : objects.GetSlots()) {
        if (slot.name[sizeof slot.name - 1]) std::abort();
        live += slot.id != -1;
    }
    if (live != world->holder.GetObjectMgr().GetLiveCount()) std::abort();
    if (!loaded) return 0;
    const ekTileImage& tiles = world->holder.GetMap().GetTiles();
    if (const ekPixelBuffer* cells = tiles.GetLayerGrid(0)) {
        if (int64_t(cells->width) * 4 != world->holder.GetMap().GetWidth()) std::abort();
        for (int layer = 0; layer < kTileLayerCount; ++layer) tiles.GetCell(layer, cells->width - 1, cells->height - 1);
    }
    world->scene = world->holder.GetMap();
    clMapLoad::CopyObjectsToScene(&world->sceneDrawList, &world->holder.GetObjects(), &world->holder.GetObjectMgr(),
                                  &world->sceneObjects);
    world->holder.FreeObjects();
    ekPixelBuffer* frame = ekCreatePixelBuffer(64, 128, 64);
    world->sceneDrawList.Update(100);
    world->sceneDrawList.DrawStaticLayer(0, 0, frame);
    world->sceneDrawList.Draw(0, 0, frame);
    for (int layer = 0; layer < kTileLayerCount; ++layer) world->scene.GetTiles().DrawLayer(0, 0, layer, frame);
    ekFreePixelBuffer(&frame);
    return 0;
}
