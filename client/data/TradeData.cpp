/*
 * Keeps the state of a player trade: working copies (views) of the bag's slots, the own offer and
 * the other side's offer. The bag is only read here; after CopyFromBag has filled the views,
 * offering an item changes a view and an offer slot. PutInOffer changes the slot and UpdateBagView
 * the view, and neither calls the other, so the caller must pair them with matching counts.
 * SetOtherOffer fills the other side from a server record, independently of the views.
 */
#include "client/data/TradeData.h"

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SItemPropWire.h"
#include "client/shell/net/PacketReader.h"

// All pointers are tested before anything changes, so a failed call leaves the earlier bindings
// and contents as they were.
int TradeData::Init(CPlayerBag* bag, ItemTooltip* tooltip, CIDParseTool* tables, CPlayerData* player) {
    if (!bag || !tooltip || !tables || !player)
        return 0;
    ClearBagViews();
    ClearOwnOffer();
    ClearOtherOffer();
    m_pBag = bag;
    m_pTooltip = tooltip;
    m_pTables = tables;
    m_pPlayer = player;
    return 1;
}

// Keeps the bound pointers, and also the waiting requester and the value of his request.
void TradeData::Reset() {
    m_nOwnMoney = m_nOwnMoneyCopy = m_nOfferedMoney = m_nOtherMoney = 0;
    m_nState[0] = m_nState[1] = 0;
    ClearOtherName();
    ClearBagViews();
    ClearOwnOffer();
    ClearOtherOffer();
}

bool TradeData::ValidBagIndex(int index) const { return m_pBag && m_pBag->IsValidIndex(index); }

// A slot for which the bag returns null leaves its view untouched, so old contents remain unless
// ClearBagViews ran first. Relies on a capacity of at most kViewCount.
void TradeData::CopyFromBag() {
    if (!m_pBag)
        return;
    for (int i = 0; i < m_pBag->GetCapacity(); ++i)
        if (const SBagSlot* slot = m_pBag->GetSlot(i))
            m_Views[i].Assign(*slot);
    // Both start equal; SetOwnMoney later changes only the first, and the copy keeps the starting
    // amount.
    m_nOwnMoney = m_nOwnMoneyCopy = m_pBag->GetMoney();
}

void TradeData::ClearBagViews() {
    for (SBagSlot& view : m_Views) view.Clear();
    m_nOwnMoney = m_nOwnMoneyCopy = 0;
}

void TradeData::ClearOwnOffer() {
    for (STradeSlot& slot : m_OwnOffer) slot.Init();
    m_nOfferedMoney = 0;
}

void TradeData::ClearOtherOffer() {
    for (STradeSlot& slot : m_OtherOffer) slot.Init();
    m_nOtherMoney = 0;
}

STradeSlot* TradeData::GetOfferSlot(int slot) {
    return ValidSlot(slot) && m_OwnOffer[slot].IsUsed() ? &m_OwnOffer[slot] : nullptr;
}

STradeSlot* TradeData::GetOtherSlot(int slot) {
    return ValidSlot(slot) && m_OtherOffer[slot].IsUsed() ? &m_OtherOffer[slot] : nullptr;
}

// A fill copies the item from the view, so it must come before the UpdateBagView call that takes
// the last piece and clears that view. The count is the caller's, not the view's.
void TradeData::PutInOffer(int bagIndex, int count, int operation, int slot) {
    if (!ValidBagIndex(bagIndex) || !ValidSlot(slot))
        return;
    STradeSlot& offer = m_OwnOffer[slot];
    switch (operation) {
    case kFill: {
        const SBagSlot& view = m_Views[bagIndex];
        offer.m_nItemId = view.m_nItemId;
        offer.m_nKind = view.m_nKind;
        offer.m_nTableValue = view.m_nTableValue;
        offer.m_strIcon = view.m_strIcon;
        offer.m_strTooltip = view.m_strTooltip;
        offer.m_strName = view.m_strName;
        offer.m_nBagIndex = bagIndex;
        offer.m_nCount = count;
        offer.m_nState = 1;
        return;
    }
    case kAdd: offer.m_nCount += count; return;
    case kTake:
        offer.m_nCount -= count;
        // Exactly 0 frees the slot: taking 3 from 3 empties it, so a take must not exceed what the
        // slot holds.
        if (offer.m_nCount == 0)
            offer.Init();
        return;
    default: return;
    }
}

// A fill finds its view through the offer slot: slot 2 with bag index 7 restores view 7. It
// therefore has to run before PutInOffer takes the slot's last piece and frees it.
void TradeData::UpdateBagView(int index, int count, int operation) {
    if (operation == kFill) {
        if (!ValidSlot(index) || !m_OwnOffer[index].IsUsed() || !ValidBagIndex(m_OwnOffer[index].m_nBagIndex))
            return;
        const STradeSlot& offer = m_OwnOffer[index];
        SBagSlot& view = m_Views[offer.m_nBagIndex];
        view.m_nItemId = offer.m_nItemId;
        view.m_nKind = offer.m_nKind;
        view.m_nTableValue = offer.m_nTableValue;
        view.m_nCount = count;
        view.m_strTooltip += offer.m_strTooltip;
        view.m_strIcon = offer.m_strIcon;
        view.m_strName = offer.m_strName;
        view.m_nState = 1;
        return;
    }
    if (!ValidBagIndex(index) || !m_Views[index].IsUsed())
        return;
    SBagSlot& view = m_Views[index];
    if (operation == kAdd) {
        view.m_nCount += count;
    } else if (operation == kTake) {
        view.m_nCount -= count;
        if (view.m_nCount == 0)
            view.Clear();
    }
}

