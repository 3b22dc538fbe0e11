/*
 * Reads a map file into a map, its objects and their draw list, and runs that on a loader thread
 * for the scene. The scene requests a load, the thread posts the address of its own holder when
 * done, and the holder must then stay untouched until the scene signals that it may be freed. A
 * request arriving in between waits for that signal. Stopping sets a flag that a running load
 * checks between layers and objects, and an event that wakes the waiting thread.
 */
#include "client/world/clMapLoad.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "base/ekFile.h"
#include "base/ekLittleEndian.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "engine/core/ITaskMgr.h"

namespace {

int32_t I32(const uint8_t* p) { return int32_t(ekGetLE32(p)); }

struct ObjectRecord {
    uint32_t flags;
    uint32_t period;
    int32_t x, y;
    int32_t type;
    int32_t id;
    char name[48];
};

// Reads 76 bytes from p, 28 of numbers and 48 of name; bytes 16 to 19 are passed over.
ObjectRecord ParseObject(const uint8_t* p) {
    ObjectRecord r;
    r.flags = ekGetLE32(p);
    r.period = ekGetLE32(p + 4);
    r.x = I32(p + 8);
    r.y = I32(p + 12);
    r.type = I32(p + 20);
    r.id = I32(p + 24);
    std::memcpy(r.name, p + 28, sizeof r.name);
    r.name[sizeof r.name - 1] = '\0';  // the name ends within its field
    return r;
}

// A request without a cancel flag runs to its end.
bool Cancelled(const MapLoadRequest& request) { return request.cancel && request.cancel->load(); }

// Reads one layer's cells into its grid, or passes over them
// when the map has no grid for it.
bool ReadLayer(ekFile& file, const ekPixelBuffer* grid, int columns, int rows) {
    // Only a grid of exactly this shape, with no padding between rows, can take the cells in one
    // read. A grid of another shape is passed over like a missing one, which keeps the file at the
    // start of the next layer.
    if (grid && grid->width == columns && grid->height == rows && grid->pitch == columns * 2) {
        // The layer's rows lie back to back: one read for all of them.
        uint8_t* cells = reinterpret_cast<uint8_t*>(grid->rows[0]);
        const int64_t bytes = int64_t(columns) * rows * 2;
        if (bytes > INT32_MAX || !file.Read(cells, int(bytes))) return false;
        // Little-endian in the file.
        uint16_t* out = grid->rows[0];
        // Converts in place: both bytes of a cell are read before the cell is written over them.
        // Bytes 34 12 become 0x1234 on any machine.
        for (int64_t i = 0; i < int64_t(columns) * rows; ++i) out[i] = uint16_t(cells[2 * i] | cells[2 * i + 1] << 8);
        return true;
    }
    int64_t skip = int64_t(columns) * rows * 2;
    while (skip > 0) {
        // Seek takes an int, so a long skip goes in steps of at most 1 GiB; 2.5 GiB takes three.
        const int step = skip > (1 << 30) ? (1 << 30) : int(skip);
        if (!file.Seek(step, 1)) return false;
        skip -= step;
    }
    return true;
}

// Without a logic task the event is silently dropped. The reference from GetLogicTask is given
// back after the post.
void Post(MapLoaderContext* context, uint32_t code, intptr_t param) {
    ILogicTask* logic = context->taskMgr ? context->taskMgr->GetLogicTask() : nullptr;
    if (!logic) return;
    logic->PostEvent(uint32_t(context->eventClass), code, param, 0, context->target);
    logic->Release();
}

}  // namespace

clMapLoad::clMapLoad() { m_ObjectMgr.Clear(); }

// The draw list goes first because its entries point into the object set. The image cache and type
// table stay for the next load.
void clMapLoad::FreeObjects() {
    m_ObjectMgr.Clear();
    m_Objects.ClearObjects();
}

clMapLoad::~clMapLoad() {
    m_ObjectMgr.Clear();
    m_Objects.ClearObjects();
    m_Objects.Release();
    m_Map.GetTiles().Clear();
}

