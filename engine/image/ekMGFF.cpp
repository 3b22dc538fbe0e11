/*
 * Loads MGFF files into a fixed table of reference-counted handles and serves their frames. Open
 * looks the image up in one of two maps, by path alone or by path, mode and key; on a miss it
 * takes a slot and Load decodes the file through ekMGFFReader. The handle table, the frame tables
 * and the sprites share one pool, so destroying the pool ends them together. Close undoes Open:
 * the last reference frees the image, puts its number on the free list and drops its map entry.
 * Private helpers such as Record and Load take no lock and rely on their caller holding it.
 */
#include "engine/image/ekMGFF.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ekFile.h"
#include "base/ekLock.h"
#include "base/ekReport.h"

namespace {

// Sprite blocks come from the cache's pool.
class PoolAllocator final : public ekMGFFAllocator {
public:
    // The pool is held by reference, so it must outlive this object; Load makes one on its stack
    // for a single decode.
    explicit PoolAllocator(ekVRamMem& pool) : m_pool(pool) {}
    void* Alloc(uint32_t size) override { return m_pool.AllocM(size); }
    void Free(void* block) override { m_pool.FreeM(block); }

private:
    ekVRamMem& m_pool;
};

}  // namespace

ekMGFF::~ekMGFF() { Reset(); }

// Two keyed opens share an image only when path, mode, hue, saturation and lightness all match.
ekMGFF::KeyEntry ekMGFF::MakeKey(const std::string& path, int mode, const ekRecolorKey& key) {
    return KeyEntry(path, mode, key.hue, key.saturation, key.lightness);
}

// Turns a number into its record: null before Init and after Reset, for a number outside the table
// and for a free slot. It cannot tell a reused number from its earlier owner, so a handle must be
// forgotten at its last Close.
ekMGFFHandle* ekMGFF::Record(int handle) {
    if (!m_pHandles || handle < 0 || handle >= m_nHandleCount || !m_pHandles[handle].inUse)
        return nullptr;
    return &m_pHandles[handle];
}

// A failure returns 0 and leaves no handle table, so Record refuses every number and Open gives -1
// until an Init succeeds.
int ekMGFF::Init(uint32_t poolBytes, int handleCount) {
    CriticalSectionLock guard(m_lock);
    // Reset takes the same lock again, which works because m_lock is recursive.
    Reset();
    if (!m_pool.Create(poolBytes)) {
        ekReport(100, "ekMGFF::Init(%d): Memory Heap Create failed!", int(poolBytes));
        return 0;
    }
    if (handleCount <= 0) {
        ekReport(100, "ekMGFF::Init(%d): Invalid Param!", handleCount);
        return 0;
    }
    // Multiplied in 64 bits because AllocM takes a 32-bit size: a wrapped product would give a
    // table too small for handleCount.
    const uint64_t bytes = uint64_t(handleCount) * sizeof(ekMGFFHandle);
    void* table = bytes <= UINT32_MAX ? m_pool.AllocM(uint32_t(bytes)) : nullptr;
    if (!table) {
        ekReport(100, "ekMGFF::Init(%d): Memory alloc failed!", handleCount);
        m_nHandleCount = 0;
        return 0;
    }
    // The table comes zeroed: every handle free. A handle's other fields
    // are only read while it is in use, and Load sets them all, so the
    // table's pages are touched only as far as handles are taken.
    m_pHandles = static_cast<ekMGFFHandle*>(table);
    m_nHandleCount = handleCount;
    return 1;
}

// The leak report must run before the pool is destroyed, because the records and their paths lie
// in that pool. The maps and the free list are emptied too, or numbers of the old table would turn
// up after the next Init. Without a table the report is skipped, so a second Reset is harmless.
void ekMGFF::Reset() {
    CriticalSectionLock guard(m_lock);
    // Every image still taken is a leak of its owner, whatever the size of
    // the table.
    if (m_pHandles)
        for (int i = 0; i < m_nHandleCount; ++i)
            if (m_pHandles[i].inUse)
                ekReport(100, "图片资源没有释放:%s", m_pHandles[i].path);
    m_pool.Destroy();
    m_pHandles = nullptr;
    m_nPeak = 0;
    m_nHandleCount = 0;
    m_freeList.clear();
    m_byPath.clear();
    m_byKey.clear();
}

