// A battle's end applied to the own character, its pets, the bag, the
// equipment and the status effects.
#include <algorithm>
#include <cstdint>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/FightRecords.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/SceneHooks.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/text/GameString.h"

namespace {

// The equipment positions whose items carry a counter, and the property id under which each
// counter is stored.
enum { kCounterPositionA = 4, kCounterPositionB = 5, kPropCounterA = 60116, kPropCounterB = 60117 };

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Experience inside a level: what passes the level's value is the next
// level's start (the level itself changes with the level-up record); at
// the cap nothing is kept.
int32_t ExpWithinLevel(int64_t exp, int level, int (*levelExp)(int), int cap) {
    // At level 1, worth 10, a sum of 12 leaves 2. Only one level's value is taken off, so a sum of
    // 25 leaves 15. A negative sum becomes 0, and the level does not drop.
    if (exp < 0)
        exp = 0;
    if (level >= 1 && level <= cap && exp >= levelExp(level))
        exp -= levelExp(level);
    if (level == cap)
        exp = 0;
    return Clamp32(exp);
}

// Only stores the three values; RefreshEffects is kept apart so that a caller can use up items in
// between and refresh once.
void SetEffects(const SFightEndCommon& end) {
    if (!g_pPlayerBuffs)
        return;
    g_pPlayerBuffs->SetEffect1016(end.m_nEffects1016to1018[0]);
    g_pPlayerBuffs->SetEffect1017(end.m_nEffects1016to1018[1]);
    g_pPlayerBuffs->SetEffect1018(end.m_nEffects1016to1018[2]);
}

void RefreshEffects() {
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->Refresh();
}

// True when an item wore out. A change of 0 leaves every item as it is,
// even one already at durability 0.
bool ApplyDurability(CPlayerEquip& equip, const int32_t (&changes)[kFightEquipPositions]) {
    bool destroyed = false;
    for (int position = 0; position < kFightEquipPositions; ++position) {
        SBagSlot* slot = equip.GetSlotRecord(position);
        const int64_t change = changes[position];
        if (!slot || !slot->IsUsed() || change == 0)
            continue;
        // Durability is the low 16 bits of the instance value. With durability 10, a change of -3
        // leaves 7, while -10 uses the item up and clears the slot.
        const int64_t durability = uint16_t(slot->m_nInstance);
        if (std::llabs(change) < durability) {
            // Added in unsigned arithmetic, which is free of signed overflow. A loss smaller than
            // the low half borrows nothing from the upper 16 bits, so they stay as they were.
            slot->m_nInstance = int32_t(uint32_t(slot->m_nInstance) + uint32_t(int32_t(change)));
        } else {
            slot->Clear();
            destroyed = true;
        }
    }
    return destroyed;
}

void ApplyPetEntries(PetList& pets, const std::vector<SFightPetEntry>& entries) {
    for (const SFightPetEntry& entry : entries) {
        CPetRecord* pet = pets.GetAt(entry.m_btIndex);
        // An entry for a pet that is not in the list is skipped, and the rest still apply.
        if (!pet)
            continue;
        pet->m_nHP = int32_t(entry.m_nHP);
        pet->m_nMP = int32_t(entry.m_nMP);
        pet->m_wValue62 = entry.m_wValue62;
    }
}

// The pet that fought is never left without life.
void ReviveFightPet(PetList& pets, int index) {
    CPetRecord* pet = pets.GetAt(index);
    if (pet && pet->m_nHP <= 0)
        pet->m_nHP = 1;
}

void RebuildAppearance() {
    if (g_pMapViews)
        g_pMapViews->EquipmentToAppearance();
}

void GrowCounter(CGameDataSet& set, int position, int property, int32_t change) {
    SBagSlot* slot = set.m_Equip.GetSlotRecord(position);
    // The counter lives in the cached properties, so without the detail there is nothing to grow.
    if (change == 0 || !slot || !slot->IsUsed() || !slot->m_bDetailCached)
        return;
    for (SItemProp& prop : slot->m_Props)
        if (prop.id == property)
            prop.value = Clamp32(int64_t(prop.value) + change);
    // The kept tooltip was built from the old value, so it is built again before the views are
    // refreshed.
    set.m_Tooltip.Reset();
    set.m_Tooltip.Build(slot->m_nItemId, slot->m_nInstance, slot->m_Props);
    slot->m_strTooltip = set.m_Tooltip.GetText();
    if (g_pMapViews)
        g_pMapViews->RefreshVehicleAndEndurance(position);
}

void GrowWeaponSkill(SPlayerInfo& info, int kind, int32_t change) {
    using S = SPlayerInfo;
    static const int slots[7] = {S::kWeaponLong,   S::kWeaponShort,   S::kWeaponSoft,    S::kWeaponDoubleProgress,
                                 S::kWeaponUnarmed, S::kWeaponHidden, S::kWeaponDistance};
    // Kinds 1 to 7 map to the table above, 1 being kWeaponLong and 7 kWeaponDistance; any other
    // kind, such as 0, changes nothing.
    if (kind >= 1 && kind <= 7)
        info.m_nWeaponProgress[slots[kind - 1]] = Clamp32(int64_t(info.m_nWeaponProgress[slots[kind - 1]]) + change);
}

// Runs after ApplyPetEntries, so the life tested here is the one the record has just set.
void ApplyFightPet(PetList& pets, const SFightResultFull& result) {
    CPetRecord* pet = pets.GetAt(result.m_btFightPet);
    if (!pet)
        return;
    pet->m_nExp = ExpWithinLevel(int64_t(pet->m_nExp) + result.m_nPetExp, pet->m_nLevel, PetLevelExp,
                                 CPetRecord::kLevelCap);
    if (pet->m_nLevel == CPetRecord::kLevelCap)
        pet->m_nValue40 = 0;
    if (pet->m_nHP < 1)
        pet->m_nHP = 1;
    // A negative sum is logged and stored as 0. Once the learn level reaches kLearningStops, the
    // experience is held at 0 whatever was gained.
    const int64_t learning = int64_t(pet->m_nLearnExp) + result.m_nPetLearnExp;
    if (learning < 0)
        ekReport(kLevelError, "宠物学习经验小于0");
    pet->m_nLearnExp = learning < 0 ? 0 : Clamp32(learning);
    if (pet->m_nLearnLevel >= CPetRecord::kLearningStops)
        pet->m_nLearnExp = 0;
}

// The record names the slot. A used slot only grows by the count; the entry's item id and instance
// count just for a free one, where SetSlot refuses an item the tables lack.
void AddToBag(CPlayerBag& bag, const SFightItemEntry& entry) {
    if (bag.IsSlotUsed(entry.m_btSlot))
        bag.AddSlotCount(entry.m_btSlot, entry.m_btCount);
    else
        bag.SetSlot(entry.m_btSlot, int(entry.m_nItemId), entry.m_btCount, int(entry.m_nInstance));
}

bool CanApply(CPlayerData* data, CGameDataSet* set) { return data && set; }

}  // namespace

