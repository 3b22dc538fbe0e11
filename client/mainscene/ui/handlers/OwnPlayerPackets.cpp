/*
 * Applies the server's records about the player's own character to the shared client data: bag,
 * equipment, shortcuts, pets, vehicle bar and fly note. kRows pairs each packet type with a
 * handler, and OwnPlayerHandlers hands that table out. A handler reads its fixed header first and
 * gives up through DropShortRecord before changing data, then writes the data, and last asks the
 * host to redraw, so that views see the new values. Handlers for item lists share ReadItemEntry,
 * and the move handlers share ReadMove and PairOf. BagCapacity and Equipment set loaded flags that
 * RequestBagAndEquipment tests, so data that has arrived is not queried again.
 */
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/ItemBars.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/RelationData.h"
#include "client/data/SItemPropWire.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

CPlayerBag& Bag(MapUIContext& c) { return c.data->m_Bag; }

// 0x4015, 0x4201, 0x40E0 (the own vitals, which skips the money and
// relation steps).
int InitialData(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    // The own vitals record skips this whole block and nothing in it is parsed; it only causes the
    // redraws and the queries at the end.
    if (type != PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES) {
        SPlayerInitScene init;
        // The size test comes first, so the parser is not called on a record shorter than the
        // fixed part.
        if (n < size_t(kPlayerInitFixedSize) || !ReadPlayerInitScene(r, n, &init))
            return DropShortRecord(c, "InitialData", type, n);
        CPlayerBag& bag = Bag(c);
        // All three amounts are stored before the first notification, so a listener that reads
        // more than one of them does not see a mix of old and new.
        bag.SetMoney(init.m_nMoney);
        bag.SetGold(init.m_nGold);
        bag.SetSilver(init.m_nSilver);
        bag.NotifyGoldChanged();
        bag.NotifySilverChanged();
        bag.NotifyMoneyChanged();
        if (init.m_btAccountBar == 1)
            c.host->Refresh(MapView::kAccountBar, 0);
        if (RelationData* rel = c.data->GetRelations()) {
            // 255 and 254 are marks for roles 0 and 1, which carry no teacher. Any other value
            // gives role 2 and fills the teacher fields, so those fields are only written here for
            // role 2 and keep their earlier contents otherwise.
            if (init.m_btRelation == 255) {
                rel->m_nRole = 0;
            } else if (init.m_btRelation == 254) {
                rel->m_nRole = 1;
            } else {
                char name[128] = {};
                // The name goes through a zeroed local buffer with its size passed along, which
                // bounds the copy to 128 bytes whatever the length in the record.
                CopyGbk(name, sizeof name, init.m_strTeacher.data(), init.m_strTeacher.size());
                rel->m_nRole = 2;
                rel->m_Teacher.m_strName = name;
                rel->m_Teacher.m_nId = int32_t(init.m_nTeacherId);
                rel->m_Teacher.m_nLevel = init.m_wTeacherLevel;
                rel->m_Teacher.m_nProfession = init.m_btTeacherProfession;
                rel->m_Teacher.m_nPoints = init.m_wTeacherPoints;
            }
            rel->m_nGraduatedCount = int32_t(init.m_nGraduated);
            rel->m_nMoralityPoints = int32_t(init.m_nMorality);
            // Told once, after the role, the teacher and both totals are in place.
            rel->NotifyListeners();
        }
        c.host->EnterEscapeState(init.m_btEscape, init.m_nEscapeValue);
    }
    c.host->Refresh(MapView::kPropertyPages, 0);
    c.host->Refresh(MapView::kPropertyBase, 0);
    // -1 stands for having no player object yet.
    c.host->SetPortraitTip(c.player ? int(c.player->m_Info.m_nId) : -1);
    // Queries only what has no loaded flag, so a later init or vitals record does not fetch loaded
    // data again.
    RequestMissingPlayerData(c);
    c.host->RefreshPetViews();
    return 1;
}

// The type is fixed at 32 bits so the mark compares equal to the unsigned id as read, before the
// id is cast to int.
enum : uint32_t { kEmptySlotId = 0xFFFFFFFF };

// One 12-byte item entry; false, logged, when the record ends first.
bool ReadItemEntry(MapUIContext& c, uint16_t type, PacketReader& in, uint32_t* id, uint32_t* durability,
                   uint16_t* slot, uint16_t* amount) {
    // The reads run in wire order, 4 + 4 + 2 + 2 bytes, and stop at the first that fails. After a
    // false result some outputs may be unset, so callers must leave the entry alone.
    if (in.U32(id) && in.U32(durability) && in.U16(slot) && in.U16(amount))
        return true;
    c.host->Log(100, FormatGbk(128, "packet 0x%04X: the record ends before its entries", type));
    return false;
}

