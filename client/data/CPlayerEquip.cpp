/*
 * Keeps the worn items by slot and translates between slots and position codes. Init must come
 * before SetSlot, which needs the tables to look an item up. A tooltip takes two steps: without
 * cached detail GetSlotTooltip only sends a request, and a later call builds the text once the
 * detail has arrived.
 */
#include "client/data/CPlayerEquip.h"

#include <algorithm>
#include <cstdint>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SlotDetailRequest.h"
#include "client/shell/net/PacketTypes.h"

int IntVectorAt(const std::vector<int>& codes, int slot) {
    return slot >= 0 && size_t(slot) < codes.size() ? codes[size_t(slot)] : -1;
}

int CPlayerEquip::Init(CIDParseTool* tables, ItemTooltip* tooltip) {
    // The position in this list is the slot, so code 10 is slot 2, the weapon; m_CodeToSlot holds
    // the reverse.
    static const int codes[kSlotCount] = {0, 5, 10, 11, 12, 13, 14, 9, 4, 8};
    m_pTables = tables;
    m_pTooltip = tooltip;
    m_Codes.assign(std::begin(codes), std::end(codes));
    m_CodeToSlot.clear();
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_CodeToSlot.emplace(codes[slot], slot);
    return 1;
}

// The slots keep their items; ClearViews empties those.
void CPlayerEquip::Release() {
    m_pTables = nullptr;
    m_pTooltip = nullptr;
    m_Codes.clear();
    m_CodeToSlot.clear();
}

int CPlayerEquip::SetSlot(int slot, int itemId, int count, int instance) {
    if (slot < 0 || slot >= kSlotCount || count <= 0)
        return 0;
    const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(itemId) : nullptr;
    if (!item) {
        ekReport(kLevelError, "客户端找不到物品信息%d", itemId);
        return 0;
    }
    m_Slots[slot].Fill(*item, count, instance);
    return 1;
}

void CPlayerEquip::AddSlotCount(int slot, int delta) {
    if (!IsUsed(slot))
        return;
    SBagSlot& s = m_Slots[slot];
    // Added in 64 bits so that a large delta cannot overflow; the stored count stops at INT32_MAX.
    const int64_t count = int64_t(s.m_nCount) + delta;
    s.m_nCount = int32_t(std::min<int64_t>(count, INT32_MAX));
    if (count <= 0)
        s.Clear();
}

void CPlayerEquip::DropSlotDetail(int slot) {
    if (IsUsed(slot) && m_Slots[slot].m_bDetailCached)
        m_Slots[slot].DropDetail();
}

const char* CPlayerEquip::GetSlotTooltip(int slot) {
    if (!IsUsed(slot))
        return nullptr;
    const SBagSlot& s = m_Slots[slot];
    if (!s.m_bDetailCached) {
        RequestSlotDetail(slot);
        return nullptr;
    }
    if (!m_pTooltip)
        return nullptr;
    m_pTooltip->Reset();
    m_pTooltip->Build(s.m_nItemId, s.m_nInstance, s.m_Props);
    // Copied because the tooltip object is reset for the next text, while the returned pointer
    // must stay valid.
    m_strTooltip = m_pTooltip->GetText();
    return m_strTooltip.c_str();
}

void CPlayerEquip::RequestSlotDetail(int slot) {
    // The leading :: picks the free function; without it the name would mean this method.
    if (slot >= 0 && slot < kSlotCount)
        ::RequestSlotDetail(m_Slots[slot], slot, PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL);
}

int CPlayerEquip::GetSlotOfPosition(int code) const {
    const auto it = m_CodeToSlot.find(code);
    return it == m_CodeToSlot.end() ? -1 : it->second;
}

int CPlayerEquip::GetWeaponKindMask() const {
    if (!IsUsed(kWeaponSlot) || !m_pTables)
        return 1;
    const SEquipInfo* equip = m_pTables->GetEquipInfo(m_Slots[kWeaponSlot].m_nItemId);
    static const int masks[] = {128, 64, 16, 32, 2, 4, 8};  // weapon kinds 1..7
    // Kind 3 gives masks[2], which is 16.
    return equip && equip->profession >= 1 && equip->profession <= 7 ? masks[equip->profession - 1] : 1;
}
