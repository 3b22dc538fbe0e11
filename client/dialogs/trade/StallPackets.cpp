// The stall's packets: the server's notices through PacketReader (a
// notice naming a slot or bag index out of range, or an empty bag slot,
// changes nothing and is logged) and the requests the stall sends.
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTooltip.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/StallText.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"

namespace {

// A goods entry is four 32-bit values, four single bytes (the third counts the properties), then
// 16 bytes a property. An entry with 3 properties takes 20 + 48 = 68 bytes.
constexpr size_t kGoodsHead = 20, kPropBytes = 16;

// The stall name from +5, ended inside the record.
std::string NameAt(const unsigned char* record, size_t length) {
    // A record of five bytes or fewer gives an empty name; the length test also keeps the unsigned
    // length - 5 from wrapping round.
    PacketReader r(record, length);
    std::string name;
    if (length > 5 && r.Seek(5))
        r.Text(&name, length - 5);
    return name;
}

void Dropped(const char* what, unsigned type, int value) {
    ekReport(kLevelWarning, "StallManager: %s %d of record 0x%X dropped", what, value, type);
}

}  // namespace

// The host, when set, takes the request instead of the client. With neither, the result is 0, as
// for a failed send. A null failure text keeps a failure silent.
int StallManager::Send(uint16_t type, const void* record, int length, const char* failure) {
    // SendPacket is handed a writable pointer, so it works on a copy and the caller's record stays
    // as it was.
    std::string copy(static_cast<const char*>(record), size_t(length));
    int sent = 0;
    if (m_pHost)
        sent = m_pHost->Send(type, copy.data(), length);
    else if (m_pClient)
        sent = m_pClient->SendPacket(&copy[0], type, length) > 0 ? 1 : 0;
    if (!sent && failure)
        ekReport(100, "%s", failure);
    return sent;
}

void StallManager::SendName(uint16_t type, const std::string& name, const char* failure) {
    const size_t n = name.size();
    // Four zero bytes, a length byte that counts the closing zero, the name, then that zero.
    // "Shop" makes 10 bytes: byte 4 holds 5, bytes 5 to 8 the name, byte 9 the zero.
    std::string record(6 + n, '\0');
    record[4] = char(n + 1);
    record.replace(5, n, name);
    Send(type, record.data(), int(record.size()), failure);
}

// The result says whose packet it was, not whether it was good: a short or dropped record still
// returns 1.
int StallManager::OnPacket(uint16_t type, const unsigned char* record, size_t length) {
    using namespace PacketType;
    switch (type) {
    case KELGP_G_TYPE_STALLCONTENTS: OnContents(record, length); return 1;
    case KELGP_G_TYPE_STALLBUYRESULT: OnBuyResult(record, length); return 1;
    case KELGP_G_TYPE_STALLSOLD: OnSold(record, length); return 1;
    case KELGP_G_TYPE_STALLBEGUN: OnStallBegun(record, length); return 1;
    case KELGP_G_TYPE_STALLOVER: OnStallOver(record, length); return 1;
    case KELGP_G_TYPE_STALLPUTON: OnPutOn(record, length); return 1;
    case KELGP_G_TYPE_STALLTAKENOFF: OnTakenOff(record, length); return 1;
    case KELGP_G_TYPE_STALLRENAMED: OnRenamed(record, length); return 1;
    default: return 0;
    }
}

void StallManager::OnStallBegun(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    if (!r.U32(&id)) {
        r.ReportShort("StallManager::OnStallBegun", PacketType::KELGP_G_TYPE_STALLBEGUN);
        return;
    }
    const std::string name = NameAt(record, length);
    // A true value also proves that the host is set, which is why the calls further down use it
    // without a test.
    const bool own = m_pHost && id == m_pHost->OwnId();
    if (m_pHost)
        m_pHost->SetPlayerStall(id, kStallAction, 1, name.c_str());
    if (!own)
        return;
    m_strStallName = name;
    if (m_pPutOnDlg && m_pPutOnDlg->m_pTab)
        m_pPutOnDlg->m_pTab->SelectTab(0);
    ShowPutOn(1);
    ClearList(m_StallItems, m_pPutOnDlg);
    RebuildPages();
    RefreshTotals();
    m_pHost->OnOwnStallBegun();
    m_bStalling = 1;
    m_pHost->SetMessengerStatus(kMessengerStalling);
}