// Fills a slot from an entry; the empty mark (where the record has one)
// frees it.
void FillSlot(MapUIContext& c, bool equipment, bool emptyMark, uint32_t id, uint32_t durability, uint16_t slot,
              uint16_t amount) {
    if (equipment) {
        // The slot number comes from the record, so a null result is tested in both branches below
        // and such an entry is ignored.
        SBagSlot* worn = c.data->m_Equip.GetSlotRecord(slot);
        if (worn && emptyMark && id == kEmptySlotId)
            worn->Clear();
        else if (worn)
            c.data->m_Equip.SetSlot(slot, int(id), int16_t(amount), int(durability));
        return;
    }
    // Must stay ahead of the GetSlotRecord call below, whose result is used without a null test.
    if (!Bag(c).IsValidIndex(slot))
        return;
    if (emptyMark && id == kEmptySlotId)
        Bag(c).GetSlotRecord(slot)->Clear();
    else
        Bag(c).SetSlot(slot, int(id), int16_t(amount), int(durability));
}

// Fills bag slots from count entries; false when the record ran out.
bool FillBagEntries(MapUIContext& c, uint16_t type, PacketReader& in, int count, bool emptyMark = false) {
    // Entries are applied as they are read. When the record ends early, the ones before the cut
    // stay in the bag and only the rest are lost.
    for (int k = 0; k < count; ++k) {
        uint32_t id, durability;
        uint16_t slot, amount;
        if (!ReadItemEntry(c, type, in, &id, &durability, &slot, &amount))
            return false;
        FillSlot(c, false, emptyMark, id, durability, slot, amount);
    }
    return true;
}

// Header: capacity at 4, entry count at 6, reset at 8, entries from 12. With reset 1 the record
// replaces the bag's contents; with any other value its entries are laid over what is there and
// the capacity field is ignored.
int BagCapacity(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t capacity = 0, count = 0;
    uint8_t reset = 0;
    if (!(in.Seek(4) && in.U16(&capacity) && in.U16(&count) && in.U8(&reset) && in.Seek(12)))
        return DropShortRecord(c, "BagCapacity", type, n);
    CPlayerBag& bag = Bag(c);
    bool changed = false;
    if (reset == 1) {
        // Has to happen before FillBagEntries, or it would wipe the entries just received.
        bag.ClearAll();
        // The capacity in the record is capped at kSlotCount, so the bag is not asked to hold more
        // slots than it has.
        const int wanted = capacity < CPlayerBag::kSlotCount ? capacity : int(CPlayerBag::kSlotCount);
        if (wanted != bag.GetCapacity()) {
            bag.SetCapacity(wanted);
            changed = true;
        }
    }
    // The result is not used: a list that ends early still counts as a loaded bag, and the
    // notifications below still run.
    FillBagEntries(c, type, in, count);
    if (changed)
        bag.NotifyItemRefresh();
    // From here on RequestBagAndEquipment no longer queries the bag.
    if (c.state)
        c.state->m_bFlags[CPlayerDataState::kBagLoaded] = 1;
    bag.NotifyItemChanged();
    c.host->RefreshNpcSell();
    c.host->RefreshTrade();
    c.host->RefreshShortcuts();
    return 1;
}

int Equipment(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t count = 0;
    if (!(in.Seek(4) && in.U32(&count)))
        return DropShortRecord(c, "Equipment", type, n);
    // The count is a full 32-bit number, but the loop cannot outrun the record, since
    // ReadItemEntry fails at its end. With count 1000 in a 32-byte record, the entries at 8 and 20
    // are applied and the third read stops the loop.
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t id, durability;
        uint16_t slot, amount;
        if (!ReadItemEntry(c, type, in, &id, &durability, &slot, &amount))
            break;
        // An entry with a slot out of range is skipped; it has been read in full, so the next one
        // still starts at the right byte.
        if (slot < CPlayerEquip::kSlotCount)
            c.data->m_Equip.SetSlot(slot, int(id), int16_t(amount), int(durability));
    }
    // The vehicle views are redrawn only by the first equipment record, the one that sets the
    // flag. Later records refresh just the grid.
    if (c.state && !c.state->m_bFlags[CPlayerDataState::kEquipLoaded]) {
        c.state->m_bFlags[CPlayerDataState::kEquipLoaded] = 1;
        c.host->Refresh(MapView::kVehicleViews, 0);
    }
    c.host->RefreshEquipGrid(0);
    return 1;
}

