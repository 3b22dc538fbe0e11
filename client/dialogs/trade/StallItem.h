// One cell of a stall list: a slot of the own stall, of the viewed stall
// or of a bag page in the put-on window. Every list holds exactly
// kStallSlots entries, slot = index.
#pragma once
#include <string>
#include <vector>

enum { kStallSlots = 20 };

class StallItem {
public:
    virtual ~StallItem() = default;

    std::string m_strIcon;
    int m_nImage = -1;
    int m_nCount = 0;
    int m_bHidden = 1;  // shows nothing; the slot is free
    std::string m_strTip;
    int m_nItemId = -1;
    int m_nPrice = 0;
    int m_nBagIndex = 0;  // -1: not from the own bag
    int m_nKey = 0;       // the server's key of the goods, sent back to buy
    int m_bOnStall = 0;   // a page cell whose bag item is already on the stall
};

using StallItemList = std::vector<StallItem>;

// Empties the list to kStallSlots new entries.
inline void ClearStallList(StallItemList& list) { list.assign(kStallSlots, StallItem()); }
