/*
 * Applies the server's pet and pet bank records to the player's data and redraws the views that
 * show them. The table at the end picks a handler by packet type; a handler that needs fields
 * reads them through a PacketReader, then edits m_Pets or m_PetBank. Bank pets arrive in two
 * stages: BankList makes records with id, level and name, and the other fields come later through
 * BankPetUpdate or with a withdrawal or exchange result. Capacity, result and pet update packets
 * are ignored until the bank counts as received. Moves between list and bank go through
 * CopyPetRecord, so a pet keeps its id and skills.
 */
#include "client/mainscene/ui/handlers/PetPackets.h"

#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// Indexed directly by the learning level: level 0 costs 10 and level 77 costs 32100. From level 78
// on PetLearnCost computes the cost instead, starting at 36290.
constexpr uint32_t kFirstCosts[] = {
    10,    20,    30,    40,    50,    70,    90,    110,   130,   150,   170,   190,   210,   230,   250,   270,
    300,   330,   380,   430,   480,   530,   600,   670,   750,   840,   950,   1060,  1190,  1260,  1330,  1410,
    1500,  1600,  1700,  1800,  1910,  2020,  2150,  2370,  2610,  2870,  3150,  3290,  3430,  3570,  3690,  3810,
    3910,  4100,  4510,  4730,  4960,  5460,  5730,  6000,  6600,  6930,  7260,  7990,  8390,  8790,  9670,  10180,
    10690, 11860, 12550, 13230, 14820, 15740, 16670, 18840, 20110, 21380, 24370, 26140, 27910, 32100,
};
// PetLearnCost reads the table for every level below 78, so a shorter table would be read past its
// end.
static_assert(sizeof kFirstCosts / sizeof kFirstCosts[0] == 78, "levels 0 to 77");

// Both numbers also fix the packet layout: ReadBankPet reads 21 level words and then 5 slot words,
// so changing either one moves every field after them.
enum { kSkillSlots = 5, kMaxLevelPairs = 21 };

// Neither accessor tests c.data, so the data set must exist before a pet packet is handled.
PetList& Pets(MapUIContext& c) { return c.data->m_Pets; }
PetBankData& Bank(MapUIContext& c) { return c.data->m_PetBank; }

// Used when a bank result contradicts the local list or bank. The callers log through it and leave
// with 1, before either side has taken over the other's pet.
void Mismatch(MapUIContext& c, int operation) {
    c.host->Log(100, FormatGbk(260, "客户和服务器宠物银行信息不匹配, 操作类型%d", operation));
}

// A pet of the list by the byte at offset 4; null when there is none.
CPetRecord* PetAt4(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n, bool* shortRecord) {
    // The flag tells a record that is too short (already reported here) from one that names an
    // empty place in the list; both give null.
    PacketReader in(r, n);
    uint8_t index;
    *shortRecord = !(in.Seek(4) && in.U8(&index));
    if (*shortRecord) {
        DropShortRecord(c, "Mismatch", type, n);
        return nullptr;
    }
    return Pets(c).GetAt(index);
}

// The packed word lies at offset 4, the pet's index at 8 and the slot at 9. The word has the skill
// id in its upper 16 bits and the level in its lower 16, the same form CopyPetRecord builds.
int SkillSlot(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t packed;
    uint8_t index, slot;
    if (!(in.Seek(4) && in.U32(&packed) && in.U8(&index) && in.U8(&slot)))
        return DropShortRecord(c, "SkillSlot", type, n);
    CPetRecord* pet = Pets(c).GetAt(index);
    // An unknown pet or a slot of 5 and above is dropped without a log line; valid slots are 0 to
    // 4.
    if (!pet || slot >= kSkillSlots)
        return 1;
    pet->SetSkillSlot(slot, packed);
    c.host->RefreshPetViews();
    return 1;
}

// The record's bytes are not used here: the handler only makes the views read the pet data again.
int PetData(MapUIContext& c, uint16_t, const unsigned char*, size_t) {
    c.host->RefreshPetViews();
    return 1;
}