// Any player's stall can end here. The host is told first; then the end of the viewed stall closes
// the view, and the end of the own stall resets the own state. Without a host no stall counts as
// the own one.
void StallManager::OnStallOver(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    if (!r.U32(&id)) {
        r.ReportShort("StallManager::OnStallOver", PacketType::KELGP_G_TYPE_STALLOVER);
        return;
    }
    if (m_pHost)
        m_pHost->SetPlayerStall(id, 0, 0, "");
    if (!m_pHost || id != m_pHost->OwnId()) {
        // An owner of 0 means that no stall is being viewed, so a record with id 0 must not match
        // it.
        if (id != 0 && id == m_nViewOwner) {
            Chat(GAME_TEXT("STR_STALL_OVER"));
            CloseAll();
        }
        return;
    }
    HideOwnWindows();
    ClearOwnStall();
    m_bStalling = 0;
    m_pHost->SetMessengerStatus(kMessengerOnline);
}

void StallManager::OnRenamed(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    if (!r.U32(&id)) {
        r.ReportShort("StallManager::OnRenamed", PacketType::KELGP_G_TYPE_STALLRENAMED);
        return;
    }
    if (m_pHost)
        m_pHost->SetStallName(id, NameAt(record, length).c_str());
}

void StallManager::OnPutOn(const unsigned char* record, size_t length) {
    const unsigned type = PacketType::KELGP_G_TYPE_STALLPUTON;
    PacketReader r(record, length);
    uint32_t price = 0;
    uint16_t count = 0;
    uint8_t bagIndex = 0, slot = 0;
    // After 4 skipped bytes come price, count, bag index and slot, the same layout that PutOn
    // sends. The chain stops at the first read that fails, before anything is changed.
    if (!(r.Skip(4) && r.U32(&price) && r.U16(&count) && r.U8(&bagIndex) && r.U8(&slot))) {
        r.ReportShort("StallManager::OnPutOn", type);
        return;
    }
    if (slot >= kStallSlots)
        return Dropped("slot", type, slot);
    // FillStallSlot uses the bag and its slot without testing them, so both must be proved good
    // here.
    if (!m_pBag || !m_pBag->IsSlotUsed(bagIndex))
        return Dropped("bag index", type, bagIndex);
    FillStallSlot(slot, bagIndex, count, int(price));
}

void StallManager::OnTakenOff(const unsigned char* record, size_t length) {
    const unsigned type = PacketType::KELGP_G_TYPE_STALLTAKENOFF;
    PacketReader r(record, length);
    uint8_t slot = 0;
    if (!(r.Skip(4) && r.U8(&slot))) {
        r.ReportShort("StallManager::OnTakenOff", type);
        return;
    }
    if (slot >= kStallSlots)
        return Dropped("slot", type, slot);
    ClearList(m_ViewItems, m_pGetStallDlg);
    StallItem& item = m_StallItems[slot];
    // A hidden slot can keep the bag index of goods that now stand in another slot, so it must not
    // clear that item's mark on the page.
    if (!item.m_bHidden)
        SetPageOnStall(item.m_nBagIndex, 0);
    // The bag index is left in the hidden slot on purpose: OnPageCommand looks for it to put the
    // item back in the same place.
    item.m_nCount = 0;
    item.m_bHidden = 1;
    RefreshTotals();
}