// Shared ending of the handlers that move or lower a worn item. The mount slot affects the vehicle
// views, while any other slot is carried over to the character's appearance.
void AfterEquipChange(MapUIContext& c, int equipSlot) {
    c.host->RefreshEquipGrid(0);
    c.host->Refresh(MapView::kDragEnd, 0);
    if (equipSlot == CPlayerEquip::kMountSlot)
        c.host->Refresh(MapView::kVehicleViews, 0);
    else
        c.host->EquipmentToAppearance();
}

// Copies a slot's whole contents to another and frees the source.
void MoveSlot(SBagSlot* from, SBagSlot* to) {
    // Clear must come last, since it frees the record being copied. The two pointers must differ,
    // or the slot just written would be emptied; PairOf ensures this by refusing a bag move onto
    // the same slot.
    to->Assign(*from);
    to->m_nState = from->m_nState;
    from->Clear();
}

// from and to are container codes, 0 for the bag and 1 for the equipment; source and target are
// slot indexes within those containers.
struct Move {
    uint8_t from, to, source, target, amount;
};

// Reads one byte each from offset 4, with the amount at 8 only when asked for. The amount is
// zeroed first, so it is defined for records that have none. On false the other fields may be
// partly filled.
bool ReadMove(const unsigned char* r, size_t n, bool withAmount, Move* m) {
    PacketReader in(r, n);
    m->amount = 0;
    return in.Seek(4) && in.U8(&m->from) && in.U8(&m->to) && in.U8(&m->source) && in.U8(&m->target) &&
           (!withAmount || in.U8(&m->amount));
}

// Which two containers a move joins, with its two slot records; a bag-to-bag
// move needs two different slots. An unknown pair or an index out of range
// is kNone.
enum class MovePair { kNone, kBagBag, kBagEquip, kEquipBag };

// Sets *from and *to only when the result is not kNone, so callers must test the pair before using
// either pointer. For example, from 0, to 1, source 3, target 2 gives kBagEquip with bag slot 3
// and equipment slot 2. Equipment to equipment matches no branch and is kNone.
MovePair PairOf(MapUIContext& c, const Move& m, SBagSlot** from, SBagSlot** to) {
    CPlayerBag& bag = Bag(c);
    CPlayerEquip& equip = c.data->m_Equip;
    MovePair pair = MovePair::kNone;
    if (m.from == 0 && m.to == 0 && bag.IsValidIndex(m.source) && bag.IsValidIndex(m.target) && m.source != m.target) {
        pair = MovePair::kBagBag;
        *from = bag.GetSlotRecord(m.source);
        *to = bag.GetSlotRecord(m.target);
    } else if (m.from == 0 && m.to == 1 && bag.IsValidIndex(m.source) && m.target < CPlayerEquip::kSlotCount) {
        pair = MovePair::kBagEquip;
        *from = bag.GetSlotRecord(m.source);
        *to = equip.GetSlotRecord(m.target);
    } else if (m.from == 1 && m.to == 0 && m.source < CPlayerEquip::kSlotCount && bag.IsValidIndex(m.target)) {
        pair = MovePair::kEquipBag;
        *from = equip.GetSlotRecord(m.source);
        *to = bag.GetSlotRecord(m.target);
    }
    return pair;
}

// The equipment slot an equipment move touches.
int EquipSlotOf(const Move& m, MovePair pair) { return pair == MovePair::kBagEquip ? m.target : m.source; }

// Exchanges the two slots, so whatever the target held ends up in the source. EquipChange differs
// in that it overwrites the target.
int ItemMove(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    Move m;
    if (!ReadMove(r, n, false, &m))
        return DropShortRecord(c, "ItemMove", type, n);
    SBagSlot *from, *to;
    const MovePair pair = PairOf(c, m, &from, &to);
    if (pair == MovePair::kBagBag) {
        Bag(c).SwapSlots(m.source, m.target);
        // Shortcuts refer to bag positions, so they are exchanged along with the slots to keep
        // pointing at the same items.
        c.data->m_Shortcuts.SwapItemPositions(m.source, m.target);
        Bag(c).NotifyItemChanged();
        c.host->Refresh(MapView::kDragEnd, 0);
    } else if (pair != MovePair::kNone) {
        // Bag and equipment slots are the same record type, so whole records can trade places; an
        // empty side simply leaves the other one empty.
        std::swap(*from, *to);
        Bag(c).NotifyItemChanged();
        AfterEquipChange(c, EquipSlotOf(m, pair));
    }
    return 1;
}