// Serves three packet types. The record names just the pet, so the new numbers are worked out here
// and each packet must be applied exactly once.
int LevelUp(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    bool isShort;
    CPetRecord* pet = PetAt4(c, type, r, n, &isShort);
    if (!pet)
        return 1;
    if (type == PacketType::KELGP_G_TYPE_PETLEVELUP) {
        ++pet->m_nLevel;
        c.host->RefreshPetViews();
        c.host->PostChat(7, c.host->Text("STR_PETLEVEL_UP"));
    } else if (type == PacketType::KELGP_G_TYPE_PETLEARNINGLEVELUP) {
        // The cost is taken at the old level, before the increment below. At level 10 it is 170:
        // 200 experience leaves 30, while 100 would give -70 and is set to 0. The 64-bit type is
        // needed because int minus the unsigned cost would wrap instead of going negative.
        const int64_t exp = int64_t(pet->m_nLearnExp) - PetLearnCost(pet->m_nLearnLevel);
        pet->m_nLearnExp = int32_t(exp < 0 ? 0 : exp);
        ++pet->m_nSkillPoints;
        ++pet->m_nLearnLevel;
        c.host->RefreshPetViews();
        c.host->PostChat(7, c.host->Text("STR_PETLEARN_LEVEL_UP"));
    } else {
        // The remaining type, PETSKILLPOINTS, undoes the spending: the learned levels go and the
        // points equal the learning level again, in line with the one point gained per learning
        // level above.
        pet->m_SkillLevels.clear();
        pet->m_nSkillPoints = pet->m_nLearnLevel;
        c.host->RefreshPetViews();
    }
    return 1;
}

// Here the skill number comes first, two bytes at offset 4, and the pet's index follows at 6.
int SkillLearned(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t skill;
    uint8_t index;
    if (!(in.Seek(4) && in.U16(&skill) && in.U8(&index)))
        return DropShortRecord(c, "SkillLearned", type, n);
    if (CPetRecord* pet = Pets(c).GetAt(index)) {
        pet->LearnSkillLevel(skill);
        c.host->RefreshPetViews();
    }
    return 1;
}

// Unlike the other handlers here this one finds the player id at offset 0 and returns 0 on every
// path; the comma in the short-record case discards DropShortRecord's own result.
int ShownPet(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player, index = 0;
    // A stall record needs only the player id. The index is not read for it and stays 0, which is
    // why the call below chooses -1 by type and not by the index.
    if (!(in.U32(&player) && (type == PacketType::KELGP_G_TYPE_STALLBEGUN || in.U32(&index))))
        return DropShortRecord(c, "ShownPet", type, n), 0;
    if (!IsOwnPlayer(c, player))
        return 0;
    Pets(c).SetShownPetIndex(type == PacketType::KELGP_G_TYPE_STALLBEGUN ? -1 : int(index));
    c.host->RefreshPetViews();
    return 0;
}

int FightPet(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t index;
    if (!(in.Seek(4) && in.U8(&index)))
        return DropShortRecord(c, "FightPet", type, n);
    Pets(c).SetFightPetIndex(index);
    // The view gets the index the list holds after the call, not the byte from the packet.
    c.host->Refresh(MapView::kFightPet, Pets(c).GetFightIndex());
    return 1;
}

int BankOpen(MapUIContext& c, uint16_t, const unsigned char*, size_t) {
    // Row -1 stands for no single place; the rows themselves are refreshed by number when BankList
    // arrives.
    c.host->Refresh(MapView::kPetBankRow, -1);
    return 1;
}

