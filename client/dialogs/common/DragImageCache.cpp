#include "client/dialogs/common/DragImageCache.h"

#include "engine/image/ekMGFF.h"

// Icons are shown as they are: the recolour asked for has no key to use.
int DragImageCache::OpenImage(const char* name, int) {
    return m_pCache && name && *name ? m_pCache->Open(name) : -1;
}

void DragImageCache::CloseImage(int handle) {
    if (m_pCache && handle >= 0)
        m_pCache->Close(handle);
}

int DragImageCache::GetFrameCount(int handle) { return m_pCache ? m_pCache->GetFrameCount(handle) : 0; }

void DragImageCache::SetCurrentFrame(int handle, int index) {
    if (m_pCache)
        m_pCache->SetFrame(handle, index);
}

const ekMGFFFrame* DragImageCache::GetCurrentFrame(int handle) {
    return m_pCache ? m_pCache->GetCurrentFrame(handle) : nullptr;
}