int PlayerLevelExp(int level) {
    static const int values[] = {
        10,       50,       120,      250,      450,      700,      900,      1300,     1800,     2400,
        2974,     3675,     4529,     5570,     6716,     8083,     9711,     11649,    13953,    16543,
        19589,    23170,    27376,    32315,    38109,    44903,    52867,    62196,    73119,    85138,
        99070,    115214,   133915,   155571,   179012,   205889,   236698,   272002,   312448,   358773,
        411820,   472549,   542058,   621601,   712606,   816708,   935768,   1071912,  1227567,  1405499,
        1608866,  1841271,  2106820,  2410202,  2756761,  3152593,  3604649,  4120858,  4710258,  5407625,
        6235438,  7221373,  8399599,  9812440,  11512476, 13565236, 16052638, 19077414, 22768800};
    // Level 1 reads the first value, 10, and level 69 the last, 22768800. Level 70 is past the
    // table and gives 0. The test for 1 comes first, because a negative level would turn into a
    // huge size_t.
    return level >= 1 && size_t(level) <= sizeof values / sizeof values[0] ? values[level - 1] : 0;
}

// The record is read in full into a local before anything changes, so one that is too short leaves
// player, pets and bag untouched. Experience and SP are added as changes, while HP and MP replace
// the old values.
void CPlayerData::ApplyFightResult(CPlayerData* data, CGameDataSet* set, const unsigned char* record, size_t length) {
    SFightResultFull result;
    if (!CanApply(data, set) || !ReadFightResultFull(record, length, &result))
        return;
    SPlayerInfo& info = data->m_Info;
    info.m_nExp = ExpWithinLevel(int64_t(info.m_nExp) + result.m_nExp, info.m_wLevel, PlayerLevelExp, kLevelCap);
    info.m_nSP = Clamp32(int64_t(info.m_nSP) + result.m_nSP);
    info.m_nHP = result.m_nHP;
    info.m_nMP = result.m_nMP;
    SetEffects(result);
    // Items are used up after the new effect values are set and before the refresh, so the refresh
    // sees both.
    if (result.m_btRevived == 1 && g_pPlayerBuffs) {
        g_pPlayerBuffs->UseReviveItem();
        g_pPlayerBuffs->UseNoExpLossItem();
    }
    RefreshEffects();
    GrowWeaponSkill(info, result.m_btWeaponKind, result.m_nWeaponProgress);
    // Counters grow before durability is applied, since an item that wears out is cleared together
    // with its properties.
    GrowCounter(*set, kCounterPositionA, kPropCounterA, result.m_nCounter60116);
    GrowCounter(*set, kCounterPositionB, kPropCounterB, result.m_nCounter60117);
    ApplyPetEntries(set->m_Pets, result.m_Pets);
    ApplyFightPet(set->m_Pets, result);
    // The appearance is rebuilt only when an item wore out; a mere loss of durability does not
    // call for it.
    if (ApplyDurability(set->m_Equip, result.m_nDurability))
        RebuildAppearance();
    for (const SFightItemEntry& entry : result.m_Items)
        if (entry.m_btSlot < set->m_Bag.GetCapacity() && entry.m_btCount > 0)
            AddToBag(set->m_Bag, entry);
}