// Numbers on the free list go first, the last one freed before the others. Otherwise the first
// slot not in use is taken, and m_nPeak grows to cover it: slot 4 makes it at least 5. The slot is
// not marked here; Load sets inUse, so a failed load leaves it free. -1 when the table is full or
// absent.
int ekMGFF::TakeHandle() {
    if (!m_freeList.empty()) {
        const int h = m_freeList.back();
        m_freeList.pop_back();
        return h;
    }
    for (int i = 0; m_pHandles && i < m_nHandleCount; ++i)
        if (!m_pHandles[i].inUse) {
            if (i + 1 > m_nPeak)
                m_nPeak = i + 1;
            return i;
        }
    return -1;
}

// Each successful Open takes one reference and needs its own Close. The lock is held through the
// file read and the decode, so other threads using this cache wait for a load to finish.
int ekMGFF::Open(const char* path, const ekRecolorKey* key, int mode) {
    CriticalSectionLock guard(m_lock);
    if (!path || !*path) {
        ekReport(0, "ekMGFF::Open(NULL): Open file failed!");
        return -1;
    }
    // Entries are made under the stored path (cut to 260 bytes) and mode
    // byte, so look them up the same way.
    const std::string name(path, strnlen(path, 260));
    // Only the low byte of the mode counts: with a key, mode 257 finds the image opened with mode
    // 1. Without a key the mode plays no part.
    mode = key ? uint8_t(mode) : 0;
    if (key) {
        auto it = m_byKey.find(MakeKey(name, mode, *key));
        if (it != m_byKey.end())
            if (ekMGFFHandle* r = Record(it->second)) {
                ++r->refCount;
                return it->second;
            }
    } else {
        auto it = m_byPath.find(name);
        if (it != m_byPath.end())
            if (ekMGFFHandle* r = Record(it->second)) {
                ++r->refCount;
                return it->second;
            }
    }
    // Asked before TakeHandle, which pops the list. After a failed load a number from the list has
    // to go back; one found by the scan needs nothing, as its slot is still free and the next scan
    // finds it.
    const bool reused = !m_freeList.empty();
    const int handle = TakeHandle();
    if (handle < 0) {
        ekReport(100, "ekMGFF::Memory alloc failed: Not enough Handle avaliable(total = %d)!", m_nHandleCount);
        ekReport(100, "ekMGFF::Open(%s): Open file failed.Not enough handles!", path);
        ekReport(100, "ekMGFF::Info for pre error: DuplicateCache = %d,FreeCache = %d,Peek = %d,Total = !",
                 int(m_byKey.size()), int(m_freeList.size()), m_nPeak);
        return -1;
    }
    if (!Load(handle, path, key, mode)) {
        // The number is still free; keep it where it was found.
        if (reused)
            m_freeList.push_back(handle);
        return -1;
    }
    return handle;
}