// Replaces the whole bank. Capacity is at offset 4, the entry count at 5, and entries start at 8.
int BankList(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t capacity, count;
    if (!(in.Seek(4) && in.U8(&capacity) && in.U8(&count) && in.Seek(8)))
        return DropShortRecord(c, "BankList", type, n);
    // Emptying and then setting the capacity must come before the loop, because CreateAt refuses
    // slots past the capacity.
    Bank(c).Clear();
    Bank(c).SetCapacity(capacity);
    // Entry k starts at 8 + 27k, so the third one is at 62. A record that ends early stops the
    // loop and keeps the entries already made; the last entry may lack its two padding bytes, as
    // they are never read.
    for (int k = 0; k < count; ++k) {
        uint32_t id;
        uint16_t level, slot;
        char name[17];
        // Entries take 27 bytes, the last two padding.
        if (!(in.Seek(8 + 27 * size_t(k)) && in.U32(&id) && in.U16(&level) && in.U16(&slot) && in.Bytes(name, 17)))
            break;
        // A slot past the capacity is not made.
        if (CPetRecord* pet = Bank(c).CreateAt(slot, int(id))) {
            pet->m_nLevel = int16_t(level);
            CopyGbk(pet->m_szName, sizeof pet->m_szName, name, 16);
        }
    }
    // All rows up to the maximum are redrawn, not just the filled ones, so that places emptied by
    // the new list lose their old pet.
    for (int row = 0; row < PetBankData::kMaxPlaces; ++row)
        c.host->Refresh(MapView::kPetBankRow, row);
    return 1;
}

// The packet's content is not read: each one means a single extra place. That only makes sense on
// top of a known capacity, hence the test for a received bank.
int BankCapacity(MapUIContext& c, uint16_t, const unsigned char*, size_t) {
    if (!Bank(c).IsReceived())
        return 1;
    const int places = Bank(c).GetPlaceCount();
    if (places >= PetBankData::kMaxPlaces) {
        c.host->Log(100, "在达到上限后还收到增加宠物银行容量包");
        return 1;
    }
    Bank(c).SetCapacity(places + 1);
    // The old count is the zero-based row of the new place: growing from 10 to 11 places redraws
    // row 10.
    c.host->Refresh(MapView::kPetBankRow, places);
    c.host->SystemNotice(c.host->Text("STR_NEW_PET_ITEM"));
    return 1;
}

// The bank pet's fields from a pet update whose pet id lies at "at" (4 in
// 0x4A33, 8 in the pet data of 0x4A31); the id itself is not taken.
bool ReadBankPet(const unsigned char* r, size_t n, size_t at, CPetRecord* pet) {
    // Every field is read into locals before the first one is stored, so a record that ends early
    // returns false and leaves the pet as it was. In all it needs 213 bytes counted from "at".
    PacketReader in(r, n);
    uint32_t v[9];
    if (!in.Seek(at))
        return false;
    for (uint32_t& word : v)
        if (!in.U32(&word))
            return false;
    uint32_t levels[kMaxLevelPairs];
    uint32_t slots[kSkillSlots];
    uint16_t points, loyalty, maxLoyalty, growth, learnLevel, level;
    uint16_t values[14];
    uint8_t slotsFrom, pairs, bytes[10];
    char name[17];
    // Nine words take 36 bytes; the four bytes after them are skipped. The level words then start
    // at +40, the slot words at +124, the six short fields at +144 and the name at +196.
    if (!in.Seek(at + 40))
        return false;
    for (uint32_t& word : levels)
        if (!in.U32(&word))
            return false;
    for (uint32_t& word : slots)
        if (!in.U32(&word))
            return false;
    if (!(in.U16(&points) && in.U16(&loyalty) && in.U16(&maxLoyalty) && in.U16(&growth) && in.U16(&learnLevel) &&
          in.U16(&level)))
        return false;
    for (uint16_t& value : values)
        if (!in.U16(&value))
            return false;
    if (!(in.U8(&slotsFrom) && in.U8(&pairs) && in.Bytes(bytes, 10) && in.Bytes(name, 17)))
        return false;
    // v[0] is the pet id and is passed over. The image id, m_nMP and the pet info pointer have no
    // field in this record and are not assigned here.
    pet->m_nValue8 = int32_t(v[1]);
    pet->m_nValue32 = int32_t(v[2]);
    pet->m_nHP = int32_t(v[3]);
    pet->m_nValue40 = int32_t(v[4]);
    pet->m_nExp = int32_t(v[5]);
    pet->m_nMaxHP = int32_t(v[6]);
    pet->m_nLearnExp = int32_t(v[7]);
    pet->m_nMaxMP = int32_t(v[8]);
    // The pairs end where the skill slots begin.
    pet->SetSkillLevels(levels, pairs < kMaxLevelPairs ? pairs : int(kMaxLevelPairs));
    // A stated number above 5 is taken as 5, the number of slot words read. Clearing comes before
    // the loop, which then fills as many slots as the pet reports.
    pet->ClearSkillSlotsFrom(slotsFrom < kSkillSlots ? slotsFrom : int(kSkillSlots));
    for (int i = 0; i < pet->GetSkillSlotCount(); ++i)
        pet->SetSkillSlot(i, slots[i]);
    pet->m_nSkillPoints = int16_t(points);
    pet->m_wValue62 = loyalty;
    pet->m_wValue60 = maxLoyalty;
    pet->m_dGrowth = growth;
    pet->m_nLearnLevel = int16_t(learnLevel);
    pet->m_nLevel = int16_t(level);
    std::memcpy(pet->m_wValues, values, sizeof values);
    std::memcpy(pet->m_btValues, bytes, sizeof bytes);
    CopyGbk(pet->m_szName, sizeof pet->m_szName, name, 16);
    return true;
}