namespace {

// Shared by the two short records, which differ only in how they are read. They carry no
// experience or items to apply, so the bag stays as it is.
void ApplyShort(CPlayerData* data, CGameDataSet* set, const SFightEndCommon& end) {
    data->m_Info.m_nHP = end.m_nHP;
    data->m_Info.m_nMP = end.m_nMP;
    SetEffects(end);
    RefreshEffects();
    ApplyPetEntries(set->m_Pets, end.m_Pets);
    // Has to follow the pet entries, which may have just set this pet's HP to 0.
    ReviveFightPet(set->m_Pets, end.m_btFightPet);
    if (ApplyDurability(set->m_Equip, end.m_nDurability))
        RebuildAppearance();
}

}  // namespace

void CPlayerData::ApplyFightResult2(CPlayerData* data, const unsigned char* record, size_t length, CGameDataSet* set) {
    SFightEndCommon end;
    if (CanApply(data, set) && ReadFightResultShortA(record, length, &end))
        ApplyShort(data, set, end);
}

void CPlayerData::ApplyFightResult3(CPlayerData* data, const unsigned char* record, size_t length, CGameDataSet* set) {
    SFightEndCommon end;
    if (CanApply(data, set) && ReadFightResultShortB(record, length, &end))
        ApplyShort(data, set, end);
}

void CPlayerData::ApplyFightResult4(CPlayerData* data, CGameDataSet* set, const unsigned char* record, size_t length) {
    SFightResultLoss loss;
    if (!CanApply(data, set) || !ReadFightResultLoss(record, length, &loss))
        return;
    SPlayerInfo& info = data->m_Info;
    // The loss is subtracted in 64 bits and stops at 0: 30 held and 50 lost leave 0 at the same
    // level.
    info.m_nExp = ExpWithinLevel(int64_t(info.m_nExp) - loss.m_nExpLost, info.m_wLevel, PlayerLevelExp, kLevelCap);
    info.m_nHP = loss.m_nHP;
    info.m_nMP = loss.m_nMP;
    SetEffects(loss);
    // Both 1 and 3 use up the revive item here, whereas the full record does so for 1 alone and
    // then uses the no-loss item too.
    if ((loss.m_btRevived == 1 || loss.m_btRevived == 3) && g_pPlayerBuffs)
        g_pPlayerBuffs->UseReviveItem();
    RefreshEffects();
    ApplyPetEntries(set->m_Pets, loss.m_Pets);
    ReviveFightPet(set->m_Pets, loss.m_btFightPet);
    // Gains come before the emptied slots are cleared, so a bag slot named in both lists ends up
    // free.
    for (const SFightItemEntry& entry : loss.m_Items)
        AddItemFromOpponent(entry, set);
    bool emptied = false;
    for (uint8_t position : loss.m_EmptiedPositions) {
        // The position comes from the record and is checked against kFightEquipPositions before
        // the lookup.
        SBagSlot* slot = position < kFightEquipPositions ? set->m_Equip.GetSlotRecord(position) : nullptr;
        if (slot && slot->IsUsed()) {
            slot->Clear();
            emptied = true;
        }
    }
    for (uint8_t index : loss.m_EmptiedSlots) {
        // GetSlotRecord gives null from 40 on, so such an index is skipped; the capacity plays no
        // part here.
        SBagSlot* slot = set->m_Bag.GetSlotRecord(index);
        if (slot && slot->IsUsed())
            slot->Clear();
    }
    // ApplyDurability stands first because || would skip it once emptied is true, and the
    // remaining items would lose their change. Positions emptied above are no longer used, so it
    // passes over them.
    if (ApplyDurability(set->m_Equip, loss.m_nDurability) || emptied)
        RebuildAppearance();
}

void CPlayerData::AddItemFromOpponent(const SFightItemEntry& entry, CGameDataSet* set) {
    // Checked before the chat line, so an entry that cannot go into the bag is not announced
    // either.
    if (!set || entry.m_btSlot >= set->m_Bag.GetCapacity() || entry.m_btCount == 0)
        return;
    const CIDParseTool* tables = set->GetTables();
    // An item missing from the tables gets no chat line but is still passed on to AddToBag.
    if (const SItemInfo* item = tables ? tables->GetItemInfo(int(entry.m_nItemId)) : nullptr) {
        char line[260];
        ekFormatTo(line, sizeof line, GAME_TEXT("STR_GET_ITEM_FROM_OPPONENT"), item->name);
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(line, IChatChannels::kSystemChannel);
    }
    AddToBag(set->m_Bag, entry);
}
