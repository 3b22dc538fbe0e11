/*
 * Passes the image interface's calls on to an ekMGFF cache, and translates the cache's frame
 * records into the interface's own frame type.
 */
#include "engine/ekMGFFImageSource.h"

// A count of zero or less leaves no frame slots, so every GetCurrentFrame then returns null.
int ekMGFFImageSource::Init(uint32_t poolBytes, int handleCount) {
    m_frames.assign(handleCount > 0 ? static_cast<size_t>(handleCount) : 0, ekImageFrame{});
    return m_cache.Init(poolBytes, handleCount);
}

void ekMGFFImageSource::Reset() { m_cache.Reset(); }

int ekMGFFImageSource::Open(const char* path, const ekRecolorKey* key, int mode) {
    return m_cache.Open(path, key, mode);
}

int ekMGFFImageSource::Close(int handle) { return m_cache.Close(handle); }

int ekMGFFImageSource::GetFrameCount(int handle) { return m_cache.GetFrameCount(handle); }

void ekMGFFImageSource::SetFrame(int handle, int index) { m_cache.SetFrame(handle, index); }

// The result points into the handle's slot: the next call for that handle overwrites it, and Init
// invalidates it.
const ekImageFrame* ekMGFFImageSource::GetCurrentFrame(int handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= m_frames.size())
        return nullptr;
    const ekMGFFFrame* f = m_cache.GetCurrentFrame(handle);
    if (!f)
        return nullptr;
    m_frames[static_cast<size_t>(handle)] = {f->anchorX, f->anchorY, f->depth, f->left, f->top, f->sprite};
    return &m_frames[static_cast<size_t>(handle)];
}
