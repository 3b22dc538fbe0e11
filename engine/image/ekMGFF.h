// The MGFF image cache: one loaded copy per file (per file, recolour mode
// and key for recoloured images) behind an int handle, reference counted,
// each image with its current frame. Every image lives in the cache's own
// budgeted pool, so Reset frees them all at once. Every operation takes
// the cache's lock; frames handed out stay valid until the image's last
// Close.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/ekVRamMem.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekRecolor.h"
#include "platform/Lock.h"

struct ekMGFFHandle {
    int32_t refCount;
    uint8_t inUse;
    uint8_t unkeyed;  // 1: entered by path, 0: by path, mode and key
    uint8_t mode;
    int32_t frameCount;
    int32_t current;
    ekRecolorKey key;
    ekMGFFFrame* frames;  // null when the table could not be allocated
    char path[261];
};

class ekMGFF {
public:
    ekMGFF() = default;
    ~ekMGFF();
    ekMGFF(const ekMGFF&) = delete;
    // Makes this cache an independent copy of the other (the map loader
    // hands a cache filled on its worker thread to the scene this way).
    ekMGFF& operator=(const ekMGFF& other);

    // Reset, then a pool of poolBytes and a table of handleCount handles.
    int Init(uint32_t poolBytes, int handleCount);
    // A handle, or -1. key null: no recolouring (only 4-bit palette files
    // are recoloured; the others are still cached under the key).
    int Open(const char* path, const ekRecolorKey* key = nullptr, int mode = 0);
    // The references left; 0 when the image was freed or the handle is bad.
    int Close(int handle);
    // One more reference to an open image, as a second Open of its path
    // would take; the references it has now, 0 for a bad handle.
    int AddRef(int handle);
    // Frees every image and the pool; Init is needed again before use.
    // Every image still open is reported first.
    void Reset();

    int GetUsedCount();
    ekMGFFHandle* GetHandleRecord(int handle);
    int GetFrameCount(int handle);
    ekMGFFFrame* GetCurrentFrame(int handle);
    ekSprite* GetCurrentSprite(int handle);
    void SetFrame(int handle, int index);
    // SetFrame, then GetCurrentFrame, under one lock: a draw asks both.
    ekMGFFFrame* SelectFrame(int handle, int index);
    // Frame index of the image, or null out of range; nothing selected.
    const ekMGFFFrame* PeekFrame(int handle, int index);
    void StepFrame(int handle, int backwards, int wrap);
    // Sprite left and top of the current frame; 0 when there is none.
    int GetFrameOffset(int handle, int* x, int* y);
    // Anchor and depth of the current frame; 0 when there is none.
    int GetFrameInfo(int handle, int* anchorX, int* anchorY, int* depth);
    // Gives the first frame without a sprite a pool copy of sprite, at
    // sprite left and top 0. 1 when a frame was filled.
    int FillFirstEmptyFrame(int handle, const ekSprite* sprite);

    int GetHandleCount() const { return m_nHandleCount; }
    int GetPeak() const { return m_nPeak; }
    uint64_t GetPoolUsed() const { return m_pool.GetUsedSize(); }
    uint32_t GetPoolLimit() const { return m_pool.GetLimit(); }

private:
    using KeyEntry = std::tuple<std::string, int, int32_t, int32_t, int32_t>;

    ekMGFFHandle* Record(int handle);
    int TakeHandle();
    int Load(int handle, const char* path, const ekRecolorKey* key, int mode);
    void FreeImage(ekMGFFHandle& record);
    ekSprite* CopySprite(const ekSprite* sprite);
    static KeyEntry MakeKey(const std::string& path, int mode, const ekRecolorKey& key);

    int32_t m_nPeak = 0;
    int32_t m_nHandleCount = 0;
    ekVRamMem m_pool;
    ekMGFFHandle* m_pHandles = nullptr;
    mutable platform::RecursiveLock m_lock;
    std::vector<int32_t> m_freeList;
    uint32_t m_nReserved = 0;
    std::map<std::string, int> m_byPath;
    std::map<KeyEntry, int> m_byKey;
};
