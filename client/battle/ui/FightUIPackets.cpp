// The fight UI manager's packet dispatcher: every record the battle's pump
// takes passes here first. The bag, equipment, money, player data and
// shortcut records refresh the battle's own dialogs; the records the two
// scenes share run the map UI manager's handlers on the map scene's
// instance (nothing while the map scene does not exist); types without a
// row go to the team dispatcher.
#include "base/ekReport.h"
#include "client/battle/ui/FightUIPackets.h"

#include "client/battle/ui/FightShortcutBars.h"
#include "client/battle/ui/FightShortcutList.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/RelationData.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/SkillTaskPackets.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/core/IEventHandle.h"
#include "ui/controls/CellGrid.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"

namespace {

// The record types the dispatcher tests by short names. kBattleResult leaves Dispatch early; the
// others are cases of its last switch.
enum : uint16_t {
    kBagList = PacketType::KELGP_G_TYPE_BAGCAPACITY,
    kEquipList = PacketType::KELGP_G_TYPE_EQUIPMENT,
    kItemDelete = PacketType::KELGP_G_TYPE_ITEMDELETE,
    kBattleResult = PacketType::KELGP_G_TYPE_BATTLERESULTA,
    kMoney = PacketType::KELGP_G_TYPE_MONEY,
    kGoldSilver = PacketType::KELGP_G_TYPE_GOLDSILVER,
    kShortcutList = PacketType::KELGP_G_TYPE_SHORTCUTLIST,
};
// One equipment entry is id (4 bytes), value (4), slot (2) and amount (2), so 12. The equipment
// loop checks this much once and then reads the four fields unchecked.
constexpr size_t kItemEntryBytes = 12;

// The range from state to players is inclusive and follows the numeric order of the constants, so
// a new type numbered between them is routed here as well.
bool IsBattleFieldRow(uint16_t t) {
    return t == PacketType::KELGP_G_TYPE_BATTLEFIELDMARK || t == PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS ||
           t == PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP ||
           (t >= PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE && t <= PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS) ||
           t == PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE;
}

// Dispatch asks this before IsMapUIRow, so a type that matched both would end at the relation data
// and not reach the map UI.
bool IsRelationRow(uint16_t t) {
    return (t >= PacketType::KELGP_G_TYPE_STUDENTLIST && t <= PacketType::KELGP_G_TYPE_RELATIONENDED) ||
           (t >= PacketType::KELGP_G_TYPE_BUDDYLIST && t <= PacketType::KELGP_G_TYPE_MARRIAGEREQUEST);
}

// The rows whose work is the map UI manager's handler of the same type.
bool IsMapUIRow(uint16_t t) {
    switch (t) {
        case PacketType::KELGP_G_TYPE_ACCOUNTITEMBAR:
        case PacketType::KELGP_G_TYPE_ACCOUNTITEMADDED:
        case PacketType::KELGP_G_TYPE_BAGSLOTDETAIL:
        case PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL:
        case PacketType::KELGP_G_TYPE_ITEMMOVE:
        case PacketType::KELGP_G_TYPE_ITEMCOUNTCHANGE:
        case PacketType::KELGP_G_TYPE_EQUIPCHANGE:
        case PacketType::KELGP_G_TYPE_VEHICLEITEMS:
        case PacketType::KELGP_G_TYPE_TRADECONFIRMED:
        case PacketType::KELGP_G_TYPE_MORALITY:
        case PacketType::KELGP_G_TYPE_DUELSTART:
        case PacketType::KELGP_G_TYPE_DUELREADY:
        case PacketType::KELGP_G_TYPE_EFFECTLEVELS:
        case PacketType::KELGP_G_TYPE_EFFECT1005:
        case PacketType::KELGP_G_TYPE_ATTRIBUTESRESET:
        case PacketType::KELGP_G_TYPE_EFFECTBYCODE:
        case PacketType::KELGP_G_TYPE_EFFECT1014:
        case PacketType::KELGP_G_TYPE_EFFECT1015:
        case PacketType::KELGP_G_TYPE_EFFECTS1016TO1018:
        case PacketType::KELGP_G_TYPE_EFFECT1008OR1009:
        case PacketType::KELGP_G_TYPE_EFFECTBYTABLE:
        case PacketType::KELGP_G_TYPE_EFFECTREMOVED:
        case PacketType::KELGP_G_TYPE_SERVERTIME:
        case PacketType::KELGP_G_TYPE_MALLPAGE:
        case PacketType::KELGP_G_TYPE_MALLBUYRESULT:
        case PacketType::KELGP_G_TYPE_MALLCURRENCY:
        case PacketType::KELGP_G_TYPE_ACCOUNTITEMTAKEN:
        case PacketType::KELGP_G_TYPE_ACCOUNTBARREFRESH:
        case PacketType::KELGP_G_TYPE_ITEMSRECEIVED:
        case PacketType::KELGP_G_TYPE_RELATIONLIST:
        case PacketType::KELGP_G_TYPE_TRADEREQUEST:
        case PacketType::KELGP_G_TYPE_DUELCHALLENGE:
        case PacketType::KELGP_G_TYPE_DUELSTAKEA:
        case PacketType::KELGP_G_TYPE_DUELSTAKEB:
        case PacketType::KELGP_G_TYPE_DUELCLOSED:
            return true;
        default:
            // These three ranges include both ends and every number between them; a type added
            // inside one goes to the map UI without a case of its own.
            return (t >= PacketType::KELGP_G_TYPE_TRADESTART && t <= PacketType::KELGP_G_TYPE_TRADECOMPLETE) ||
                   (t >= PacketType::KELGP_G_TYPE_INSTANTTASKLIST && t <= PacketType::KELGP_G_TYPE_INSTANTTASKTIMER) ||
                   (t >= PacketType::KELGP_G_TYPE_PETBANKOPEN && t <= PacketType::KELGP_G_TYPE_PETBANKCAPACITY);
    }
}

// The player data records whose decoding the manager runs itself.
bool IsPlayerDataRow(uint16_t t) {
    // The range takes in every type between the attributes and the skill levels. One that has no
    // case in Dispatch's inner switch is still decoded and reported as handled.
    return (t >= PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES && t <= PacketType::KELGP_G_TYPE_SKILLLEVELS) ||
           t == PacketType::KELGP_G_TYPE_LEVELUP || t == PacketType::KELGP_G_TYPE_FREEPOINTS ||
           t == PacketType::KELGP_G_TYPE_POINTSSPENT;
}

}  // namespace