// The record and the map entry are written only after every frame has decoded, so a failing return
// leaves the slot free and the maps unchanged. The path is opened in full, though the record keeps
// only its first 260 bytes.
int ekMGFF::Load(int handle, const char* path, const ekRecolorKey* key, int mode) {
    ekFile file;
    if (!file.OpenRead(path)) {
        ekReport(100, "ekMGFF::Open(%s): Open file for read failed", path);
        return 0;
    }
    const int size = file.GetSize();
    if (size <= 0) {
        ekReport(50, "ekMGFF::Open(%s): 0 size file!", path);
        return 0;
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(size)]);
    if (!data || !file.Read(data.get(), size)) {
        ekReport(50, "ekMGFF::Open(%s): Not enough memory!", path);
        return 0;
    }
    file.Close();

    // The reader points into data and copies only the palette, so the buffer must live until the
    // last frame is decoded.
    ekMGFFReader reader;
    if (!reader.Begin(data.get(), size_t(size))) {
        ekReport(100, "ekMGFF::Open(%s): Invalid file version,format or data!", path);
        return 0;
    }
    // Done before the first Next, because frames take their pixels from the palette as they are
    // decoded.
    if (reader.Version() == kMGFFPalette4 && key)
        reader.RecolorPalette(*key, mode);

    const int32_t frameCount = int32_t(reader.FrameCount());
    ekMGFFFrame* frames = nullptr;
    // A frame table that cannot be allocated does not fail the load: the image is kept with its
    // frame count and null frames, and the frame getters return null for it.
    if (frameCount > 0) {
        const uint64_t bytes = uint64_t(frameCount) * sizeof(ekMGFFFrame);
        frames = bytes <= UINT32_MAX ? static_cast<ekMGFFFrame*>(m_pool.AllocM(uint32_t(bytes))) : nullptr;
    }
    if (frames) {
        PoolAllocator allocator(m_pool);
        bool oldRle = false, told = false;
        for (int32_t i = 0; i < frameCount; ++i) {
            const ekMGFFReader::Result r = reader.Next(&frames[i], allocator, &oldRle);
            if (oldRle && !told) {
                ekReport(50,
                         "ekMGFF::Open(%s): file FORMAT use the OLD RLE version,Please rebuild the file for better "
                         "performance and litter size!",
                         path);
                told = true;
            }
            if (r == ekMGFFReader::kOk)
                continue;
            if (r == ekMGFFReader::kBadData)
                ekReport(100, "ekMGFF::Open(%s): Invalid file version,format or data!", path);
            // Next has already given back any block of frame i, so only the frames before it own
            // sprites: a failure at i = 3 frees frames 0, 1 and 2, then the table.
            for (int32_t j = 0; j < i; ++j)
                m_pool.FreeM(frames[j].sprite);
            m_pool.FreeM(frames);
            return 0;
        }
    }

    ekMGFFHandle& rec = m_pHandles[handle];
    std::memset(&rec, 0, sizeof rec);
    rec.refCount = 1;
    rec.inUse = 1;
    rec.unkeyed = key ? 0 : 1;
    rec.mode = key ? uint8_t(mode) : 0;
    rec.frameCount = frameCount;
    rec.current = 0;
    if (key)
        rec.key = *key;
    rec.frames = frames;
    // strncpy writes no terminator for a path of 260 bytes or more, hence the explicit one after
    // it. The map keys below use this cut path, the form Open looks up.
    std::strncpy(rec.path, path, 260);
    rec.path[260] = 0;
    if (key)
        m_byKey[MakeKey(rec.path, rec.mode, rec.key)] = handle;
    else
        m_byPath[rec.path] = handle;
    return 1;
}

// Path, mode, key and unkeyed stay in the record, because Close still builds the map key from them
// afterwards.
void ekMGFF::FreeImage(ekMGFFHandle& rec) {
    if (rec.frames) {
        for (int32_t i = 0; i < rec.frameCount; ++i)
            m_pool.FreeM(rec.frames[i].sprite);
        m_pool.FreeM(rec.frames);
    }
    rec.frames = nullptr;
    rec.inUse = 0;
}

int ekMGFF::Close(int handle) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (!rec)
        return 0;
    // With two references the first Close returns 1 and keeps the image; the second reaches 0 and
    // goes on to free it.
    if (--rec->refCount > 0)
        return rec->refCount;
    FreeImage(*rec);
    m_freeList.push_back(handle);
    // The map entry must go with the image: once the number is reused, an Open of this path would
    // otherwise be handed a different image. It is erased only while it still names this handle.
    if (rec->unkeyed) {
        auto it = m_byPath.find(rec->path);
        if (it != m_byPath.end() && it->second == handle)
            m_byPath.erase(it);
    } else {
        auto it = m_byKey.find(MakeKey(rec->path, rec->mode, rec->key));
        if (it != m_byKey.end() && it->second == handle)
            m_byKey.erase(it);
    }
    return 0;
}