void StallManager::OnSold(const unsigned char* record, size_t length) {
    const unsigned type = PacketType::KELGP_G_TYPE_STALLSOLD;
    PacketReader r(record, length);
    int32_t money = 0;
    uint8_t count = 0, slot = 0, bagIndex = 0;
    if (!(r.Skip(4) && r.I32(&money) && r.U8(&count) && r.U8(&slot) && r.U8(&bagIndex))) {
        r.ReportShort("StallManager::OnSold", type);
        return;
    }
    if (slot >= kStallSlots)
        return Dropped("slot", type, slot);
    if (!m_pBag || !m_pBag->IsSlotUsed(bagIndex))
        return Dropped("bag index", type, bagIndex);
    // The chat line takes the item's name while the bag slot is known to be in use; the count is
    // lowered afterwards.
    SBagSlot* bag = m_pBag->GetSlot(bagIndex);
    char line[256];
    ekFormatTo(line, sizeof line, GAME_TEXT("STR_SELL_TIP"), bag->m_strName.c_str(), int(count), money);
    Chat(line);
    m_pBag->AddSlotCount(bagIndex, -int(count));
    // The addition is done in 64 bits so that it cannot overflow before the result is narrowed.
    m_pBag->SetMoney(int32_t(int64_t(m_pBag->GetMoney()) + money));
    m_pBag->NotifyMoneyChanged();
    StallItem& item = m_StallItems[slot];
    // The stall's count falls along with the bag's. Of 5 on offer, a sale of 3 leaves 2; a further
    // sale of 2 leaves 0 and hides the slot.
    item.m_nCount -= count;
    if (item.m_nCount <= 0) {
        item.m_nCount = 0;
        item.m_bHidden = 1;
    }
    RebuildPages();
    if (m_pHost)
        m_pHost->RefreshBagViews();
    RefreshTotals();
}

// Serves two records that differ in the order of bytes 16 and 17. The values 3 and 9 mean slot 3
// with count 9 when slotFirst is true, and count 3 in slot 9 when it is false.
bool StallManager::SetViewSlot(const unsigned char* record, size_t length, bool slotFirst) {
    PacketReader r(record, length);
    uint32_t id = 0, value = 0, price = 0, key = 0;
    uint8_t first = 0, second = 0;
    r.U32(&id);
    r.U32(&value);
    r.U32(&price);
    r.U32(&key);
    r.U8(&first);
    r.U8(&second);
    const int slot = slotFirst ? first : second, count = slotFirst ? second : first;
    // This one test covers all the reads above, and nothing in the view has been touched yet.
    if (!r.Ok() || slot >= kStallSlots)
        return false;
    StallItem& item = m_ViewItems[size_t(slot)];
    // The old image must be released before the slot is reset, because the reset loses its number.
    if (item.m_nImage >= 0 && m_pGetStallDlg && m_pGetStallDlg->m_pImageSource)
        m_pGetStallDlg->m_pImageSource->ReleaseImage(item.m_nImage);
    item = StallItem();
    item.m_nCount = count;
    item.m_bHidden = 0;
    item.m_nItemId = int(id);
    item.m_nPrice = int(price);
    // Viewed goods belong to another player and so have no place in the own bag.
    item.m_nBagIndex = -1;
    item.m_nKey = int(key);
    const SItemInfo* info = m_pItemLib ? m_pItemLib->GetItemInfo(int(id)) : nullptr;
    if (!info)
        return false;
    item.m_strIcon = info->icon;
    if (m_pGetStallDlg && m_pGetStallDlg->m_pImageSource)
        item.m_nImage = m_pGetStallDlg->m_pImageSource->LoadImage(info->icon.c_str(), nullptr);
    char tip[2048];
    BuildStallItemTip(m_pTooltip, record, length, tip, sizeof tip);
    // The colour codes are converted before the price line is added, so that line keeps its own
    // codes as written.
    item.m_strTip = ConvertDecimalColourCodes(tip) +
                    ekFormat("\n#FFFFFF#%s:%s%d", GAME_TEXT("STR_PRICE"), GetPriceColour(int(price)), int(price));
    return true;
}