// Between two bag slots this moves part of a stack. When equipment is involved the whole slot
// moves and the amount is not looked at.
int CountMove(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    Move m;
    if (!ReadMove(r, n, true, &m))
        return DropShortRecord(c, "CountMove", type, n);
    SBagSlot *from, *to;
    const MovePair pair = PairOf(c, m, &from, &to);
    // A zero amount ends only a bag move; for an equipment move it has no meaning and does not
    // stop it.
    if (pair == MovePair::kNone || (pair == MovePair::kBagBag && m.amount == 0))
        return 1;
    CPlayerBag& bag = Bag(c);
    if (pair == MovePair::kBagBag) {
        // An empty target first becomes a copy of the source with count 0, while the source still
        // describes the item; the two count changes then do the rest. Moving 4 of 10 gives a
        // target of 0 + 4 and a source of 10 - 4 = 6. A target in use keeps its own item and only
        // gains the count.
        if (!to->IsUsed() && from->IsUsed()) {
            to->Assign(*from);
            to->m_nState = 1;
            to->m_nCount = 0;
        }
        bag.AddSlotCount(m.source, -int(m.amount));
        bag.AddSlotCount(m.target, m.amount);
        // Shortcuts to the source slot are removed whether or not some of the stack remains there.
        c.data->m_Shortcuts.RemoveItemShortcuts(m.source);
        c.host->RefreshShortcuts();
    } else {
        MoveSlot(from, to);
    }
    bag.NotifyItemChanged();
    c.host->Refresh(MapView::kDragEnd, 0);
    return 1;
}

// Moves the source's contents over the target and leaves the source empty.
int EquipChange(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    Move m;
    if (!ReadMove(r, n, false, &m))
        return DropShortRecord(c, "EquipChange", type, n);
    SBagSlot *from, *to;
    const MovePair pair = PairOf(c, m, &from, &to);
    if (pair == MovePair::kNone)
        return 1;
    MoveSlot(from, to);
    Bag(c).NotifyItemChanged();
    if (pair == MovePair::kBagBag) {
        c.host->Refresh(MapView::kDragEnd, 0);
        // The item now sits at the target index, so its shortcuts follow it there.
        c.data->m_Shortcuts.SwapItemPositions(m.source, m.target);
    } else {
        AfterEquipChange(c, EquipSlotOf(m, pair));
    }
    return 1;
}

// Container 1 is the equipment and 0 the bag; any other code changes nothing. A zero amount or an
// empty slot also ends the handler with no redraw.
int CountLowered(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t container, slot, amount;
    if (!(in.Seek(4) && in.U8(&container) && in.U8(&slot) && in.U8(&amount)))
        return DropShortRecord(c, "CountLowered", type, n);
    if (amount == 0)
        return 1;
    if (container == 1) {
        const SBagSlot* worn = c.data->m_Equip.GetSlotRecord(slot);
        if (!worn || !worn->IsUsed())
            return 1;
        c.data->m_Equip.AddSlotCount(slot, -int(amount));
        AfterEquipChange(c, slot);
    } else if (container == 0) {
        if (!Bag(c).IsSlotUsed(slot))
            return 1;
        Bag(c).AddSlotCount(slot, -int(amount));
        c.data->m_Shortcuts.RemoveItemShortcuts(slot);
        c.host->RefreshShortcuts();
        Bag(c).NotifyItemChanged();
        c.host->Refresh(MapView::kDragEnd, 0);
    }
    return 1;
}

// Returns 0 on every path; the comma after DropShortRecord discards that call's own result for the
// same reason.
int ItemDelete(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player, item;
    int32_t reason;
    uint8_t slot, amount;
    // Player at 4, reason at 8, item id at 12, then the byte at 16 is passed over to reach the
    // slot at 17 and the amount at 18.
    if (!(in.Seek(4) && in.U32(&player) && in.I32(&reason) && in.U32(&item) && in.Seek(17) && in.U8(&slot) &&
          in.U8(&amount)))
        return DropShortRecord(c, "ItemDelete", type, n), 0;
    // Only reasons -1 to 2 are acted on, which is why the field is read as signed.
    if (!IsOwnPlayer(c, player) || reason < -1 || reason > 2)
        return 0;
    SBagSlot* s = Bag(c).GetSlot(slot);
    // The item id must match what the slot holds now, so a record about an item that has since
    // left the slot does not touch its successor.
    if (!s || uint32_t(s->m_nItemId) != item)
        return 0;
    // The comparison keeps the count above zero: of 5 held, an amount of 2 leaves 3, while 5 or
    // more frees the slot.
    if (amount >= s->m_nCount)
        s->Clear();
    else
        s->m_nCount -= amount;
    Bag(c).NotifyItemChanged();
    c.data->m_Shortcuts.RemoveItemShortcuts(slot);
    c.host->RefreshShortcuts();
    return 0;
}