int ekMGFF::AddRef(int handle) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    return rec ? ++rec->refCount : 0;
}

int ekMGFF::GetUsedCount() {
    CriticalSectionLock guard(m_lock);
    int n = 0;
    for (int i = 0; m_pHandles && i < m_nHandleCount; ++i)
        n += m_pHandles[i].inUse ? 1 : 0;
    return n;
}

// The lock covers only the look-up. The record lies in the pooled table, so the pointer ends with
// Reset or Init, and after the last Close the slot may be filled for another image.
ekMGFFHandle* ekMGFF::GetHandleRecord(int handle) {
    CriticalSectionLock guard(m_lock);
    return Record(handle);
}

int ekMGFF::GetFrameCount(int handle) {
    CriticalSectionLock guard(m_lock);
    const ekMGFFHandle* rec = Record(handle);
    return rec ? rec->frameCount : 0;
}

ekMGFFFrame* ekMGFF::GetCurrentFrame(int handle) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (!rec || !rec->frames || rec->current < 0 || rec->current >= rec->frameCount)
        return nullptr;
    return &rec->frames[rec->current];
}

// GetCurrentFrame enters the recursive lock again, so the frame and its sprite are read under one
// hold.
ekSprite* ekMGFF::GetCurrentSprite(int handle) {
    CriticalSectionLock guard(m_lock);
    ekMGFFFrame* f = GetCurrentFrame(handle);
    return f ? f->sprite : nullptr;
}

void ekMGFF::SetFrame(int handle, int index) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (rec && index >= 0 && index < rec->frameCount)
        rec->current = index;
}

// An index out of range does not give null but the frame already current: on a five-frame image at
// frame 2, index 9 returns frame 2.
ekMGFFFrame* ekMGFF::SelectFrame(int handle, int index) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (!rec)
        return nullptr;
    if (index >= 0 && index < rec->frameCount)
        rec->current = index;
    if (!rec->frames || rec->current < 0 || rec->current >= rec->frameCount)
        return nullptr;
    return &rec->frames[rec->current];
}

const ekMGFFFrame* ekMGFF::PeekFrame(int handle, int index) {
    CriticalSectionLock guard(m_lock);
    const ekMGFFHandle* rec = Record(handle);
    if (!rec || !rec->frames || index < 0 || index >= rec->frameCount)
        return nullptr;
    return &rec->frames[index];
}

// With five frames, a step forward from 4 gives 0 when wrapping and stays at 4 otherwise; a step
// back from 0 gives 4 or stays at 0.
void ekMGFF::StepFrame(int handle, int backwards, int wrap) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (!rec || rec->frameCount <= 0)
        return;
    const int last = rec->frameCount - 1;
    int next = rec->current + (backwards ? -1 : 1);
    if (next > last)
        next = wrap ? 0 : last;
    else if (next < 0)
        next = wrap ? last : 0;
    rec->current = next;
}

// The stored words are read as signed, so 0xFFFFFFFF comes back as -1. A null x or y is skipped,
// and without a current frame neither is written.
int ekMGFF::GetFrameOffset(int handle, int* x, int* y) {
    CriticalSectionLock guard(m_lock);
    const ekMGFFFrame* f = GetCurrentFrame(handle);
    if (!f)
        return 0;
    if (x)
        *x = int32_t(f->left);
    if (y)
        *y = int32_t(f->top);
    return 1;
}

int ekMGFF::GetFrameInfo(int handle, int* anchorX, int* anchorY, int* depth) {
    CriticalSectionLock guard(m_lock);
    const ekMGFFFrame* f = GetCurrentFrame(handle);
    if (!f)
        return 0;
    if (anchorX)
        *anchorX = int32_t(f->anchorX);
    if (anchorY)
        *anchorY = int32_t(f->anchorY);
    if (depth)
        *depth = int32_t(f->depth);
    return 1;
}

