/*
 * Applies the server's mall, account bar and item-use records to the bag, store and account
 * models, then has the host redraw views and post notices. MallItemHandlers hands out the table
 * that pairs each packet type with its handler. A handler takes the fixed fields before it changes
 * a model and gives 1 whether the record was applied, refused or short, so these packets go no
 * further. Trailing lists are read entry by entry while being applied, and one cut short keeps
 * what was already done.
 */
#include "client/mainscene/ui/handlers/MallItemPackets.h"

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTables.h"
#include <algorithm>

#include "client/data/SItemPropWire.h"
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

CPlayerBag& Bag(MapUIContext& c) { return c.data->m_Bag; }

// One item fewer in a used bag slot below the capacity.
void ConsumeOne(MapUIContext& c, int slot) {
    // A slot that is not in use is left alone, and then no change notice goes out either.
    if (!Bag(c).IsSlotUsed(slot))
        return;
    Bag(c).AddSlotCount(slot, -1);
    Bag(c).NotifyItemChanged();
}

int StorePage(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t page, kind, action;
    // The three fields sit at bytes 5, 6 and 7, so passing this check means n is at least 8 and
    // the n - 4 below cannot wrap.
    if (!(in.Seek(5) && in.U8(&page) && in.U8(&kind) && in.U8(&action)))
        return DropShortRecord(c, "StorePage", type, n);
    // The wire counts currencies from 1 while the store model counts from 0, hence kind - 1 from
    // here on: 1 becomes 0 (gold) and 2 becomes 1 (silver).
    if (page > 6 || (kind != 1 && kind != 2))
        return 1;
    // Action 1 clears without a redraw, 2 redraws without clearing, and 3 does both. The clearing
    // has to come before the update, or it would wipe the goods just received.
    if (action == 1 || action == 3)
        c.data->m_StoreBar.ClearPage(kind - 1, page);
    // The page's own fields start after the record's four leading bytes.
    c.data->m_StoreBar.UpdateStoreBar(page, kind - 1, r + 4, n - 4);
    if (action == 2 || action == 3)
        c.host->RefreshMallPage(kind - 1, page);
    return 1;
}

int BuyResult(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t result, page, kind, count;
    uint32_t amount;
    uint16_t goods;
    // The fixed part ends at byte 20, where the slot list starts; each entry there takes four
    // bytes: a 16-bit slot, a count and one skipped byte.
    if (!(in.Seek(4) && in.U8(&result) && in.Seek(8) && in.U32(&amount) && in.U16(&goods) && in.U8(&page) &&
          in.U8(&kind) && in.U8(&count) && in.Seek(20)))
        return DropShortRecord(c, "BuyResult", type, n);
    static const struct {
        uint8_t result;
        const char* key;
    } kRefusals[] = {{1, "STR_BUY_NOEXISTS"}, {2, "STR_BUY_FORBID"}, {3, "STR_NO_MONEY"},
                     {4, "STR_ITEMSOLT_FULL"}, {5, "STR_PLAYER_BUSY"}, {100, "STR_SYS_ERR"}};
    // A listed refusal leaves before the bag or the balance is touched.
    for (const auto& refusal : kRefusals)
        if (refusal.result == result) {
            c.host->SystemNotice(c.host->Text(refusal.key));
            return 1;
        }
    if (result != 0 || (kind != 1 && kind != 2))
        return 1;
    // The goods are copied from the page held locally, because the record carries only their
    // index. When that page is not loaded the bag part is skipped, but the balance below is still
    // set.
    const MallPage* shown = page < 7 && c.data->m_StoreBar.IsLoaded(kind - 1, page) ? c.data->m_StoreBar.GetPage(kind - 1, page)
                                                                                       : nullptr;
    if (shown && goods < shown->m_Goods.size()) {
        for (int k = 0; k < count; ++k) {
            uint16_t slot;
            uint8_t got;
            if (!(in.U16(&slot) && in.U8(&got) && in.Skip(1)))
                break;
            SBagSlot* s = Bag(c).GetSlotRecord(slot);
            if (!Bag(c).IsValidIndex(slot) || !s)
                continue;
            // The count is the slot's new total, not an addition: 0 empties the slot, and 5 leaves
            // it holding exactly 5.
            if (got < 1) {
                s->Clear();
            } else {
                CopyItemEntryToSlot(shown->m_Goods[goods], s, Bag(c).GetTooltip());
                // Set after the copy, so the server's count is the one that stands.
                s->m_nCount = got;
            }
            c.host->RefreshSlotViews(slot);
        }
        Bag(c).NotifyItemChanged();
    }
    // The amount is the balance after the purchase, not the price, so it replaces the old value.
    if (kind == 1) {
        Bag(c).SetGold(int32_t(amount));
        Bag(c).NotifyGoldChanged();
    } else {
        Bag(c).SetSilver(int32_t(amount));
        Bag(c).NotifySilverChanged();
    }
    c.host->SystemNotice(c.host->Text("STR_TRADE_SCUESS"));
    return 1;
}