// The 16-byte header gives a new value for the player or the pet, and a list of 4-byte entries
// follows with what is left in each bag slot used.
int ItemUse(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t a, b;
    uint16_t value;
    uint8_t kind, count;
    if (!(in.Seek(4) && in.U32(&a) && in.U32(&b) && in.U16(&value) && in.U8(&kind) && in.U8(&count)))
        return DropShortRecord(c, "ItemUse", type, n);
    CPetRecord* pet = c.data->m_Pets.GetFightPet();
    // The kind picks both the field to set and the value to take: 1 player HP from a, 2 player MP
    // from b, 3 pet HP from a, 4 pet experience from b, 5 the 16-bit value. These are new totals
    // that replace the old ones, not gains.
    switch (kind) {
    case 1:
    case 2:
        if (c.player) {
            if (kind == 1)
                c.player->m_Info.m_nHP = int32_t(a);
            else
                c.player->m_Info.m_nMP = int32_t(b);
            c.host->PlayMagic(c.player->m_Info.m_nId, kind == 1 ? 388 : 389);
        }
        c.host->Refresh(MapView::kPropertyBase, 0);
        break;
    case 3:
    case 4:
    case 5:
        // There may be no fighting pet; the value is then dropped, but the item list below is
        // still handled.
        if (pet) {
            if (kind == 3)
                pet->m_nHP = int32_t(a);
            else if (kind == 4)
                pet->m_nExp = int32_t(b);
            else
                pet->m_wValue62 = value;
        }
        c.host->RefreshPetViews();
        break;
    // An unknown kind leaves before the list, so the bag is not changed either.
    default:
        return 1;
    }
    if (count == 0)
        return 1;
    c.host->PostChat(7, c.host->Text("STR_USAGE_TIP"));
    for (int k = 0; k < count; ++k) {
        uint8_t slot, remaining;
        // Two bytes are passed over, then slot and remaining count are read. A cut list ends here,
        // with the earlier entries already applied.
        if (!(in.Skip(2) && in.U8(&slot) && in.U8(&remaining)))
            break;
        SBagSlot* s = Bag(c).GetSlot(slot);
        // The entry has been read completely, so skipping it keeps the next one aligned.
        if (!s)
            continue;
        // The amount used is the old count minus what remains, so the line must be built before
        // the count is overwritten and the slot cleared. With 10 held and 7 remaining it shows "X
        // 3".
        c.host->PostChat(7, FormatGbk(260, "%s X %d", s->m_strName.c_str(), s->m_nCount - int(remaining)).c_str());
        s->m_nCount = remaining;
        if (s->m_nCount <= 0)
            s->Clear();
    }
    Bag(c).NotifyItemChanged();
    return 1;
}

int Money(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t money;
    if (!(in.Seek(4) && in.U32(&money)))
        return DropShortRecord(c, "Money", type, n);
    // The record holds the new total, which replaces the old one.
    Bag(c).SetMoney(int32_t(money));
    Bag(c).NotifyMoneyChanged();
    c.host->PlaySound("sound\\8050147.wav");
    return 1;
}

int Profession(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player, profession;
    if (!(in.Seek(4) && in.U32(&player) && in.U32(&profession)))
        return DropShortRecord(c, "Profession", type, n);
    if (IsOwnPlayer(c, player)) {
        // Sent as 32 bits but kept as a single byte.
        c.player->m_Info.m_btProfession = uint8_t(profession);
        c.host->Refresh(MapView::kPropertyPages, 0);
        c.host->RefreshBagTooltips();
    }
    return 1;
}

// 0x4025 bag, 0x4026 equipment: the slot's properties replaced, its
// tooltip rebuilt.
int SlotDetail(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t index;
    uint8_t count;
    if (!(in.Seek(4) && in.U16(&index) && in.U8(&count) && in.Seek(8)))
        return DropShortRecord(c, "SlotDetail", type, n);
    // The properties are read into a local list first, so a record that ends early leaves the
    // slot's present detail untouched.
    SItemPropList props;
    if (!ReadItemPropWires(in, count, &props))
        return DropShortRecord(c, "SlotDetail", type, n);
    const bool bag = type == PacketType::KELGP_G_TYPE_BAGSLOTDETAIL;
    SBagSlot* slot = bag ? Bag(c).GetSlot(index) : c.data->m_Equip.GetSlotRecord(index);
    // The slot may be empty by the time its detail arrives; the detail is then discarded.
    if (!slot || !slot->IsUsed())
        return 1;
    // The old detail goes first; dropping it after the next two lines would take the new one with
    // it.
    slot->DropDetail();
    slot->m_Props = std::move(props);
    slot->m_bDetailCached = 1;
    if (bag) {
        // Called to have the text built from the new properties before the views redraw; the
        // returned value is not needed here.
        Bag(c).GetSlotTooltip(index);
        c.host->RefreshSlotViews(index);
    } else {
        c.data->m_Equip.GetSlotTooltip(index);
        c.host->RefreshEquipGrid(index);
        if (index == CPlayerEquip::kMountSlot)
            c.host->Refresh(MapView::kVehicleViews, 0);
    }
    return 1;
}