ekSprite* ekMGFF::CopySprite(const ekSprite* sprite) {
    // Rounded up to 4 plus 4 more bytes, the same padding as ekMGFFReader::BlockSize: a size of
    // 101 gives 104 + 4 = 108.
    const size_t size = ((ekSprite::GetSize(sprite) + 3) & ~size_t(3)) + 4;
    if (!sprite || size > UINT32_MAX)
        return nullptr;
    void* block = m_pool.AllocM(uint32_t(size));
    if (!block)
        return nullptr;
    std::memcpy(block, sprite, ekSprite::kHeaderSize);
    if (!ekSprite::CopyTo(block, sprite, size)) {
        m_pool.FreeM(block);
        return nullptr;
    }
    return static_cast<ekSprite*>(block);
}

// The filled frame keeps its anchor and depth. If the copy fails the frame stays empty and the
// search stops there, so a later call tries the same frame again.
int ekMGFF::FillFirstEmptyFrame(int handle, const ekSprite* sprite) {
    CriticalSectionLock guard(m_lock);
    ekMGFFHandle* rec = Record(handle);
    if (!rec || !rec->frames || !sprite)
        return 0;
    for (int32_t i = 0; i < rec->frameCount; ++i) {
        ekMGFFFrame& f = rec->frames[i];
        if (f.sprite)
            continue;
        f.sprite = CopySprite(sprite);
        if (!f.sprite)
            return 0;
        f.left = 0;
        f.top = 0;
        return 1;
    }
    return 0;
}

// Images keep their numbers, reference counts and current frames, so handles from the other cache
// work here unchanged. Frame tables and sprites are copied into this cache's own pool. Whatever
// this cache held before is gone even when the copy fails.
ekMGFF& ekMGFF::operator=(const ekMGFF& other) {
    if (this == &other)
        return *this;
    CriticalSectionLock theirs(other.m_lock);
    CriticalSectionLock guard(m_lock);
    // A cache that was never set up has a handle count of 0, so Init refuses it and this cache
    // ends empty.
    if (!Init(other.m_pool.GetLimit(), other.m_nHandleCount))
        return *this;
    for (int h = 0; h < other.m_nHandleCount; ++h) {
        const ekMGFFHandle& src = other.m_pHandles[h];
        if (!src.inUse)
            continue;
        ekMGFFHandle& dst = m_pHandles[h];
        dst = src;
        // The struct copy brought over a pointer into the other pool; this record must not keep
        // it, or both caches would free the same frames.
        dst.frames = nullptr;
        if (src.frames && src.frameCount > 0) {
            dst.frames = static_cast<ekMGFFFrame*>(m_pool.AllocM(uint32_t(src.frameCount * sizeof(ekMGFFFrame))));
            bool ok = dst.frames != nullptr;
            for (int32_t i = 0; ok && i < src.frameCount; ++i) {
                const ekMGFFFrame& f = src.frames[i];
                ekSprite* copy = f.sprite ? CopySprite(f.sprite) : nullptr;
                // A frame without a sprite is copied as it is; only a sprite that could not be
                // copied ends the loop.
                ok = copy || !f.sprite;
                dst.frames[i] = {f.anchorX, f.anchorY, f.depth, f.left, f.top, copy};
            }
            if (!ok) {
                // Nothing half-copied is kept: the copy is an empty cache.
                ekReport(100, "ekMgff::operator=(): EXCEPTION_ACCESS_VIOLATION!");
                // Init runs Reset, which reports images in use as leaks; clearing inUse first
                // keeps these partial copies out of that report.
                for (int i = 0; i < m_nHandleCount; ++i)
                    m_pHandles[i].inUse = 0;
                Init(other.m_pool.GetLimit(), other.m_nHandleCount);
                return *this;
            }
        }
    }
    // Handle numbers are the same in both tables, so the maps and the free list fit without
    // translation.
    m_nPeak = other.m_nPeak;
    m_nReserved = other.m_nReserved;
    m_byPath = other.m_byPath;
    m_byKey = other.m_byKey;
    m_freeList = other.m_freeList;
    return *this;
}
