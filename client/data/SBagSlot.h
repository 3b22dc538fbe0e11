// An item slot: of the bag, the equipment, the shop and trade models and
// the dialogs' item views.
#pragma once
#include <cstdint>
#include <string>

#include "client/data/SItemProp.h"

struct SItemInfo;

struct SBagSlot {
    int32_t m_nState = -1;  // 1 used, -1 free
    int32_t m_nItemId = -1;
    int32_t m_nKind = -1;
    int32_t m_nTargets = 0;      // use-target mask
    int32_t m_nCount = 0;
    int32_t m_nInstance = -1;    // sent with the item: the durability of equipment
    int32_t m_nTableValue = 0;
    uint32_t m_nLastDetailRequest = 0;  // millisecond time
    int32_t m_bDetailCached = 0;        // the property list came from the server
    SItemPropList m_Props;
    std::string m_strIcon;
    std::string m_strName;
    std::string m_strTooltip;

    bool IsUsed() const { return m_nState == 1; }
    // Makes a used slot free again; a free slot stays as it is.
    void Clear();
    // Forgets what the server sent about the item: properties and tooltip.
    void DropDetail();
    // Takes the other slot's item as a view of it: the seven numbers, the
    // three texts, the detail flag and the property list.
    void Assign(const SBagSlot& other);
    // Emptied, then used by the item as the item table describes it; the
    // detail is not cached.
    void Fill(const SItemInfo& item, int32_t count, int32_t instance);
};