// Returns 1 only when the map was read to its end. A 0 can leave the map and objects partly
// filled, so the caller must not use them then.
int clMapLoad::LoadMap(const MapLoadRequest& request, int mapId) {
    if (!request.map) return 0;
    const CIDParseTool* tables = request.tables;
    int fileNumber = tables ? tables->GetMapIndex(mapId) : -1;
    // A map without an entry in the tables uses its own id as file number: 12 opens
    // "map\map00012.map".
    if (fileNumber == -1) fileNumber = mapId;
    const SMapHls* hls = tables ? tables->GetMapHls(mapId) : nullptr;
    ekRecolorKey tileKey = {}, objectKey = {};
    if (hls) {
        tileKey = {hls->first[0], hls->first[1], hls->first[2]};
        objectKey = {hls->second[0], hls->second[1], hls->second[2]};
    }
    // Objects need both the set and the draw list; with either missing the object part of the file
    // is ignored.
    const bool loadObjects = request.objects && request.objectMgr;
    // Objects of an earlier map never carry over, whatever the scene did
    // with its hand-over.
    if (loadObjects) {
        request.objectMgr->Clear();
        request.objects->ClearObjects();
    }

    char name[260];
    std::snprintf(name, sizeof name, "map\\map%05d.map", fileNumber);
    ekFile file;
    if (!file.Open(name, 1)) {
        ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: Can't open file", name);
        return 0;
    }
    // Taken as an unsigned 32-bit value, so a file above 2 GiB does not count as negative.
    const int64_t size = int64_t(uint32_t(file.GetSize()));
    // Both helpers log and return 0, so that a failing step can report and leave in one statement.
    auto readError = [&] {
        ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: read file error!", name);
        return 0;
    };
    auto formatError = [&] {
        ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: file format error", name);
        return 0;
    };

    uint8_t header[kMapFileHeaderSize];
    if (!file.Read(header, sizeof header)) return readError();
    // The header states its own size, and that has to match along with the mark and the version
    // before any other field is used.
    if (ekGetLE32(header) != kMapFileHeaderSize || std::memcmp(header + 4, "ZVMP", 4) != 0 ||
        ekGetLE32(header + 8) != kMapFileVersion)
        return formatError();
    const uint32_t flags = ekGetLE32(header + 12);
    const uint32_t objectCount = ekGetLE32(header + 60);
    // Set before the rest is read, so a load that fails later has already changed the map's id.
    request.map->SetMapId(mapId);

    // Every size the file names is checked against what it holds before
    // anything is made for it.
    int64_t left = size - kMapFileHeaderSize;
    SMapTileBlock block = {};
    const bool hasTiles = (flags & kMapFileHasTiles) != 0;
    if (hasTiles) {
        uint8_t raw[kMapFileTileBlockSize];
        if (left < int64_t(sizeof raw) || !file.Read(raw, sizeof raw)) return readError();
        left -= sizeof raw;
        // Ten layer ids fill bytes 0 to 39, then follow the columns at 40 and the rows at 44.
        for (int i = 0; i < kTileLayerCount; ++i) block.layerIds[i] = I32(raw + 4 * i);
        block.columns = I32(raw + 40);
        block.rows = I32(raw + 44);
        if (block.columns <= 0 || block.rows <= 0) return formatError();
        // Two bytes per cell: a map of 100 by 80 cells needs 16000 bytes for each layer present.
        // Layers with a negative id take no space in the file.
        const int64_t layerBytes = int64_t(block.columns) * block.rows * 2;
        for (int i = 0; i < kTileLayerCount; ++i) {
            if (block.layerIds[i] < 0) continue;
            if (layerBytes > left) return readError();
            left -= layerBytes;
        }
    }
    if ((flags & kMapFileHasObjects) && loadObjects && int64_t(objectCount) * kMapFileObjectSize > left)
        return readError();

    if (hasTiles) {
        // An exception while the images load ends as an ordinary failure with its own log line.
        try {
            if (request.map->LoadTileImage(block, hls ? &tileKey : nullptr) != 1) {
                ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: load tile image error!", name);
                return 0;
            }
        } catch (const std::exception&) {
            ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: load tile image error(Exception)!", name);
            return 0;
        }
        if (!request.map->CreateTileMap(block.columns, block.rows)) {
            ekReport(kLevelError, "clMapLoad::LoadMap(%s) failed: Create tile map error!", name);
            return 0;
        }
        for (int i = 0; i < kTileLayerCount; ++i) {
            if (block.layerIds[i] < 0) continue;
            // A cancelled load returns 0 without logging; the thread checks the quit flag itself
            // and posts nothing.
            if (Cancelled(request)) return 0;
            if (!ReadLayer(file, request.map->GetTiles().GetLayerGrid(i), block.columns, block.rows))
                return readError();
        }
    } else {
        // No tiles in this file: nothing of the map read before stays.
        request.map->GetTiles().Clear();
    }

    if ((flags & kMapFileHasObjects) && loadObjects) {
        // Their size was checked against the file above.
        std::vector<uint8_t> raw(size_t(objectCount) * kMapFileObjectSize);
        // Read takes an int, hence the limit. With no objects the read is skipped, as an empty
        // vector may have no data pointer.
        if (raw.size() > size_t(INT32_MAX) || (!raw.empty() && !file.Read(raw.data(), int(raw.size()))))
            return readError();
        std::vector<ObjectRecord> records;
        records.reserve(objectCount);
        for (uint32_t i = 0; i < objectCount; ++i) records.push_back(ParseObject(raw.data() + size_t(i) * kMapFileObjectSize));
        clGameObject* objects = request.objects;
        ekObjectMgr* drawList = request.objectMgr;
        uint32_t loaded = 0;
        for (const ObjectRecord& r : records) {
            // Asked before every object, since each add may open an image file.
            if (Cancelled(request)) return 0;
            const int index =
                objects->AddGameObject(r.type, r.id, r.name, float(r.x), float(r.y), hls ? &objectKey : nullptr);
            // An object that cannot be added is left out and the map still loads; the count below
            // only logs the shortfall.
            if (index < 0) continue;
            ++loaded;
            // The draw list has its own numbering: index names the slot in the object set, record
            // the entry that gets the period and flags.
            const int record = drawList->AddObjectNoSort(objects, 0, index);
            drawList->SetFramePeriod(record, int32_t(r.period));
            drawList->SetFlags(record, int32_t(r.flags));
        }
        // The entries were added unsorted, so this one sort after the last add sets the draw
        // order.
        drawList->SortDrawOrder();
        if (loaded != objectCount)
            ekReport(kLevelError, "clMapLoad::LoadMap(%s): Total %d object(s),%d loaded!", name, int(objectCount),
                     int(loaded));
    }
    file.Close();
    return 1;
}

