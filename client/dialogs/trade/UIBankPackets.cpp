// The bank's two records: its contents, and the result of a move with the
// operations that carry it out.
#include <algorithm>

#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/SItemPropWire.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Only kSideBank is tested; ApplyOperation takes any other side value for the bag.
enum { kSideBag = 1, kSideBank = 2 };

// Takes 64 bits so that callers can add or subtract before the limit applies: 1000000000 +
// 1500000000 would not fit 32 bits, but comes out here as 1000000000. A negative result becomes 0.
int32_t ClampMoney(int64_t amount) {
    return int32_t(std::clamp<int64_t>(amount, 0, UIBank::kMoneyLimit));
}

}  // namespace

int UIBank::OnPacket(uint16_t type, const uint8_t* record, size_t length) {
    if (type == PacketType::KELGP_G_TYPE_BANKCONTENTS)
        OnContents(record, length);
    else if (type == PacketType::KELGP_G_TYPE_BANKMOVERESULT)
        OnMoveResult(record, length);
    else
        return 0;
    return 1;
}

void UIBank::RecountUsedSlots() {
    m_nUsedSlots = 0;
    for (const SBagSlot& s : m_Slots.m_Slots)
        if (s.IsUsed())
            ++m_nUsedSlots;
}

// The header holds the money at byte 4 and the entry count at byte 8; entries start at byte 12.
// Each has 16 fixed bytes, then its properties. A hidden bank is cleared and opened first; a
// record that arrives while it is shown writes only the places it names and leaves the money as it
// was.
void UIBank::OnContents(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    int32_t money = 0;
    uint8_t count = 0;
    if (!(in.Seek(4) && in.I32(&money) && in.U8(&count) && in.Seek(12))) {
        in.ReportShort("UIBank::OnContents", PacketType::KELGP_G_TYPE_BANKCONTENTS);
        return;
    }
    if (!IsVisible()) {
        ClearSlots();
        Show(this, 1);
        if (m_pScene)
            m_pScene->SetTalkMode(kTalkMode);
        if (m_pStall && m_pStall->GetViewOwner() != 0)
            m_pStall->CloseAll();
        m_nPlayerMoney = m_pBagData ? m_pBagData->GetMoney() : 0;
        m_nBankMoney = ClampMoney(money);
        UpdateBagTabs();
        RefreshBagCells();
        for (int s = 0; s < BagCapacity(); ++s) RefreshSlotTip(s);
    }
    CIDParseTool* tables = m_pData ? m_pData->GetTables() : nullptr;
    for (int i = 0; i < count; ++i) {
        uint32_t itemId = 0, value = 0;
        uint16_t slot = 0, pieces = 0;
        uint8_t props = 0;
        SItemPropList list;
        if (!(in.U32(&itemId) && in.U32(&value) && in.U16(&slot) && in.U16(&pieces) && in.U8(&props) &&
              in.Skip(3) && ReadItemPropWires(in, props, &list))) {
            // Entries vary in length, so nothing after a cut one can be found. Those already read
            // stay and are still counted and drawn below.
            ekReport(100, "UIBank::OnContents: entry %d of %d runs past the record of %zu bytes", i + 1, int(count),
                     length);
            break;
        }
        const SItemInfo* item = tables ? tables->GetItemInfo(int(itemId)) : nullptr;
        // An unknown item or a place past 59 is skipped only after its properties were read, so
        // the reader already stands at the next entry.
        if (!item || slot >= kSlots)
            continue;
        SBagSlot& s = m_Slots.m_Slots[slot];
        s.Fill(*item, int32_t(pieces), int32_t(value));
        s.m_Props = std::move(list);
        s.m_bDetailCached = 1;
        if (m_pData) {
            // One tooltip builder serves all entries, so it is emptied before each build and its
            // text is then kept in the place.
            m_pData->m_Tooltip.Reset();
            m_pData->m_Tooltip.Build(s.m_nItemId, s.m_nInstance, s.m_Props);
            s.m_strTooltip = m_pData->m_Tooltip.GetText();
        }
    }
    // Counted from the places themselves: a place written twice is one.
    RecountUsedSlots();
    RefreshBankCells();
    RefreshMoneyLabels();
}