// The attribute and value records: the player data decoder, then the pages.
int Attributes(MapUIContext& c, uint16_t type, const unsigned char*, size_t) {
    // No bytes are read here; the type alone decides what is redrawn. Weapon skills, experience,
    // free points and spent points share the default case.
    switch (type) {
    case PacketType::KELGP_G_TYPE_PLAYERSP: c.host->Refresh(MapView::kPropertyBase, 0); break;
    case PacketType::KELGP_G_TYPE_ATTRIBUTESRESET:
        c.host->Refresh(MapView::kPropertyPages, 0);
        c.host->RefreshBagTooltips();
        break;
    case PacketType::KELGP_G_TYPE_PETVITALS:
        c.host->RefreshPetViews();
        c.host->Refresh(MapView::kPropertyBase, 0);
        // The pet vitals are the one type here that returns 0 instead of 1.
        return 0;
    default: c.host->Refresh(MapView::kPropertyPages, 0); break;
    }
    return 1;
}

int LevelUp(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t flag, gain;
    uint32_t player;
    // Unlike most records here, the flag and the gain sit in the first two bytes; the player id
    // follows at 4.
    if (!(in.U8(&flag) && in.U8(&gain) && in.Seek(4) && in.U32(&player)))
        return DropShortRecord(c, "LevelUp", type, n), 0;
    if (!IsOwnPlayer(c, player)) {
        // A team member's row takes the gain; the effect plays when he is
        // in the scene.
        const int member = c.data->m_Team.FindMember(player);
        // A negative index means the player is not in the team. The effect below is requested for
        // him all the same.
        if (member >= 0)
            c.host->RefreshTeamRow(member, gain);
        c.host->PlayMagic(player, 49);
        return 0;
    }
    // Does the chat lines, the alert and the effect; only the redraws particular to this record
    // remain below.
    OnOwnLevelUp(c);
    c.host->Refresh(MapView::kPropertyBase, 0);
    if (flag == 1)
        c.host->Refresh(MapView::kAccountBar, 0);
    return 0;
}

// 0x404C: bag entries, then equipment entries; the empty mark frees a slot.
int SlotLists(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t bagCount, equipCount;
    if (!(in.Seek(4) && in.U8(&bagCount) && in.U8(&equipCount) && in.Seek(8)))
        return DropShortRecord(c, "SlotLists", type, n);
    // The equipment entries start where the bag entries stop: with 2 bag entries they begin at 8 +
    // 2 * 12 = 32. If the bag list is cut there is nothing left to read, so whole also guards the
    // second loop.
    const bool whole = FillBagEntries(c, type, in, bagCount, true);
    // Told even after a cut list, because the entries before the cut have been applied.
    Bag(c).NotifyItemChanged();
    bool mount = false;
    for (int k = 0; whole && k < equipCount; ++k) {
        uint32_t id, durability;
        uint16_t slot, amount;
        if (!ReadItemEntry(c, type, in, &id, &durability, &slot, &amount))
            break;
        if (slot >= CPlayerEquip::kSlotCount)
            continue;
        FillSlot(c, true, true, id, durability, slot, amount);
        // Remembers whether any entry touched the mount slot, so the vehicle views are redrawn
        // once after the loop at most.
        mount = mount || slot == CPlayerEquip::kMountSlot;
    }
    c.host->RefreshEquipGrid(0);
    if (mount)
        c.host->Refresh(MapView::kVehicleViews, 0);
    return 1;
}

// 0x404A: the vehicle bar reloaded while a vehicle is set.
int VehicleBar(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    // The bar parses the record itself, so only the header's length is checked here.
    if (n < VehicleItemBar::kHeaderSize)
        return DropShortRecord(c, "VehicleBar", type, n);
    VehicleItemBar& bar = c.data->m_VehicleBar;
    // -1 means no vehicle is set; the list would have nothing to belong to and is ignored.
    if (bar.GetVehicle() == -1)
        return 1;
    bar.LoadFromPacket(r, n);
    c.host->RefreshVehicleList();
    return 1;
}

// 0x404D: the vehicle entries (after the bag entries) while the bar is
// loaded, then the bag entries {bag count at 0, vehicle count at 1,
// entries from 4}.
int VehicleItems(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t bagCount;
    // Leaves the reader at the first bag entry. It is not used by the bar, which gets the whole
    // record and does its own reading.
    if (!(in.U8(&bagCount) && in.Seek(VehicleItemBar::kHeaderSize)))
        return DropShortRecord(c, "VehicleItems", type, n);
    VehicleItemBar& bar = c.data->m_VehicleBar;
    if (bar.IsLoaded()) {
        bar.UpdateFromPacket(r, n);
        c.host->RefreshVehicleList();
    }
    // Runs whether or not the bar is loaded, since the bag entries are valid without it.
    FillBagEntries(c, type, in, bagCount);
    Bag(c).NotifyItemChanged();
    return 1;
}