// Splits a pump handle into type, record and record length for Dispatch, and passes Dispatch's
// answer back unchanged.
int clFightUIMgr::OnPacket(intptr_t packet) {
    // These two handle values stand for the absence of a packet, so they must be sorted out before
    // a header is read through the handle.
    if (packet == CKelGameClient::kNoPacket || packet == CKelGameClient::kClosedPacket)
        return 0;
    const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
    // The length is kept signed: a frame size 2 below the header size gives -2, which is passed on
    // as 0 instead of wrapping to a huge size_t.
    const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
    return Dispatch(header.wType, CKelGameClient::PacketRecord(packet), size > 0 ? size_t(size) : 0);
}

// Tries the groups in a fixed order and stops at the first match: battle result, player data,
// battlefield, relations, map UI rows, single types, then the team. A result of 1 means the row
// was taken here, even when the dialog it concerns does not exist. The battle result and the item
// deletion answer 0.
int clFightUIMgr::Dispatch(uint16_t type, const unsigned char* record, size_t length) {
    // Until the manager is ready nothing is touched; past this point m_Services.data is
    // dereferenced and has to be set.
    if (!m_bReady)
        return 0;
    // A null record goes on as an empty one, so the handlers' length checks turn it away before
    // any byte is read.
    if (!record)
        length = 0;
    CGameDataSet& data = *m_Services.data;
    CPlayerDataState* state = m_Services.state;
    // Null while there is no map scene, so each use below tests it first.
    clMapUIMgr* map = MapUI();

    // Leaves before the row tests, so this record does not fall through to the team dispatcher at
    // the end.
    if (type == kBattleResult)
        return 0;
    if (IsPlayerDataRow(type)) {
        // Decoding comes first because the refreshes below get nothing from the record; they can
        // show only what is already stored.
        CPlayerData::OnPacket(type, record, length, m_Services.player, state);
        switch (type) {
        case PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES:
            if (m_pHeadImage)
                m_pHeadImage->Refresh();
            if (m_pPropertyDlg) {
                m_pPropertyDlg->RefreshBaseInfo();
                m_pPropertyDlg->RefreshAttributes();
                m_pPropertyDlg->RefreshCombatValues();
                m_pPropertyDlg->RefreshWeaponSkills();
                m_pPropertyDlg->RefreshResistances();
                m_pPropertyDlg->RefreshTitle();
            }
            break;
        case PacketType::KELGP_G_TYPE_WEAPONSKILLS:
            if (m_pPropertyDlg)
                m_pPropertyDlg->RefreshWeaponSkills();
            break;
        case PacketType::KELGP_G_TYPE_MAGICLEVELS:
            // The rebuild stands between decoding and refresh and outside the dialog test, so the
            // list follows the new levels even when no skill dialog exists.
            data.m_Magics.Rebuild();
            if (m_pMagicSkill)
                m_pMagicSkill->RefreshMagic();
            break;
        case PacketType::KELGP_G_TYPE_SKILLLEVELS:
            // Same order as for the magic levels: decode, rebuild the list, then redraw the page.
            data.m_Skills.Rebuild();
            if (m_pMagicSkill)
                m_pMagicSkill->RefreshSkills();
            break;
        case PacketType::KELGP_G_TYPE_FREEPOINTS:
            if (m_pPropertyDlg) {
                m_pPropertyDlg->RefreshAttributes();
                m_pPropertyDlg->RefreshFreePoints();
            }
            break;
        case PacketType::KELGP_G_TYPE_POINTSSPENT:
            if (m_pPropertyDlg)
                m_pPropertyDlg->RefreshAll();
            break;
        // The record has been decoded above; the map's dispatcher receives the same bytes a second
        // time for its own views.
        case PacketType::KELGP_G_TYPE_LEVELUP:
            // The team rows and the account bar are the map UI's.
            if (map)
                map->Dispatch(type, record, length);
            break;
        // Other types inside the range are decoded but refresh no window.
        default: break;
        }
        return 1;
    }
    // Without a map UI or its battlefield dialog the record is dropped, yet 1 is returned so that
    // the team dispatcher is not asked.
    if (IsBattleFieldRow(type)) {
        if (map && map->BattleField())
            map->BattleField()->OnPacket(type, record, length);
        return 1;
    }
    if (IsRelationRow(type)) {
        if (RelationData* relations = data.GetRelations())
            relations->OnPacket(type, record, length);
        return 1;
    }
    // The map's handler runs before the battle's own refreshes, since those carry no data and must
    // find its changes already made.
    if (IsMapUIRow(type)) {
        if (map)
            map->Dispatch(type, record, length);
        // Each of these can change what the bag and the worn slots hold, and the shortcut bar
        // shows bag items, so all three views are redrawn.
        if (type == PacketType::KELGP_G_TYPE_ITEMMOVE || type == PacketType::KELGP_G_TYPE_ITEMCOUNTCHANGE ||
            type == PacketType::KELGP_G_TYPE_EQUIPCHANGE) {
            if (m_pEquipDlg) {
                m_pEquipDlg->RefreshBagSlots();
                m_pEquipDlg->RefreshEquipSlots();
            }
            if (m_pDesktop)
                m_pDesktop->GetBars().RefreshShortcutBar();
        } else if (type == PacketType::KELGP_G_TYPE_BAGSLOTDETAIL || type == PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL) {
            if (m_pEquipDlg)
                m_pEquipDlg->RefreshEquipSlots();
            // Has to follow the map's handler: the price tip built there needs the slot's new
            // detail.
            AfterSlotDetail(type, record, length);
        }
        return 1;
    }
    switch (type) {
    // The function's result only tells whether the capacity changed, so it is ignored; the row
    // counts as taken either way.
    case kBagList: ApplyFightBagList(data, state, record, length); return 1;
    case kEquipList:
        // The call stands left of the && so that the list is applied even without a map UI. It
        // yields 1 only for the first list, so the vehicle views are refreshed once, while the
        // equipment dialog is redrawn for each list.
        if (ApplyFightEquipList(data, state, record, length) && map)
            map->RefreshVehicleViews();
        if (m_pEquipDlg)
            m_pEquipDlg->RefreshEquipSlots();
        return 1;
    // The map's handler does the deletion and the bar is redrawn after it. The answer is 0
    // although work was done, so the caller treats the record as not taken.
    case kItemDelete:
        if (map)
            map->Dispatch(type, record, length);
        if (m_pDesktop)
            m_pDesktop->GetBars().RefreshShortcutBar();
        return 0;
    case kMoney: ApplyFightMoney(data, record, length); return 1;
    case kGoldSilver: ApplyFightGoldSilver(data, record, length); return 1;
    case PacketType::KELGP_G_TYPE_STATISTICS:
        if (map && map->m_pStatistics)
            map->m_pStatistics->OnPacket(record, length);
        return 1;
    case kShortcutList: NetEventShortcutList(record, length); return 1;
    case PacketType::KELGP_G_TYPE_QUESTION:
        if (map && map->m_pQuestion)
            map->m_pQuestion->OnQuestion(record, length);
        return 1;
    default: break;
    }
    // The map UI's team dialog comes first and the global one stands in for it. With neither, the
    // record is answered with 0.
    CUITeam* team = map && map->Team() ? map->Team() : g_pUITeam;
    return team ? team->OnPacket(type, record, length) : 0;
}