int AccountBar(MapUIContext& c, uint16_t, const unsigned char* r, size_t n) {
    c.data->m_AccountBar.LoadFromPacket(r, n);
    c.host->Refresh(MapView::kAccountBar, 1);
    return 1;
}

int AccountRefresh(MapUIContext& c, uint16_t, const unsigned char*, size_t) {
    RefreshAccountBar(c);
    return 1;
}

int TakeOut(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t key;
    uint16_t slot;
    uint8_t result;
    if (!(in.Seek(4) && in.U32(&key) && in.U16(&slot) && in.U8(&result)))
        return DropShortRecord(c, "TakeOut", type, n);
    switch (result) {
    case 0: break;
    case 1:
        // The item the player asked for does not exist any more, so the local list is out of date
        // and is dropped before the view is refreshed.
        c.data->m_AccountBar.ClearIfLoaded();
        c.host->Refresh(MapView::kAccountBar, 1);
        c.host->SystemNotice(c.host->Text("STR_GET_NOEXISTS"));
        return 1;
    case 4: c.host->SystemNotice(c.host->Text("STR_ITEMSOLT_FULL")); return 1;
    case 5: c.host->SystemNotice(c.host->Text("STR_PLAYER_BUSY")); return 1;
    case 100: c.host->SystemNotice(c.host->Text("STR_SYS_ERR")); return 1;
    default:
        c.host->Log(100, FormatGbk(260, "包SKelGPTakeOutAccountItemResultG::m_btResult取值错误:%d", result));
        return 1;
    }
    CUIDataAccountItemBar& account = c.data->m_AccountBar;
    // The key picks the account entry, while the slot names the bag place the item went to.
    TimedItemEntry* entry = account.FindEntry(int32_t(key));
    if (!entry) {
        c.host->Log(100, FormatGbk(260, "CUIDataAccountItemBar数据跟服务器不一致，找不到物品 %d", int32_t(key)));
        return 1;
    }
    // Checked before the copy below, which writes straight into the slot's record.
    if (!Bag(c).IsValidIndex(slot)) {
        c.host->Log(100, FormatGbk(260, "CUIDataAccountItemBar取出的物品存入了无效的槽号 %d", slot));
        return 1;
    }
    CopyItemEntryToSlot(*entry, Bag(c).GetSlotRecord(slot), Bag(c).GetTooltip());
    Bag(c).NotifyItemChanged();
    if (entry->m_bDetailCached)
        c.host->RefreshSlotViews(slot);
    const SBagSlot* taken = Bag(c).GetSlotRecord(slot);
    // Name and count are taken before the account list is refreshed; after that the old entry
    // pointer is not used again, and the entry is looked up anew by its key.
    const std::string name = taken->m_strName;
    const int count = entry->m_nCount;
    account.Refresh();
    // With 20 or more entries the list is dropped and its view refreshed. With 19 or fewer the
    // taken entry is only zeroed in place, so the list keeps its length.
    if (account.Entries().size() >= 20) {
        account.ClearIfLoaded();
        c.host->Refresh(MapView::kAccountBar, 1);
    } else if ((entry = account.FindEntry(int32_t(key)))) {
        entry->m_nItemId = entry->m_nCount = entry->m_nInstance = 0;
    }
    c.host->SystemNotice(FormatGbk(259, c.host->Text("STR_GET_ITEM_TIP"), name.c_str(), count).c_str());
    return 1;
}