// 0x404B: one vehicle bar entry's detail.
int VehicleDetail(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t index, count;
    if (!(in.Seek(4) && in.U8(&index) && in.U8(&count) && in.Seek(8)))
        return DropShortRecord(c, "VehicleDetail", type, n);
    SItemPropList props;
    // Parsed into a local list before the bar is looked at, so a short record changes nothing.
    if (!ReadItemPropWires(in, count, &props))
        return DropShortRecord(c, "VehicleDetail", type, n);
    VehicleItemBar& bar = c.data->m_VehicleBar;
    // The index comes from the record and must be checked against the bar's present size before it
    // is used below.
    if (!bar.IsLoaded() || index >= bar.Bar().size())
        return 1;
    ItemEntry& entry = bar.Bar()[index];
    entry.m_Props = std::move(props);
    entry.m_bDetailCached = 1;
    c.host->Refresh(MapView::kVehicleTip, index);
    return 1;
}

// 0x47AA mounted, 0x47AB left.
int VehicleMount(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player;
    // The player id is at offset 0 here, not at 4 as in most of the other records.
    if (!in.U32(&player))
        return DropShortRecord(c, "VehicleMount", type, n);
    VehicleItemBar& bar = c.data->m_VehicleBar;
    if (!IsOwnPlayer(c, player) || bar.GetVehicle() == -1)
        return 1;
    const int mounted = type == PacketType::KELGP_G_TYPE_VEHICLEMOUNTED;
    // SetRiding is called only when the state really changes; a repeated record just redraws the
    // view.
    if (bar.IsRiding() != mounted)
        bar.SetRiding(mounted);
    c.host->Refresh(MapView::kVehicleMount, 0);
    return 1;
}

// 0x40E7: the fly note's values and its button's cool-down; 0x42D9 ends
// the cool-down.
int FlyNote(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    FlyNoteData& note = c.data->m_FlyNote;
    // Handled before the reader is set up: this type uses only the host's clock, and none of the
    // record's bytes.
    if (type == PacketType::KELGP_G_TYPE_SERVERTIME) {
        note.EndCoolDown(c.host->Now());
        c.host->Refresh(MapView::kFlyNote, 0);
        return 1;
    }
    PacketReader in(r, n);
    // The reads below fill entries 0 to 2 by hand, so kValues must be at least 3, and a larger
    // value would need more reads before SetValues.
    uint32_t values[FlyNoteData::kValues], coolDown;
    if (!(in.Seek(4) && in.U32(&values[0]) && in.U32(&values[1]) && in.U32(&values[2]) && in.U32(&coolDown)))
        return DropShortRecord(c, "FlyNote", type, n);
    note.SetValues(values);
    // Zero starts no cool-down and leaves one already running as it is.
    if (coolDown != 0)
        note.StartCoolDown(coolDown, c.host->Now());
    // The manager hides the fly-note window (with its sound when shown).
    c.host->Refresh(MapView::kFlyNote, 1);
    return 1;
}

// 0x40EF: which player the equipment dialog's model shows; the scene's
// table still reads the record.
int EquipModel(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player, mode;
    if (!(in.Seek(4) && in.U32(&player) && in.U32(&mode)))
        return DropShortRecord(c, "EquipModel", type, n), 0;
    if (!IsOwnPlayer(c, player))
        return 0;
    // The record's numbers differ from the view's: 1 and 2 both become view mode 2, and 3 becomes
    // 1. Any other mode keeps the current view.
    if (mode == 1 || mode == 2)
        c.equipViewMode = 2;
    else if (mode == 3)
        c.equipViewMode = 1;
    else
        return 0;
    c.host->ShowEquipModel(c.equipViewMode);
    return 0;
}