// Removes tips that describe the slot's former detail and then makes the windows look at the
// cursor again. The index sits at byte 4, so the record needs at least 6 bytes.
void clFightUIMgr::AfterSlotDetail(uint16_t type, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t index = 0;
    if (!(in.Seek(4) && in.U16(&index)))
        return;  // the map UI's handler logged it
    const bool bag = type == PacketType::KELGP_G_TYPE_BAGSLOTDETAIL;
    if (m_pEquipDlg) {
        // Bag and worn slots are numbered separately, so the record type decides which dialog
        // state the index is compared with.
        if (bag)
            m_pEquipDlg->HideBagTipIfSlot(index);
        else
            m_pEquipDlg->ClearHoverIfSlot(index);
    }
    CGameDataSet& data = *m_Services.data;
    if (bag) {
        // Only bag items stand on the desktop's bar.
        FightShortcutList* bar = m_pDesktop ? m_pDesktop->GetBars().GetShortcutList() : nullptr;
        // -1 stands for no bar as well as for no hovered cell, and both skip the search below.
        const int hovered = bar ? bar->m_nHover : -1;
        // The tip is hidden only if the search answers with the hovered cell itself; a tip for
        // another item stays up.
        if (hovered >= 0 && data.m_Shortcuts.FindItemShortcut(index, hovered) == hovered)
            HideItemTip(bar);
        if (data.m_Bag.IsValidIndex(index))
            data.m_ShopSell.BuildPriceTip(index);
    }
    // The cursor may be at rest, and then no real mouse event would renew the hover. A move to its
    // present place is posted instead, with both coordinates packed into one argument.
    if (m_pWndMgr && m_pTaskMgr) {
        int x = 0, y = 0;
        m_pWndMgr->GetCursorPos(&x, &y);
        PostSceneEvent(m_pTaskMgr.get(), kEventMouse, kMouseMoved, intptr_t(wsPackPoint(x, y)));
    }
}