int ItemsReceived(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t slot, flag, count;
    if (!(in.Seek(4) && in.U8(&slot) && in.U8(&flag) && in.U8(&count) && in.Seek(8)))
        return DropShortRecord(c, "ItemsReceived", type, n);
    // The used item is consumed even when it yielded nothing, so this comes before the check for a
    // count of 0.
    ConsumeOne(c, slot);
    if (flag == 1)
        RefreshAccountBar(c);
    if (count == 0) {
        c.host->PostChat(7, c.host->Text("STR_SORRY_NO_ITEM"));
        return 1;
    }
    c.host->PostChat(7, c.host->Text("STR_GET_ITEM"));
    CIDParseTool* tables = c.data->GetTables();
    for (int k = 0; k < count; ++k) {
        uint32_t id;
        uint8_t got;
        if (!(in.U32(&id) && in.U8(&got) && in.Skip(3)))
            break;
        // An id the tables do not know, or missing tables, still gives a chat line, with a
        // substitute name.
        const SItemInfo* item = tables ? tables->GetItemInfo(int(id)) : nullptr;
        const char* name = item ? item->name.c_str() : c.host->Text("STR_P_NO_ITEM");
        c.host->PostChat(7, FormatGbk(260, "%s X %d", name, got).c_str());
    }
    return 1;
}

int ExpItem(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t result, target, flag;
    uint32_t exp;
    uint16_t level, slot;
    if (!(in.Seek(4) && in.U8(&result) && in.U8(&target) && in.U8(&flag) && in.Seek(8) && in.U32(&exp) &&
          in.U16(&level) && in.U16(&slot)))
        return DropShortRecord(c, "ExpItem", type, n);
    if (result == 1) {
        c.host->PostChat(7, c.host->Text("STR_DAY_NO_GET"));
        c.host->ShowNotice(c.host->Text("STR_DAY_NO_GET"), 5000);
    }
    // Past this point the item was really used; on any other result the bag, the levels and the
    // experience stay as they are.
    if (result != 0)
        return 1;
    if (flag == 1)
        RefreshAccountBar(c);
    ConsumeOne(c, slot);
    // Target 255 is the own player and 0 to 2 is a pet's index. Another target changes no
    // experience, though the item is already consumed.
    if (target == 255 && c.player) {
        SPlayerInfo& info = c.player->m_Info;
        // Worked out before the level is overwritten. Going from 10 to 12 gives 2, and so twice
        // kPointsPerLevel free points.
        const int gained = int(level) - int(info.m_wLevel);
        info.m_nExp = int32_t(exp);
        info.m_wLevel = level;
        if (gained != 0) {
            info.m_wFreePoints = uint16_t(info.m_wFreePoints + CPlayerData::kPointsPerLevel * gained);
            OnOwnLevelUp(c);
        }
        c.host->Refresh(MapView::kPropertyBase, 0);
    } else if (target <= 2) {
        if (CPetRecord* pet = c.data->m_Pets.GetAt(target)) {
            pet->m_nExp = int32_t(exp);
            pet->m_nLevel = int16_t(level);
            c.host->RefreshPetViews();
        }
    }
    return 1;
}

int Enhance(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t result;
    if (!(in.Seek(4) && in.U8(&result)))
        return DropShortRecord(c, "Enhance", type, n);
    // Results 2 and 3 differ only in their text and share the failure sound; any other result is
    // ignored.
    const char* key = result == 1   ? "STR_ENHANCE_EQUIP_SUCCESS"
                      : result == 2 ? "STR_ENHANCE_EQUIP_FAILED1"
                      : result == 3 ? "STR_ENHANCE_EQUIP_FAILED2"
                                    : nullptr;
    if (!key)
        return 1;
    c.host->PostChat(7, c.host->Text(key));
    c.host->ShowNotice(c.host->Text(key), 5000);
    c.host->PlaySound(c.host->Text(result == 1 ? "STR_ENHANCE_SUCCESS_SOUND" : "STR_ENHANCE_FAILED_SOUND"));
    return 1;
}

int Letter(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t length;
    if (!(in.Seek(4) && in.U16(&length)))
        return DropShortRecord(c, "Letter", type, n);
    // The stated length is capped by what arrived: 500 in a record of 106 bytes gives 100
    // characters. The reads above ensure n is at least 6.
    c.letterText.assign(reinterpret_cast<const char*>(r + 6), std::min<size_t>(length, n - 6));
    c.host->Refresh(MapView::kLetter, 1);
    return 1;
}

