#include "client/battle/ui/FightDragImages.h"

#include "engine/image/ekMGFF.h"

// Icons are shown as they are: the recolour asked for has no key to use.
int FightDragImages::OpenImage(const char* name, int) {
    return m_pCache && name && *name ? m_pCache->Open(name) : -1;
}

void FightDragImages::CloseImage(int handle) {
    if (m_pCache && handle >= 0)
        m_pCache->Close(handle);
}

int FightDragImages::GetFrameCount(int handle) { return m_pCache ? m_pCache->GetFrameCount(handle) : 0; }

void FightDragImages::SetCurrentFrame(int handle, int index) {
    if (m_pCache)
        m_pCache->SetFrame(handle, index);
}

const ekMGFFFrame* FightDragImages::GetCurrentFrame(int handle) {
    return m_pCache ? m_pCache->GetCurrentFrame(handle) : nullptr;
}