// The pet data starts at offset 4 and the bank slot follows it at 220.
int BankPetUpdate(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    if (!Bank(c).IsReceived())
        return 1;
    PacketReader in(r, n);
    uint32_t id;
    uint8_t slot;
    if (!(in.Seek(4) && in.U32(&id) && in.Seek(220) && in.U8(&slot)))
        return DropShortRecord(c, "BankPetUpdate", type, n);
    if (!Bank(c).GetAt(slot)) {
        c.host->Log(100, "更新银行宠物属性包更新的宠物不存在");
        return 1;
    }
    CPetRecord* pet = Bank(c).GetAtAndFlag(slot);
    // The slot alone is not enough: if it holds a different pet than the record describes, nothing
    // of the record is stored.
    if (uint32_t(pet->m_nPetId) != id) {
        c.host->Log(100, FormatGbk(260, "更新银行宠物属性包跟客户端不匹配, 客户端ID %d, 包ID %d, 槽号 %d", pet->m_nPetId,
                                   int32_t(id), slot));
        return 1;
    }
    // The result needs no test: reading the slot at 220 proved at least 221 bytes, and the pet
    // data from offset 4 ends after 217.
    ReadBankPet(r, n, 4, pet);
    c.host->Refresh(MapView::kPetBankRow, slot);
    return 1;
}

// The bank record of a slot for a withdrawal or an exchange: the received
// one, else filled from the result's pet data; null without either.
CPetRecord* BankRecordFor(MapUIContext& c, int slot, bool present, const unsigned char* r, size_t n) {
    if (CPetRecord* flagged = Bank(c).GetFlagged(slot))
        return flagged;
    if (!present)
        return nullptr;
    // The result's pet data starts at 8, behind the four leading bytes and the operation, index,
    // slot and present bytes.
    CPetRecord* pet = Bank(c).GetAtAndFlag(slot);
    return pet && ReadBankPet(r, n, 8, pet) ? pet : nullptr;
}

// Exchanges the contents, ids included, while both records stay where they are, so the list and
// the bank need no reordering. The third record is needed because the first copy into a overwrites
// it.
void SwapPets(MapUIContext& c, CPetRecord* a, CPetRecord* b) {
    CPetRecord keep;
    keep.Init(a->m_nPetId, c.data->GetTables(), &c.data->m_Tooltip);
    CopyPetRecord(*a, &keep);
    CopyPetRecord(*b, a);
    CopyPetRecord(keep, b);
}