int CurrencyReset(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t kind, scope, page;
    if (!(in.U8(&kind) && in.U8(&scope) && in.U8(&page)))
        return DropShortRecord(c, "CurrencyReset", type, n);
    if (kind != 1 && kind != 2 && kind != 255)
        return 1;
    StoreBarData& store = c.data->m_StoreBar;
    for (int currency = 0; currency < 2; ++currency) {
        // Kind 255 covers both currencies; 1 or 2 lets only its own index through.
        if (kind != 255 && currency != kind - 1)
            continue;
        if (scope == 1) {
            store.ClearCurrency(currency);
            if (kind != 255)
                c.host->RefreshMallPage(currency, -1);
        } else if (scope == 0 && page < 7) {
            store.ClearPage(currency, page);
            c.host->RefreshMallPage(currency, page);
        }
    }
    // When both currencies were cleared, one refresh of the whole catalogue, sent after the loop,
    // stands in for the two that the loop left out.
    if (kind == 255 && scope == 1)
        c.host->RefreshMallPage(-1, -1);
    return 1;
}

int AccountDetail(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t key;
    uint8_t count;
    SItemPropList props;
    // The properties are read into a local list first, so a short record leaves the account entry
    // untouched.
    if (!(in.Seek(4) && in.U32(&key) && in.U8(&count) && in.Seek(12) && ReadItemPropWires(in, count, &props)))
        return DropShortRecord(c, "AccountDetail", type, n);
    // A key no longer in the list is ignored. The flag set here is what makes TakeOut refresh the
    // slot's views.
    if (TimedItemEntry* entry = c.data->m_AccountBar.FindEntry(int32_t(key))) {
        entry->m_Props = std::move(props);
        entry->m_bDetailCached = 1;
    }
    return 1;
}

int DailyItem(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t result;
    uint32_t value;
    uint16_t slot;
    if (!(in.Seek(4) && in.U8(&result) && in.Seek(8) && in.U32(&value) && in.U16(&slot)))
        return DropShortRecord(c, "DailyItem", type, n);
    // The value replaces the player's m_nSP rather than adding to it. Results other than 0 and 1
    // do nothing.
    if (result == 1) {
        c.host->PostChat(7, c.host->Text("STR_DAY_NO_GET"));
        c.host->ShowNotice(c.host->Text("STR_DAY_NO_GET"), 5000);
    } else if (result == 0) {
        ConsumeOne(c, slot);
        if (c.player)
            c.player->m_Info.m_nSP = int32_t(value);
        c.host->Refresh(MapView::kPropertyBase, 0);
    }
    return 1;
}

// Find walks these rows in order and stops at the first match, so a type entered twice would reach
// only its first handler.
constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_MALLPAGE, StorePage},
    {PacketType::KELGP_G_TYPE_MALLBUYRESULT, BuyResult},
    {PacketType::KELGP_G_TYPE_ACCOUNTITEMBAR, AccountBar},
    {PacketType::KELGP_G_TYPE_ACCOUNTBARREFRESH, AccountRefresh},
    {PacketType::KELGP_G_TYPE_ACCOUNTITEMTAKEN, TakeOut},
    {PacketType::KELGP_G_TYPE_ITEMSRECEIVED, ItemsReceived},
    {PacketType::KELGP_G_TYPE_EXPITEM, ExpItem},
    {PacketType::KELGP_G_TYPE_ENHANCERESULT, Enhance},
    {PacketType::KELGP_G_TYPE_LETTER, Letter},
    {PacketType::KELGP_G_TYPE_MALLCURRENCY, CurrencyReset},
    {PacketType::KELGP_G_TYPE_ACCOUNTITEMADDED, AccountDetail},
    {PacketType::KELGP_G_TYPE_DAILYITEM, DailyItem},
};

}  // namespace

const MapUIHandlerTable& MallItemHandlers() {
    // The table only points at kRows, which lasts as long as the program, so callers may keep the
    // reference.
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

void RefreshAccountBar(MapUIContext& c) {
    // Cleared before the refresh, so the view is not brought up to date from the old list.
    c.data->m_AccountBar.ClearIfLoaded();
    c.host->Refresh(MapView::kAccountBar, 0);
}
