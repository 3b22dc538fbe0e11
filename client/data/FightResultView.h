// What the victory dialogs show of a battle's end.
#pragma once
#include <cstdint>
#include <string>

#include "client/data/SBagSlot.h"

class FightResultView {
public:
    enum { kItemViews = 6, kValues = 8 };

    // Flags and values zeroed, every item view cleared.
    void ClearItems() {
        for (int32_t& v : m_nValues) v = 0;
        m_nFlags = 0;
        for (SBagSlot& slot : m_Items) slot.Clear();
    }
    // Also the texts.
    void Clear() {
        m_strTitle.clear();
        m_strText.clear();
        m_strResult.clear();
        ClearItems();
    }

    std::string m_strTitle;
    std::string m_strText;
    std::string m_strResult;
    int32_t m_nValues[kValues] = {};
    int32_t m_nFlags = 0;
    SBagSlot m_Items[kItemViews];
};