// A handler listed for several types tells them apart by its type argument. A new type given to
// Attributes falls into its default case, and one given to InitialData is parsed as a full init
// record.
constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_PLAYERINIT, InitialData},
    {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, InitialData},
    {PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES, InitialData},
    {PacketType::KELGP_G_TYPE_BAGCAPACITY, BagCapacity},
    {PacketType::KELGP_G_TYPE_EQUIPMENT, Equipment},
    {PacketType::KELGP_G_TYPE_ITEMMOVE, ItemMove},
    {PacketType::KELGP_G_TYPE_ITEMCOUNTCHANGE, CountMove},
    {PacketType::KELGP_G_TYPE_EQUIPCHANGE, EquipChange},
    {PacketType::KELGP_G_TYPE_ITEMCOUNTLOWERED, CountLowered},
    {PacketType::KELGP_G_TYPE_ITEMDELETE, ItemDelete},
    {PacketType::KELGP_G_TYPE_ITEMUSERESULT, ItemUse},
    {PacketType::KELGP_G_TYPE_MONEY, Money},
    {PacketType::KELGP_G_TYPE_PROFESSION, Profession},
    {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, SlotDetail},
    {PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL, SlotDetail},
    {PacketType::KELGP_G_TYPE_PLAYERSP, Attributes},
    {PacketType::KELGP_G_TYPE_ATTRIBUTESRESET, Attributes},
    {PacketType::KELGP_G_TYPE_WEAPONSKILLS, Attributes},
    {PacketType::KELGP_G_TYPE_PLAYEREXP, Attributes},
    {PacketType::KELGP_G_TYPE_PETVITALS, Attributes},
    {PacketType::KELGP_G_TYPE_FREEPOINTS, Attributes},
    {PacketType::KELGP_G_TYPE_POINTSSPENT, Attributes},
    {PacketType::KELGP_G_TYPE_LEVELUP, LevelUp},
    {PacketType::KELGP_G_TYPE_VEHICLEBAR, VehicleBar},
    {PacketType::KELGP_G_TYPE_VEHICLEDETAIL, VehicleDetail},
    {PacketType::KELGP_G_TYPE_SLOTLISTS, SlotLists},
    {PacketType::KELGP_G_TYPE_VEHICLEITEMS, VehicleItems},
    {PacketType::KELGP_G_TYPE_VEHICLEMOUNTED, VehicleMount},
    {PacketType::KELGP_G_TYPE_VEHICLELEFT, VehicleMount},
    {PacketType::KELGP_G_TYPE_FLYNOTE, FlyNote},
    {PacketType::KELGP_G_TYPE_SERVERTIME, FlyNote},
    {PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, EquipModel},
};

}  // namespace

const MapUIHandlerTable& OwnPlayerHandlers() {
    // Built once on the first call. It points at kRows, which lives as long as the program, so
    // callers may keep the reference; the row count follows the array by itself.
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

// Announces the level that c.player already holds; nothing here raises it, so the new level must
// be stored before this is called. Without a player the level shown is 0 and the effect is left
// out.
void OnOwnLevelUp(MapUIContext& c) {
    c.host->RefreshBagTooltips();
    const int level = c.player ? c.player->m_Info.m_wLevel : 0;
    c.host->PostChat(7, FormatGbk(260, c.host->Text("STR_LEVEL_UP"), level).c_str());
    c.host->PostChat(9, c.host->Text("STR_LEVEL_UP_TIP"));
    c.host->SetPropertyAlert(1);
    c.host->RefreshOwnTeamRow(level);
    if (c.player)
        c.host->PlayMagic(c.player->m_Info.m_nId, 49);
}

// Sends a query for each part whose flag is not set. The flags are set when the answers arrive,
// not here, so a second call before then sends the same queries again.
void RequestBagAndEquipment(MapUIContext& c) {
    if (!StateFlag(c, CPlayerDataState::kBagLoaded)) {
        c.host->Log(1, "正在查询道具栏信息....");
        SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYBAG);
    }
    if (!StateFlag(c, CPlayerDataState::kEquipLoaded)) {
        c.host->Log(1, "正在查询装备栏信息....");
        SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYEQUIPMENT);
    }
}

void RequestMissingPlayerData(MapUIContext& c) {
    RequestBagAndEquipment(c);
    // Pairs each loaded flag with the query that fetches its data. The queries go out in this
    // order, after those for bag and equipment; another kind of data needs only a new row.
    const struct {
        int flag;
        uint16_t type;
    } rest[] = {{CPlayerDataState::kSkillLevelsLoaded, PacketType::KELGP_C_TYPE_QUERYSKILLLEVELS},
                {CPlayerDataState::kMagicLevelsLoaded, PacketType::KELGP_C_TYPE_QUERYMAGICLEVELS},
                {CPlayerDataState::kTasksLoaded, PacketType::KELGP_C_TYPE_QUERYTASKLIST},
                {CPlayerDataState::kRecipesLoaded, PacketType::KELGP_C_TYPE_QUERYRECIPES},
                {CPlayerDataState::kShortcutsLoaded, PacketType::KELGP_C_TYPE_QUERYSHORTCUTLAYOUT}};
    for (const auto& r : rest)
        if (!StateFlag(c, r.flag))
            SendZeroRecord(c, r.type);
}