// The number of goods is byte 8 and the entries start at byte 12. They vary in length, so the loop
// first walks over an entry to measure it, then hands that stretch to SetViewSlot. With 2
// properties an entry takes 52 bytes.
void StallManager::OnContents(const unsigned char* record, size_t length) {
    const unsigned type = PacketType::KELGP_G_TYPE_STALLCONTENTS;
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!(r.Seek(8) && r.U8(&count) && r.Seek(12))) {
        r.ReportShort("StallManager::OnContents", type);
        return;
    }
    ClearList(m_ViewItems, m_pGetStallDlg);
    for (int i = 0; i < count; ++i) {
        const size_t at = r.Offset();
        uint8_t slot = 0, props = 0;
        if (!(r.Skip(16) && r.U8(&slot) && r.Skip(1) && r.U8(&props) && r.Skip(1) && r.Skip(props * kPropBytes))) {
            // The rest cannot be located after a short entry, so reading ends, but the goods
            // already set stay in the view.
            r.ReportShort("StallManager::OnContents", type);
            break;
        }
        const size_t size = kGoodsHead + props * kPropBytes;
        // The reader is already past this entry, so a bad slot loses that one item and the
        // following ones are still read.
        if (slot >= kStallSlots)
            Dropped("slot", type, slot);
        else
            SetViewSlot(record + at, size, true);
    }
}

void StallManager::OnBuyResult(const unsigned char* record, size_t length) {
    const unsigned type = PacketType::KELGP_G_TYPE_STALLBUYRESULT;
    PacketReader r(record, length);
    uint8_t result = 0;
    if (!(r.Skip(4) && r.U8(&result))) {
        r.ReportShort("StallManager::OnBuyResult", type);
        return;
    }
    switch (result) {
    case 0: {
        int32_t money = 0;
        uint8_t slot = 0, count = 0;
        if (!(r.Seek(8) && r.I32(&money) && r.U8(&slot) && r.U8(&count))) {
            r.ReportShort("StallManager::OnBuyResult", type);
            return;
        }
        if (slot >= kStallSlots)
            return Dropped("slot", type, slot);
        StallItem& item = m_ViewItems[slot];
        const SItemInfo* info = m_pItemLib ? m_pItemLib->GetItemInfo(item.m_nItemId) : nullptr;
        if (!info) {
            ekReport(50, "摆摊购买成功,未找到物品,编号[%d]\n", item.m_nItemId);
        } else {
            if (m_pBag) {
                // The money is a signed change: a purchase for 300 arrives as -300, is added as it
                // stands, and is negated for the chat line.
                m_pBag->SetMoney(int32_t(int64_t(m_pBag->GetMoney()) + money));
                m_pBag->NotifyMoneyChanged();
            }
            item.m_nCount -= count;
            if (item.m_nCount <= 0) {
                item.m_nCount = 0;
                item.m_bHidden = 1;
            }
            char line[256];
            ekFormatTo(line, sizeof line, GAME_TEXT("STR_BUY_TIP"), info->name.c_str(), int(count), -money);
            Chat(line);
        }
        break;
    }
    case 1: Chat(GAME_TEXT("STR_ITEM_SELL_EMPTY")); break;
    case 2: {
        uint32_t id = 0;
        // The new entry starts at byte 8, with the count before the slot. The item is looked up
        // here first because SetViewSlot overwrites the slot before its own lookup, so an unknown
        // item leaves the view as it was. The U32 read has also proved at least 12 bytes, so
        // length - 8 cannot wrap.
        if (!(r.Seek(8) && r.U32(&id)) || !m_pItemLib || !m_pItemLib->GetItemInfo(int(id)) ||
            !SetViewSlot(record + 8, length - 8, false))
            return;
        Chat(GAME_TEXT("STR_ITEM_CHANGE"));
        break;
    }
    case 3: Chat(GAME_TEXT("STR_ITEM_FULL")); break;
    default: Chat(GAME_TEXT("STR_OTHER_ERROR")); break;
    }
    RefreshViewHeader();
}