int TradeData::IsOfferSlotFree(int slot) const { return ValidSlot(slot) && !m_OwnOffer[slot].IsUsed() ? 1 : 0; }

int TradeData::IsOfferFullFor(int32_t itemId) const {
    for (const STradeSlot& slot : m_OwnOffer)
        if (!slot.IsUsed() || slot.m_nItemId == itemId)
            return 0;
    return 1;
}

int TradeData::IsOfferEmpty() const { return CountOffered() == 0 ? 1 : 0; }

int TradeData::CountOffered() const {
    int n = 0;
    for (const STradeSlot& slot : m_OwnOffer) n += slot.IsUsed();
    return n;
}

int TradeData::IsViewTradeable(int view) const {
    if (!ValidBagIndex(view) || !m_Views[view].IsUsed() || !m_pTables)
        return 0;
    const SItemInfo* item = m_pTables->GetItemInfo(m_Views[view].m_nItemId);
    // Bit 0 of the flags decides; an item the tables lack counts as not tradeable.
    return item && (item->flags & 1) ? 1 : 0;
}

// Two passes, so that a slot already holding the bag index wins over a free one before it. With
// slot 0 free and slot 2 holding bag index 7, the result for 7 is 12, not 0.
int TradeData::FindOfferOfItem(int bagIndex) const {
    for (int i = 0; i < kOfferSlots; ++i)
        if (m_OwnOffer[i].IsUsed() && m_OwnOffer[i].m_nBagIndex == bagIndex)
            return 10 + i;
    for (int i = 0; i < kOfferSlots; ++i)
        if (!m_OwnOffer[i].IsUsed())
            return i;
    return -1;
}

void TradeData::RefreshViewTooltip(int view) {
    if (!ValidView(view))
        return;
    // Cleared first, so a bag slot without a tooltip leaves the view's text empty instead of
    // outdated.
    m_Views[view].m_strTooltip.clear();
    if (const char* tip = m_pBag ? m_pBag->GetSlotTooltip(view) : nullptr)
        m_Views[view].m_strTooltip = tip;
}

void TradeData::SetOtherName(const char* name) {
    if (name)
        m_strOtherName = name;
}

// Empties the own name too.
void TradeData::ClearOtherName() {
    m_strOwnName.clear();
    m_strOtherName.clear();
}

// The record starts with 8 bytes: money, block count, item count and 2 skipped. Then come the
// 32-byte blocks, also skipped, and the items, each followed by its properties. With 2 blocks the
// items begin at byte 72.
void TradeData::SetOtherOffer(const unsigned char* record, size_t length) {
    if (!record)
        return;
    PacketReader r(record, length);
    uint32_t money = 0;
    uint8_t blocks = 0, count = 0;
    if (!r.U32(&money) || !r.U8(&blocks) || !r.U8(&count) || !r.Skip(2) || !r.Skip(kBlockSize * blocks)) {
        ekReport(kLevelError, "TradeData::SetOtherOffer: a record of %zu bytes", length);
        return;
    }
    // Done only after the header and blocks were read, so a record too short for them leaves the
    // previous offer standing.
    ClearOtherOffer();
    m_nOtherMoney = int32_t(money);
    for (int i = 0; i < count && i < kOfferSlots; ++i) {
        int32_t itemId = 0;
        uint32_t instance = 0;
        uint16_t pieces = 0;
        uint8_t propCount = 0;
        r.I32(&itemId);
        r.U32(&instance);
        r.U16(&pieces);
        r.U8(&propCount);
        r.Skip(1);
        SItemPropList props;
        // Ok() also covers the item reads above, whose results are not tested one by one. On
        // failure the items before this one and the money stay set.
        if (!ReadItemPropWires(r, propCount, &props) || !r.Ok()) {
            ekReport(kLevelError, "TradeData::SetOtherOffer: item %d of %d runs past the record", i + 1, int(count));
            return;
        }
        const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(itemId) : nullptr;
        // The slot stays free and later items keep their positions; the properties have been read
        // already, so the reader stands at the next item.
        if (!item)
            continue;
        STradeSlot& slot = m_OtherOffer[i];
        slot.m_nItemId = itemId;
        slot.m_strIcon = item->icon;
        slot.m_strName = item->name;
        slot.m_nCount = pieces;
        slot.m_nState = 1;
        // One tooltip object serves all items, so its text is copied into the slot before the next
        // item resets it. An item without properties keeps an empty tooltip.
        if (!props.empty() && m_pTooltip) {
            m_pTooltip->Reset();
            m_pTooltip->Build(itemId, int32_t(instance), props);
            slot.m_strTooltip = m_pTooltip->GetText();
        }
    }
}
