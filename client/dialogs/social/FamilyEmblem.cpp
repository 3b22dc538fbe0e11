/*
 * Resolves family emblems to pixel buffers, for a view that draws one itself and for grid cells
 * that ask by index. The view looks its emblem up on each Draw, so one that loads later appears by
 * itself.
 */
#include "client/dialogs/social/FamilyEmblem.h"

#include "client/world/CFamilyIconCache.h"
#include "engine/image/ekIconList.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsImageSource.h"

ekPixelBuffer* FamilyEmblemRef::Get() const {
    if (entry)
        return entry->GetImage();
    return list ? list->Get(key) : nullptr;
}

void FamilyEmblemView::Draw(ekPixelBuffer* surface) {
    ekPixelBuffer* image = m_Ref.Get();
    if (!image || !surface)
        return;
    const int alpha = m_pImageSource ? m_pImageSource->GetAlpha() : 255;
    // An alpha outside 0 to 255 becomes opaque: -1 and 300 both give 255.
    ekBltPixelBuffer(surface, m_tWndRect.left, m_tWndRect.top, image, uint8_t(alpha < 0 ? 255 : alpha > 255 ? 255 : alpha));
}

ekPixelBuffer* FamilyEmblemCells::GetCellBuffer(int index) {
    // m_Refs may have shrunk since MakeCells numbered the cells; a stale index yields null.
    if (index < 0 || size_t(index) >= m_Refs.size())
        return nullptr;
    return m_Refs[size_t(index)].Get();
}

std::vector<std::unique_ptr<wsCellItem>> FamilyEmblemCells::MakeCells() {
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (size_t i = 0; i < m_Refs.size(); ++i) {
        std::unique_ptr<wsCellItem> cell = wsCellItem::Create(wsCellItem::kBuffer);
        if (!cell)
            break;
        cell->SetProvider(this, int(i));
        cells.push_back(std::move(cell));
    }
    return cells;
}