// Replaces the scene's objects with copies of the loaded ones, so the loader may free its own
// afterwards. The scene's draw list is emptied before the set it refers to is rebuilt, and it is
// filled last, bound to sceneObjects instead of the loader's set. An exception gives 0.
int clMapLoad::CopyObjectsToScene(ekObjectMgr* sceneObjectMgr, const clGameObject* loadedObjects,
                                  const ekObjectMgr* loadedObjectMgr, clGameObject* sceneObjects) {
    if (!sceneObjectMgr || !loadedObjects || !loadedObjectMgr || !sceneObjects) return 0;
    try {
        sceneObjectMgr->Clear();
        sceneObjects->Init(nullptr);
        sceneObjects->CopyFrom(*loadedObjects);
        return sceneObjectMgr->CopyFrom(*loadedObjectMgr, sceneObjects);
    } catch (const std::exception&) {
        return 0;
    }
}

int clMapLoad::ThreadProc(MapLoaderContext* context) {
    if (!context) return 0;
    // The holder lives on this thread's stack, and its address is what the loaded event carries.
    // The receiver may use it only until it signals freeEvent or the thread ends.
    clMapLoad holder;
    holder.m_Map.Init();
    holder.m_Objects.Init(nullptr);
    MapLoadRequest request;
    request.map = &holder.m_Map;
    request.objects = &holder.m_Objects;
    request.objectMgr = &holder.m_ObjectMgr;
    request.tables = context->tables;
    request.cancel = &context->quitting;

    // The positions matter: the loop below compares the wait's result with 0 for quit, 1 for load
    // and 2 for free.
    platform::Event* events[3] = {&context->quitEvent, &context->loadEvent, &context->freeEvent};
    bool handedOver = false;   // from the (8, 150) post until the free request
    bool loadWaiting = false;  // a load asked for during the hand-over
    bool quit = false;
    // False when the thread is to end: a failed load or a quit request.
    auto load = [&]() -> bool {
        if (context->quitting.load()) return false;
        const bool raised = platform::setCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
        // Read when the load starts, not when it was asked for, so of several requests in a row
        // the last id wins.
        const int id = context->mapId.load();
        int ok = 0;
        try {
            ok = LoadMap(request, id);
        } catch (const std::exception&) {
            ekReport(kLevelError, "clMapLoad::LoadMap(%d) failed: exception!", id);
        }
        // Reached after an exception as well, so the raised priority does not outlast the load.
        if (raised) platform::setCurrentThreadPriority(platform::ThreadPriority::Normal);
        // A stopping scene gets no more events.
        if (context->quitting.load()) return false;
        // A failed load ends the thread, and further requests have no effect until Start is called
        // again.
        if (!ok) {
            Post(context, kMapLoadFailedEvent, 0);
            ekReport(kLevelError, "clMapLoad::LoadMap ID(%d) failed!", id);
            return false;
        }
        handedOver = true;
        Post(context, kMapLoadedEvent, reinterpret_cast<intptr_t>(&holder));
        // Pauses after the hand-over but wakes at once on a quit. The result is kept in quit, so
        // the loop ends without waiting for the event a second time.
        if (context->quitEvent.wait(kSleepAfterLoadMs)) quit = true;
        return !quit;
    };
    while (!quit) {
        const int which = platform::waitForAny(events, 3, platform::kWaitInfinite);
        if (which == 0 || which == platform::kWaitFailed) break;
        if (which == 1) {
            // Loading now would overwrite what the scene may still be copying. If map 6 is
            // requested while map 5 is handed over, it loads after the free request.
            if (handedOver)
                loadWaiting = true;
            else if (!load())
                break;
        } else if (which == 2) {
            // Frees only the objects and their draw list; the holder's tiles stay until a later
            // load or the end of the thread.
            holder.FreeObjects();
            handedOver = false;
            if (loadWaiting) {
                loadWaiting = false;
                if (!load()) break;
            }
        }
    }
    holder.FreeObjects();
    holder.m_Objects.Release();
    holder.m_Map.GetTiles().Clear();
    request.Clear();
    return 0;
}