// The header holds the fee at byte 4, the result at byte 8 and the operation count at byte 9;
// operations of 8 bytes each start at byte 12. Results 1 to 3 show a notice and return before
// EndPick; every other result ends the pick, and only 0 changes places or money.
void UIBank::OnMoveResult(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    int32_t fee = 0;
    uint8_t result = 0, count = 0;
    if (!(in.Seek(4) && in.I32(&fee) && in.U8(&result) && in.U8(&count) && in.Seek(12))) {
        in.ReportShort("UIBank::OnMoveResult", PacketType::KELGP_G_TYPE_BANKMOVERESULT);
        return;
    }
    static const char* const kRefusals[] = {"STR_ITEMSOLT_FULL", "STR_BANKSOLT_FULL", "STR_BANK_NO_MONEY"};
    if (result >= 1 && result <= 3) {
        // The held item stays on the cursor: a right click lets it go.
        wsMessageBoxDlg::ShowNotice(GetGameLineText(kRefusals[result - 1]), 5000, 0);
        ClearListStates();
        return;
    }
    if (result == 0) {
        // Drop cleared the flag of the side it sent from; an accepted move sets both again.
        m_bBagPick = m_bBankPick = 1;
        Play("sound\\8050117.wav");
        if (m_pBank)
            m_nBankRow = m_pBank->GetPaging()->current;
        // Money operations take their amount from the first operation's
        // place, whichever operation carries them.
        PacketReader amountAt(record, length);
        // These four bytes are also a and b of the first operation, which kinds 4 and 5 do not
        // use.
        int32_t amount = 0;
        if (!(amountAt.Seek(12) && amountAt.I32(&amount)))
            amount = 0;
        for (int i = 0; i < count; ++i) {
            uint16_t a = 0, b = 0, c = 0;
            uint8_t side = 0, kind = 0;
            if (!(in.U16(&a) && in.U16(&b) && in.U16(&c) && in.U8(&side) && in.U8(&kind))) {
                ekReport(100, "UIBank::OnMoveResult: operation %d of %d runs past the record of %zu bytes", i + 1,
                         int(count), length);
                break;
            }
            // The cast restores the sign: 0xFFFD on the wire becomes -3, which lets kind 1 take
            // pieces away.
            ApplyOperation(int16_t(a), int16_t(b), int16_t(c), side, kind, amount);
        }
        // The fee comes off after the operations, so it applies to the carried money that a
        // deposit or withdrawal has left.
        m_nPlayerMoney = ClampMoney(int64_t(m_nPlayerMoney) - fee);
        if (m_pBagData) {
            m_pBagData->SetMoney(m_nPlayerMoney);
            m_pBagData->NotifyMoneyChanged();
        }
        RecountUsedSlots();
        RefreshBankCells();
        RefreshMoneyLabels();
    }
    EndPick();
}

// Kind 1 adds a to the count at c, kind 2 copies place b of the other side to c with count a, kind
// 3 removes c, and kinds 4 and 5 move money into and out of the bank. The side names where c lies.
// Side 2, kind 2, a 5, b 3, c 7 puts five pieces of bag place 3 into bank place 7; the bag's own
// count does not change by that, so it takes a further operation of kind 1 or 3.
void UIBank::ApplyOperation(int a, int b, int c, int side, int kind, int32_t amount) {
    const bool bank = side == kSideBank;
    const bool bankC = c >= 0 && c < kSlots;
    switch (kind) {
    case 1:
        if (!bank && m_pBagData && m_pBagData->IsSlotUsed(c)) {
            m_pBagData->AddSlotCount(c, a);
            m_bBagChanged = 1;
            // Pieces left in the place need only their own cell redrawn; an emptied place redraws
            // the whole bag view.
            if (m_pBagData->IsSlotUsed(c))
                FillBagCell(c);
            else
                RefreshBagCells();
        } else if (bank && bankC && m_Slots.m_Slots[c].IsUsed()) {
            SBagSlot& s = m_Slots.m_Slots[c];
            s.m_nCount += a;
            if (s.m_nCount <= 0)
                s.Clear();
        }
        return;
    case 2:
        if (a < 1)
            return;
        // The source must still be filled when the copy runs, so an operation that empties it has
        // to come later in the record.
        if (!bank && b >= 0 && b < kSlots && m_Slots.m_Slots[b].IsUsed() && m_pBagData && c >= 0 &&
            c < BagCapacity()) {
            SBagSlot* to = m_pBagData->GetSlotRecord(c);
            if (!to)
                return;
            to->Assign(m_Slots.m_Slots[b]);
            // Assign brings the source's own state and count along, so both are set after it.
            to->m_nState = 1;
            to->m_nCount = a;
            m_bBagChanged = 1;
            FillBagCell(c);
        } else if (bank && bankC && m_pBagData && m_pBagData->IsSlotUsed(b)) {
            SBagSlot& to = m_Slots.m_Slots[c];
            to.Assign(*m_pBagData->GetSlot(b));
            to.m_nState = 1;
            to.m_nCount = a;
        }
        return;
    case 3:
        if (!bank && m_pBagData && m_pBagData->IsSlotUsed(c)) {
            m_pBagData->GetSlot(c)->Clear();
            m_bBagChanged = 1;
            RefreshBagCells();
        } else if (bank && bankC) {
            // Later places move down by one, so operations that follow in the same record count on
            // the shifted indexes.
            RemoveBankSlot(c);
        }
        return;
    case 4:
        m_nBankMoney = ClampMoney(int64_t(m_nBankMoney) + amount);
        m_nPlayerMoney = ClampMoney(int64_t(m_nPlayerMoney) - amount);
        return;
    case 5:
        m_nBankMoney = ClampMoney(int64_t(m_nBankMoney) - amount);
        m_nPlayerMoney = ClampMoney(int64_t(m_nPlayerMoney) + amount);
        return;
    default: return;
    }
}

void UIBank::RemoveBankSlot(int index) {
    if (index < 0 || index >= kSlots)
        return;
    // The loop stops at 58 because it reads j + 1. Removing 57 moves 58 to 57 and 59 to 58, and
    // place 59 is then emptied. The used count is not touched here; OnMoveResult recounts after
    // the last operation.
    for (int j = index; j < kSlots - 1; ++j) m_Slots.m_Slots[j] = m_Slots.m_Slots[j + 1];
    m_Slots.m_Slots[kSlots - 1] = SBagSlot();
    RefreshBankCells();
}
