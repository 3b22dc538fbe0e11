/*
 * Turns a full end record into the values and item views the victory dialogs show, looking up each
 * item's icon in the bound table.
 */
#include "client/data/FightResultView.h"

#include "client/data/CIDParseTool.h"
#include "client/data/FightRecords.h"

void FightResultView::ClearItems() {
    m_bPetPart = m_bItems = m_nSpare = 0;
    m_nExp = m_nSP = m_nPetExp = m_nPetLearnExp = 0;
    for (SFightItemView& view : m_Items) view.Clear();
}

void FightResultView::Clear() {
    m_strTitle.clear();
    m_strText.clear();
    m_strResult.clear();
    m_strFurther.clear();
    ClearItems();
}

// A refused record leaves the view as it was, since clearing comes after the read. The texts are
// kept in either case.
void FightResultView::Fill(const unsigned char* record, size_t length) {
    SFightResultFull result;
    if (!record || !ReadFightResultFull(record, length, &result))
        return;
    ClearItems();
    m_bPetPart = result.m_btPetCount > 0 ? 1 : 0;
    // Judged by the announced count: with 11 items the flag is 0 and no item is shown, not the
    // first 10.
    m_bItems = result.m_btItemCount >= 1 && result.m_btItemCount <= kItemViews ? 1 : 0;
    m_nExp = result.m_nExp;
    m_nSP = result.m_nSP;
    if (m_bPetPart) {
        m_nPetExp = result.m_nPetExp;
        m_nPetLearnExp = result.m_nPetLearnExp;
    }
    if (!m_bItems)
        return;
    for (size_t i = 0; i < result.m_Items.size() && i < kItemViews; ++i) {
        const SFightItemEntry& entry = result.m_Items[i];
        const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(int(entry.m_nItemId)) : nullptr;
        if (!item)
            continue;
        // Views keep the entry's index, so if the second of three items is unknown, views 0 and 2
        // are used and view 1 stays cleared.
        SFightItemView& view = m_Items[i];
        view.m_bUsed = 1;
        view.m_nItemId = int32_t(entry.m_nItemId);
        view.m_nCount = entry.m_btCount;
        view.m_nSlot = entry.m_btSlot;
        view.m_strIcon = item->icon;
    }
}