// Carries out a finished bank operation: 1 puts a pet into the bank, 2 takes one out, 3 exchanges
// two. Each checks that both sides look as the server assumes before any pet is moved.
int BankResult(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t operation, index, slot, present;
    if (!(in.Seek(4) && in.U8(&operation) && in.U8(&index) && in.U8(&slot) && in.U8(&present)))
        return DropShortRecord(c, "BankResult", type, n);
    if (!Bank(c).IsReceived())
        return 1;
    // The player's own places are 0 to 2; the bank's end at its current capacity.
    if (index >= 3 || slot >= Bank(c).GetPlaceCount()) {
        c.host->Log(100, FormatGbk(260, "宠物银行操作结果包中宠物索引越界, 玩家%d,银行%d", index, slot));
        return 1;
    }
    PetList& pets = Pets(c);
    CPetRecord* pet = pets.GetAt(index);
    if (operation == 1) {
        // A deposit needs a pet at the index and an empty bank place.
        if (!pet || Bank(c).GetAt(slot))
            return Mismatch(c, operation), 1;
        CPetRecord* banked = Bank(c).CreateAt(slot, pet->m_nPetId);
        if (!banked)
            return Mismatch(c, operation), 1;
        // The companion is removed while the index still refers to this pet; after RemoveAt it
        // would not.
        if (pets.GetShownIndex() == index && c.scene)
            c.scene->RemoveCompanion(index);
        CopyPetRecord(*pet, banked);
        // Called for its flag, not its result: the copied record is complete, so BankRecordFor can
        // later hand it out without pet data in the packet.
        Bank(c).GetAtAndFlag(slot);
        pets.RemoveAt(index);
    } else if (operation == 2) {
        // A withdrawn pet goes to the end of the list, so the index has to equal the present
        // count: with two pets it must be 2. A full list of three fails earlier, as index 3 is out
        // of range.
        if (!Bank(c).GetAt(slot) || index != pets.GetCount())
            return Mismatch(c, operation), 1;
        CPetRecord* banked = BankRecordFor(c, slot, present != 0, r, n);
        CPetRecord* added = banked ? pets.AddPet(banked->m_nPetId) : nullptr;
        if (!added)
            return Mismatch(c, operation), 1;
        // The copy must come before RemoveAt, which gives up the bank's record.
        CopyPetRecord(*banked, added);
        Bank(c).RemoveAt(slot);
    } else if (operation == 3) {
        CPetRecord* banked = pet && Bank(c).GetAt(slot) ? BankRecordFor(c, slot, present != 0, r, n) : nullptr;
        if (!banked)
            return Mismatch(c, operation), 1;
        SwapPets(c, pet, banked);
        // The index now holds another pet, so a fight or shown mark on it must not carry over to
        // the newcomer.
        if (pets.GetFightIndex() == index)
            pets.SetFightPetIndex(-1);
        if (pets.GetShownIndex() == index) {
            pets.SetShownPetIndex(-1);
            if (c.scene)
                c.scene->RemoveCompanion(index);
        }
    } else {
        c.host->Log(100, "银行操作结果数据包中的操作类型未知");
        return 1;
    }
    c.host->RefreshPetViews();
    if (slot < PetBankData::kMaxPlaces)
        c.host->Refresh(MapView::kPetBankRow, slot);
    return 1;
}