// The bar is redrawn only when the list was applied; a record that was too short leaves it as it
// is.
void clFightUIMgr::NetEventShortcutList(const unsigned char* record, size_t length) {
    if (ApplyFightShortcutList(*m_Services.data, m_Services.state, record, length) && m_pDesktop)
        m_pDesktop->GetBars().RefreshShortcutBar();
}

// The capacity lies at byte 4, the count at 6, the reset flag at 8 and the entries from 12 on. Two
// entries therefore need 12 + 2 * 12 = 36 bytes. State may be null; then only the bag is written.
int ApplyFightBagList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t capacity = 0, count = 0;
    uint8_t reset = 0;
    if (!(in.Seek(4) && in.U16(&capacity) && in.U16(&count) && in.U8(&reset) && in.Seek(12))) {
        ekReport(100, "clFightUIMgr: bag list of %zu bytes dropped", length);
        return 0;
    }
    CPlayerBag& bag = data.m_Bag;
    bool changed = false;
    // Only the value 1 empties the bag. With any other value the old items stay, and the entries
    // overwrite just the slots they name.
    if (reset == 1) {
        bag.ClearAll();
        const int wanted = capacity < CPlayerBag::kSlotCount ? int(capacity) : int(CPlayerBag::kSlotCount);
        // The comparison has to precede SetCapacity, or the old capacity would be gone and no
        // change could be seen.
        changed = wanted != bag.GetCapacity();
        bag.SetCapacity(wanted);
    }
    // A count larger than the record ends the loop at the first incomplete entry; the entries
    // before it remain in the bag.
    for (uint16_t k = 0; k < count; ++k) {
        uint32_t id = 0, value = 0;
        uint16_t slot = 0, amount = 0;
        if (!(in.U32(&id) && in.U32(&value) && in.U16(&slot) && in.U16(&amount))) {
            ekReport(100, "clFightUIMgr: bag list ends after %d of %d entries", int(k), int(count));
            break;
        }
        // An entry with an invalid slot is skipped and the loop goes on. The amount is stored
        // signed, so 65535 arrives as -1.
        if (bag.IsValidIndex(slot))
            bag.SetSlot(slot, int(id), int16_t(amount), int(value));
    }
    // Set even if the list broke off early. While this flag is 0, opening the equipment window
    // sends the bag query again.
    if (state)
        state->m_bFlags[CPlayerDataState::kBagLoaded] = 1;
    // Listeners are called after the last write, so they see the finished bag. The refresh notice
    // depends on a new capacity; the change notice goes out regardless.
    if (changed)
        bag.NotifyItemRefresh();
    bag.NotifyItemChanged();
    return changed ? 1 : 0;
}