int MapLoaderContext::Start(ITaskMgr* tasks, IEventHandle* handler, const CIDParseTool* idTables) {
    // A running loader is left as it is, with its old task manager, handler and tables.
    if (thread.running()) return 0;
    thread.join();
    // Signals left from an earlier run would stop the new thread or start a load in it. For the
    // same reason a load requested before Start is lost.
    quitEvent.reset();
    loadEvent.reset();
    freeEvent.reset();
    quitting = false;
    taskMgr = tasks;
    target = handler;
    tables = idTables;
    // Started last, because the thread reads the fields above as soon as it runs.
    return thread.start([this] { clMapLoad::ThreadProc(this); }) ? 1 : 0;
}

void MapLoaderContext::RequestLoad(int id) {
    // The id is stored before the event is set, so the woken thread finds the new one.
    mapId.store(id);
    loadEvent.set();
}

int MapLoaderContext::Stop(uint32_t timeoutMs) {
    // The flag goes first: a running load checks only the flag, while the event wakes a thread
    // that is waiting.
    quitting = true;
    quitEvent.set();
    const bool ended = thread.wait(timeoutMs);
    if (!ended) ekReport(kLevelWarning, "MapLoaderContext::Stop(): the map loader did not stop within %u ms", timeoutMs);
    // The timeout decides only the warning and the result; the join still waits for the thread to
    // end. After that a holder address received earlier is no longer valid.
    thread.join();
    return ended ? 1 : 0;
}