// Handlers listed more than once tell their types apart themselves. LevelUp treats any type it
// does not test for as PETSKILLPOINTS, so a further row for it needs its own branch, or it would
// clear the pet's skills.
constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_NEWPET, PetData},
    {PacketType::KELGP_G_TYPE_PETUPDATE, PetData},
    {PacketType::KELGP_G_TYPE_PETREFRESH, PetData},
    {PacketType::KELGP_G_TYPE_PETSKILLSLOT, SkillSlot},
    {PacketType::KELGP_G_TYPE_PETLEVELUP, LevelUp},
    {PacketType::KELGP_G_TYPE_PETLEARNINGLEVELUP, LevelUp},
    {PacketType::KELGP_G_TYPE_PETSKILLPOINTS, LevelUp},
    {PacketType::KELGP_G_TYPE_PETSKILLLEARNED, SkillLearned},
    {PacketType::KELGP_G_TYPE_SHOWPET, ShownPet},
    {PacketType::KELGP_G_TYPE_STALLBEGUN, ShownPet},
    {PacketType::KELGP_G_TYPE_PETBANKOPEN, BankOpen},
    {PacketType::KELGP_G_TYPE_PETBANKLIST, BankList},
    {PacketType::KELGP_G_TYPE_PETBANKCAPACITY, BankCapacity},
    {PacketType::KELGP_G_TYPE_PETBANKRESULT, BankResult},
    {PacketType::KELGP_G_TYPE_PETBANKPETUPDATE, BankPetUpdate},
    {PacketType::KELGP_G_TYPE_FIGHTPET, FightPet},
};

}  // namespace

// The table is built on the first call and refers to kRows, which lives as long as the program.
const MapUIHandlerTable& PetHandlers() {
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

// Three straight lines follow the table: level 78 costs 36290, level 99 costs 124280, level 100
// costs 130000, level 120 costs 245000 and level 209 costs 807480.
uint32_t PetLearnCost(int level) {
    if (level < 0 || level > 209)
        return 0;
    if (level < 78)
        return kFirstCosts[level];
    if (level < 100)
        return 36290u + 4190u * uint32_t(level - 78);
    // Counted from 99, not 100, so this line continues from the last value of the one before.
    if (level < 120)
        return 124280u + 5720u * uint32_t(level - 99);
    return 245000u + 6320u * uint32_t(level - 120);
}

void CopyPetRecord(const CPetRecord& from, CPetRecord* to) {
    // Copying a record onto itself would call memcpy with overlapping ranges, which is undefined.
    if (&from == to)
        return;
    to->m_nPetId = from.m_nPetId;
    to->m_nImageId = from.m_nImageId;
    to->m_nValue8 = from.m_nValue8;
    to->m_nLearnLevel = from.m_nLearnLevel;
    to->m_nSkillPoints = from.m_nSkillPoints;
    to->m_nLearnExp = from.m_nLearnExp;
    to->m_dGrowth = from.m_dGrowth;
    to->m_nValue32 = from.m_nValue32;
    to->m_nExp = from.m_nExp;
    to->m_nValue40 = from.m_nValue40;
    to->m_nMaxHP = from.m_nMaxHP;
    to->m_nHP = from.m_nHP;
    to->m_nMaxMP = from.m_nMaxMP;
    to->m_nMP = from.m_nMP;
    to->m_wValue60 = from.m_wValue60;
    to->m_wValue62 = from.m_wValue62;
    to->m_nLevel = from.m_nLevel;
    std::memcpy(to->m_wValues, from.m_wValues, sizeof to->m_wValues);
    std::memcpy(to->m_btValues, from.m_btValues, sizeof to->m_btValues);
    std::memcpy(to->m_szName, from.m_szName, sizeof to->m_szName);
    to->m_pPetInfo = from.m_pPetInfo;
    to->m_SkillLevels = from.m_SkillLevels;
    // The target may have had more slots in use than the source, so the surplus is cleared before
    // the slots are filled.
    to->ClearSkillSlotsFrom(from.GetSkillSlotCount());
    // Each slot is packed back into the word SetSkillSlot takes: id 7 at level 3 becomes
    // 0x00070003. The mask keeps a negative level from spilling into the id.
    for (int i = 0; i < from.GetSkillSlotCount(); ++i)
        if (const SSkillEntry* e = from.GetSkillSlot(i))
            to->SetSkillSlot(i, uint32_t(e->m_nId) << 16 | (uint32_t(e->m_nLevel) & 0xFFFFu));
}