// The count is at byte 4 and entries start at byte 8. A 40 byte record holds (40 - 8) / 12 = 2
// whole entries, and the loop stops there without a log line even if the count is higher.
int ApplyFightEquipList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t count = 0;
    if (!(in.Seek(4) && in.U32(&count))) {
        ekReport(100, "clFightUIMgr: equipment list of %zu bytes dropped", length);
        return 0;
    }
    for (uint32_t k = 0; k < count && in.Remaining() >= kItemEntryBytes; ++k) {
        uint32_t id = 0, value = 0;
        uint16_t slot = 0, amount = 0;
        in.U32(&id);
        in.U32(&value);
        in.U16(&slot);
        in.U16(&amount);
        // The slot comes from the record and indexes the worn items, so larger values are skipped.
        if (slot < CPlayerEquip::kSlotCount)
            data.m_Equip.SetSlot(slot, int(id), int16_t(amount), int(value));
    }
    // The items are already stored here; only the answer depends on whether this was the first
    // list. A null state also gives 0.
    if (!state || state->m_bFlags[CPlayerDataState::kEquipLoaded])
        return 0;
    state->m_bFlags[CPlayerDataState::kEquipLoaded] = 1;
    return 1;
}

int ApplyFightMoney(CGameDataSet& data, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t money = 0;
    if (!(in.Seek(4) && in.I32(&money))) {
        ekReport(100, "clFightUIMgr: money record of %zu bytes dropped", length);
        return 0;
    }
    // The amount is stored before the notice, since the listeners are not handed the value.
    data.m_Bag.SetMoney(money);
    data.m_Bag.NotifyMoneyChanged();
    return 1;
}

// Both amounts are read before either is stored, so a record shorter than 12 bytes cannot change
// gold and leave silver behind.
int ApplyFightGoldSilver(CGameDataSet& data, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t gold = 0, silver = 0;
    if (!(in.Seek(4) && in.I32(&gold) && in.I32(&silver))) {
        ekReport(100, "clFightUIMgr: gold and silver record of %zu bytes dropped", length);
        return 0;
    }
    data.m_Bag.SetGold(gold);
    data.m_Bag.SetSilver(silver);
    // Both notices wait until both amounts are set, so a gold listener that also reads silver gets
    // the new value.
    data.m_Bag.NotifyGoldChanged();
    data.m_Bag.NotifySilverChanged();
    return 1;
}

// Slot k has its code at bytes 4k to 4k + 3. The length is checked once for all slots, which is
// why the loop needs no check of its own.
int ApplyFightShortcutList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length) {
    if (!record || length < 4 * size_t(ShortcutSlots::kSlotCount)) {
        ekReport(100, "clFightUIMgr: shortcut list of %zu bytes dropped", length);
        return 0;
    }
    if (state)
        state->m_bFlags[CPlayerDataState::kShortcutsLoaded] = 1;
    for (int k = 0; k < ShortcutSlots::kSlotCount; ++k) {
        int kind = 0, source = 0, value = 0;
        if (DecodeShortcutCode(record + 4 * k, &kind, &source, &value))
            data.m_Shortcuts.SetSlot(k, kind, source, value);
    }
    return 1;
}
