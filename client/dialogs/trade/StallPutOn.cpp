// Putting goods on the own stall: the bag pages' and the stall grid's
// clicks, the price box and the slots' tooltips.
#include <string>

#include "base/ekFormat.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/StallNumScrollCtrl.h"
#include "client/dialogs/trade/StallText.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Reads the leading digits and stops at anything else: "12a" gives 12, while null or empty text
// gives 0. Larger numbers are held at 0x7FFFFFFF, so "3000000000" is still far too high for the
// price check and cannot wrap to a small value.
int ReadNumber(const char* text) {
    long long v = 0;
    for (const char* c = text; c && *c >= '0' && *c <= '9'; ++c) {
        v = v * 10 + (*c - '0');
        if (v > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return int(v);
}

void ShowWindow(wsWndMgr* manager, wsDialogBase* w, int show) {
    if (manager && w)
        manager->ShowWindow(w, show);
}

}  // namespace

void StallManager::OnPageCommand(int page, int code, int cell) {
    if (cell < 0 || cell >= kStallSlots)
        return;
    // The pages lie end to end over the bag: cell 0 of page 1 is bag index kStallSlots, the one
    // after the last cell of page 0.
    const int bagIndex = page * kStallSlots + cell;
    if (!m_pBag || !m_pBag->IsSlotUsed(bagIndex))
        return;
    if (code == StallItemGrid::kNotifyTip) {
        PageTip(page, cell);
        return;
    }
    // Tips are answered above even while an item is held; picking up or placing a second one is
    // not.
    if (Holding())
        return;
    const StallItem& entry = m_PageItems[page][size_t(cell)];
    if (code == StallItemGrid::kNotifyClick) {
        if (OnStall(bagIndex)) {
            Notice(GAME_TEXT("STR_ITEM_SELLING"));
            return;
        }
        // Page and cell are what later identifies the item: OnStallGridCommand and PutOn work the
        // bag index out again from them.
        m_nPickPage = page;
        m_nPickCell = cell;
        if (!Sellable(bagIndex))
            return;
        m_nPickCount = uint16_t(m_pBag->GetSlotCount(bagIndex));
        m_nPickPrice = m_pBag->GetSlot(bagIndex)->m_nTableValue;
        if (m_pCursor) {
            m_pCursor->EndDrag();
            const ekSprite* sprite =
                m_pPutOnDlg && m_pPutOnDlg->m_pImageSource ? m_pPutOnDlg->m_pImageSource->GetFrame(entry.m_nImage) : nullptr;
            if (sprite && m_pCursor->CreateDragSlots(1))
                m_pCursor->SetDragFrame(sprite, 0);
        }
        if (m_pPick) {
            m_pPick->m_nMode = kPickMode;
            const SPickSource source{0, kStallFirstPageId + page, cell};
            m_pPick->Set(kPickKind, 1, 1, &source);
        }
    } else if (code == StallItemGrid::kNotifyRightPress) {
        if (entry.m_bOnStall) {
            Notice(GAME_TEXT("STR_ITEM_SELLING"));
            return;
        }
        if (!Sellable(bagIndex))
            return;
        m_nPickPage = page;
        m_nPickCell = cell;
        m_nPickCount = uint16_t(m_pBag->GetSlotCount(bagIndex));
        m_nPickPrice = m_pBag->GetSlot(bagIndex)->m_nTableValue;
        int target = -1;
        // A slot the item was taken off keeps its bag index: the item
        // goes back there.
        for (int i = 0; i < kStallSlots && target < 0; ++i)
            if (m_StallItems[size_t(i)].m_nBagIndex == bagIndex)
                target = i;
        // If no slot remembers the item, it goes to the first hidden one.
        for (int i = 0; i < kStallSlots && target < 0; ++i)
            if (m_StallItems[size_t(i)].m_bHidden)
                target = i;
        if (target < 0) {
            Notice(GAME_TEXT("STR_FULL_STALL"));
            return;
        }
        m_nTargetSlot = target;
        // A right press offers the whole stack, whereas an item dropped on the grid starts at 1.
        // For a stack of 20 the box opens with 20 or with 1, and the limit is 20 both times.
        OpenQtyPrice(m_nPickCount, m_nPickCount, m_nPickPrice);
    }
}

void StallManager::OnStallGridCommand(int code, int cell) {
    if (cell < 0 || cell >= kStallSlots)
        return;
    if (code == StallItemGrid::kNotifyTip) {
        StallTip(cell);
    } else if (code == StallItemGrid::kNotifyClick && Holding()) {
        const int bagIndex = m_nPickPage * kStallSlots + m_nPickCell;
        // The pick ends before the checks, so the item is let go even when it is refused.
        EndPick();
        if (OnStall(bagIndex)) {
            Notice(GAME_TEXT("STR_ITEM_SELLING"));
            return;
        }
        m_nTargetSlot = cell;
        OpenQtyPrice(1, m_nPickCount, m_nPickPrice);
    } else if (code == StallItemGrid::kNotifyRightPress && !Holding() && !m_StallItems[size_t(cell)].m_bHidden) {
        // The slot itself is not changed here. It is emptied in OnTakenOff, when the server's
        // notice arrives.
        uint8_t record[5] = {0, 0, 0, 0, uint8_t(cell)};
        Send(PacketType::KELGP_C_TYPE_TAKEOFFSTALL, record, 5, "Send Packet KELGP_C_TYPE_TAKEOFFSTALL Failed!");
    }
}

void StallManager::OpenQtyPrice(int count, int countLimit, int price) {
    UIInputQtyPrice* box = m_pQtyPriceDlg;
    if (!box || !box->m_pQty || !box->m_pPrice)
        return;
    box->m_pQty->SetText(std::to_string(count).c_str());
    box->m_pQty->SetMaxValue(countLimit);
    box->m_pQtySpin->SetMax(countLimit);
    box->m_pPrice->SetText(std::to_string(price).c_str());
    // PutOn refuses a price of kPriceLimit or more, so the highest one the box should take is
    // 99999999.
    box->m_pPrice->SetMaxValue(kPriceLimit - 1);
    box->m_pPriceSpin->SetMax(kPriceLimit - 1);
    ShowWindow(m_pWndMgr, box, 1);
    box->SetFocusCtrl(box->m_pPrice);
}

// Checks the box's numbers and sends a request; the stall's slot is filled later, when the
// server's notice reaches OnPutOn.
void StallManager::PutOn() {
    UIInputQtyPrice* box = m_pQtyPriceDlg;
    if (!box || !box->m_pQty || !box->m_pPrice)
        return;
    const char* countText = box->m_pQty->GetText();
    const char* priceText = box->m_pPrice->GetText();
    if (!countText || !priceText)
        return;
    const int bagIndex = m_nPickPage * kStallSlots + m_nPickCell;
    // The bag can change while the box is open, so the slot and its count are tested again here.
    if (!m_pBag || !m_pBag->IsSlotUsed(bagIndex))
        return;
    const long long count = ReadNumber(countText), price = ReadNumber(priceText);
    if (count > m_pBag->GetSlotCount(bagIndex)) {
        Notice(GAME_TEXT("STR_ITEM_COUNT_ERROR"));
        return;
    }
    if (price >= kPriceLimit) {
        Notice(GAME_TEXT("STR_PRICE_TOO_MAX"));
        return;
    }
    if (count == 0)
        return;
    // The limit holds for the whole lot as well as for one piece. 100 pieces at 30000000 make
    // 3000000000, which would not fit in 32 bits, hence the long long values.
    if (count * price >= kPriceLimit) {
        Notice(GAME_TEXT("STR_PRICE_ITEM"));
        return;
    }
    uint8_t record[12] = {};
    PacketWriter w(record, sizeof record);
    w.Zeros(4);
    w.U32(uint32_t(price));
    w.U16(uint16_t(count));
    w.U8(uint8_t(bagIndex));
    w.U8(uint8_t(m_nTargetSlot));
    Send(PacketType::KELGP_C_TYPE_PUTONSTALL, record, 12, "Send Packet KELGP_C_TYPE_PUTONSTALL Failed!");
    ShowWindow(m_pWndMgr, box, 0);
}

// The caller must have checked the slot, the bag and the bag index, as OnPutOn does.
void StallManager::FillStallSlot(int slot, int bagIndex, int count, int price) {
    StallItem& item = m_StallItems[size_t(slot)];
    // Goods being replaced lose their page mark first, while the slot still holds their bag index.
    // If the same item is put on again, the call near the end sets the mark anew.
    if (!item.m_bHidden)
        SetPageOnStall(item.m_nBagIndex, 0);
    SBagSlot* bag = m_pBag->GetSlot(bagIndex);
    item.m_bHidden = 0;
    item.m_nCount = count;
    item.m_nPrice = price;
    item.m_nItemId = bag->m_nItemId;
    item.m_nBagIndex = bagIndex;
    item.m_strIcon = bag->m_strIcon;
    if (m_pPutOnDlg && m_pPutOnDlg->m_pImageSource) {
        m_pPutOnDlg->m_pImageSource->ReleaseImage(item.m_nImage);
        item.m_nImage = m_pPutOnDlg->m_pImageSource->LoadImage(bag->m_strIcon.c_str(), nullptr);
    }
    // The tip is rebuilt at once, so one made for the earlier goods or price cannot linger.
    item.m_strTip = BagTip(bagIndex) + ekFormat("\n#FFFFFF#%s:%s%d", GAME_TEXT("STR_PRICE"), GetPriceColour(price), price);
    SetPageOnStall(bagIndex, 1);
    RefreshTotals();
}

// OnPageCommand has already checked the bag and the slot. Without the item's details the tip stays
// empty and the server is asked for them; a later tip notice, once they are there, builds the text
// and keeps it.
void StallManager::PageTip(int page, int cell) {
    const int bagIndex = page * kStallSlots + cell;
    StallItem& item = m_PageItems[page][size_t(cell)];
    if (!m_pBag->HasSlotDetail(bagIndex)) {
        uint8_t record[8] = {0, 0, 0, 0, uint8_t(bagIndex), 0, 0, 0};
        Send(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, record, 8, nullptr);
        return;
    }
    if (item.m_strTip.empty())
        item.m_strTip = BagTip(bagIndex) + ekFormat("\n#FFFFFF#%s:%s%d", GAME_TEXT("STR_ADVICE_PRICE"),
                                                    GetPriceColour(item.m_nPrice), item.m_nPrice);
}

void StallManager::StallTip(int slot) {
    StallItem& item = m_StallItems[size_t(slot)];
    // Unlike a page cell, a stall slot names a bag slot that may have been emptied since, so it is
    // tested here.
    if (item.m_bHidden || !m_pBag || !m_pBag->IsSlotUsed(item.m_nBagIndex))
        return;
    if (!m_pBag->HasSlotDetail(item.m_nBagIndex)) {
        uint8_t record[8] = {0, 0, 0, 0, uint8_t(item.m_nBagIndex), 0, 0, 0};
        Send(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, record, 8, nullptr);
        return;
    }
    if (item.m_strTip.empty())
        item.m_strTip = BagTip(item.m_nBagIndex) + ekFormat("\n#FFFFFF#%s:%s%d", GAME_TEXT("STR_PRICE"),
                                                            GetPriceColour(item.m_nPrice), item.m_nPrice);
}
