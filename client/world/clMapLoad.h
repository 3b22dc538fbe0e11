// Maps are read on a worker thread of the main scene into a private
// holder (clMapLoad): a map with its tile layers, an object manager with
// one draw record per static object, and the static object set. The
// thread reports each load to the scene with the event (8, 150), whose
// parameter is the holder's address, or (8, 151) after a failure, and then
// ends. The scene copies the holder into its live map on the main thread
// and then sets the free event, whether or not it entered the map; the
// thread leaves the holder alone from the post until that free request,
// and serves a load request that comes in between only after it.
//
// Map file "map\map%05d.map", little-endian: a 72-byte header {size 72,
// "ZVMP", version 0x00010002, section flags (bit 0 tiles, bit 2 objects),
// 44 reserved bytes, object count, 8 reserved bytes}; with bit 0 the
// 48-byte tile block (SMapTileBlock) and, for each layer whose id is not
// negative, rows x columns 16-bit cells row by row; with bit 2 the object
// records of 76 bytes {draw flags, frame period, x, y, reserved, type, id,
// name[48]}.
#pragma once
#include <atomic>
#include <cstdint>

#include "client/world/clGameMap.h"
#include "client/world/clGameObject.h"
#include "engine/map/ekObjectMgr.h"
#include "platform/Event.h"
#include "platform/Thread.h"

class CIDParseTool;
class IEventHandle;
class ITaskMgr;

enum : uint32_t {
    kMapFileHeaderSize = 72,
    kMapFileVersion = 0x00010002,
    kMapFileTileBlockSize = 48,
    kMapFileObjectSize = 76,
    kMapFileHasTiles = 1,
    kMapFileHasObjects = 4,
    kMapLoadedEvent = 150,
    kMapLoadFailedEvent = 151,
};

// What a load fills; any of the objects may be left out (null).
struct MapLoadRequest {
    clGameMap* map = nullptr;
    clGameObject* objects = nullptr;
    ekObjectMgr* objectMgr = nullptr;
    // The map index and colour tables; null: the file number is the id
    // and nothing is recoloured.
    const CIDParseTool* tables = nullptr;
    // Set while a load should give up (the loader is stopping).
    const std::atomic<bool>* cancel = nullptr;

    void Clear() { *this = MapLoadRequest(); }
};

// The scene's side of the loader: the thread, its three events (waited
// on as [quit, load, free]) and what the thread posts with.
struct MapLoaderContext {
    MapLoaderContext() = default;
    ~MapLoaderContext() { Stop(); }
    MapLoaderContext(const MapLoaderContext&) = delete;
    MapLoaderContext& operator=(const MapLoaderContext&) = delete;

    // Starts the thread; 0 when it is running already or cannot start.
    int Start(ITaskMgr* tasks, IEventHandle* handler, const CIDParseTool* idTables);
    // Stores the id and sets the load event.
    void RequestLoad(int id);
    // The scene is done with the holder of the last (8, 150).
    void FreeHolder() { freeEvent.set(); }
    // Sets the quit event and waits up to timeoutMs for the thread, which
    // gives up a load in progress and posts nothing more; 1 when it ended
    // within the time.
    int Stop(uint32_t timeoutMs = 5000);

    platform::Thread thread;
    platform::Event quitEvent{false};
    platform::Event loadEvent{false};
    platform::Event freeEvent{false};
    int32_t eventClass = 8;
    std::atomic<int32_t> mapId{-1};
    std::atomic<bool> quitting{false};
    ITaskMgr* taskMgr = nullptr;
    IEventHandle* target = nullptr;
    const CIDParseTool* tables = nullptr;
};

class clMapLoad {
public:
    enum { kSleepAfterLoadMs = 100 };

    clMapLoad();
    ~clMapLoad();
    clMapLoad(const clMapLoad&) = delete;
    clMapLoad& operator=(const clMapLoad&) = delete;

    // The thread's body: returns 0 after the quit request or the first
    // failed load.
    static int ThreadProc(MapLoaderContext* context);
    // Reads the file of mapId into the request's holder; 1 on success.
    // The request's objects are emptied first.
    static int LoadMap(const MapLoadRequest& request, int mapId);
    // Replaces the scene's static objects with the loaded ones: the scene
    // set becomes a copy of the loaded set and the scene manager a copy
    // of the loaded records, drawn through the scene set. 0 when memory
    // ran out (the scene then has no static objects).
    static int CopyObjectsToScene(ekObjectMgr* sceneObjectMgr, const clGameObject* loadedObjects,
                                  const ekObjectMgr* loadedObjectMgr, clGameObject* sceneObjects);

    // The free request: empties the object manager and the object set;
    // the map stays until the next load overwrites it.
    void FreeObjects();

    clGameMap& GetMap() { return m_Map; }
    ekObjectMgr& GetObjectMgr() { return m_ObjectMgr; }
    clGameObject& GetObjects() { return m_Objects; }

private:
    clGameMap m_Map;
    ekObjectMgr m_ObjectMgr;
    clGameObject m_Objects;
};
