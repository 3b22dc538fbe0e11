/*
 * Serves the image interface from an ekMGFF cache, to which the calls are passed on. Only
 * GetCurrentFrame adds work: it copies the cache's frame into m_frames and hands out the address
 * of that copy. Init has to come first, since it sizes m_frames by handle.
 */
#include "engine/image/ekMGFFImageSource.h"

int ekMGFFImageSource::Init(uint32_t poolBytes, int handleCount) {
    // Replacing the rows ends the frame pointers handed out before.
    m_frames.assign(handleCount > 0 ? static_cast<size_t>(handleCount) : 0, {});
    return m_cache.Init(poolBytes, handleCount);
}

void ekMGFFImageSource::Reset() { m_cache.Reset(); }

int ekMGFFImageSource::Open(const char* path, const ekRecolorKey* key, int mode) {
    return m_cache.Open(path, key, mode);
}

int ekMGFFImageSource::Close(int handle) { return m_cache.Close(handle); }

int ekMGFFImageSource::GetFrameCount(int handle) { return m_cache.GetFrameCount(handle); }

void ekMGFFImageSource::SetFrame(int handle, int index) { m_cache.SetFrame(handle, index); }

const ekImageFrame* ekMGFFImageSource::GetCurrentFrame(int handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= m_frames.size())
        return nullptr;
    const ekMGFFFrame* f = m_cache.GetCurrentFrame(handle);
    const ekMGFFHandle* record = m_cache.GetHandleRecord(handle);
    if (!f || !record)
        return nullptr;
    // A handle only changes its frame count when another image took it,
    // and the old image's frames were invalid from its last Close on.
    std::vector<ekImageFrame>& frames = m_frames[static_cast<size_t>(handle)];
    if (frames.size() != static_cast<size_t>(record->frameCount))
        frames.assign(static_cast<size_t>(record->frameCount), ekImageFrame{});
    // The cache returned a frame, so current lies inside the row. The entry is refreshed on each
    // call but keeps its address.
    ekImageFrame& out = frames[static_cast<size_t>(record->current)];
    out = {f->anchorX, f->anchorY, f->depth, f->left, f->top, f->sprite};
    return &out;
}
