// The server's records about the own character, applied to the player data
// and the pet list. Every read goes through the bounded reader: a record
// shorter than its fixed fields is dropped with a log line, and of the
// entries it counts only those it holds whole are taken.
#include <cstring>

#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PetModels.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/SceneHooks.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

using Flag = CPlayerDataState::Flag;

// What one record is decoded with: the reader's position moves through the record, the fields land
// in data, the change flags in state and the pets in pets. state and pets may be null, so a
// handler tests them before use. The objects are borrowed for a single OnPacket call and nothing
// here owns them.
struct Decoding {
    PacketReader& r;
    CPlayerData& data;
    CPlayerDataState* state;
    PetList* pets;

    SPlayerInfo& info() { return data.m_Info; }
    // Without a state object the values are still applied and only the flag is dropped.
    void Set(Flag flag) {
        if (state)
            state->m_bFlags[flag] = 1;
    }
    // The resources' own id has this low word and a high word of 0.
    bool IsOwnId(uint32_t id) const {
        // Without a state own is -1, whose high word is not 0, so nothing matches, not even an id
        // of 0xFFFFFFFF.
        const int64_t own = state ? state->GetOwnPlayerId() : -1;
        return uint32_t(own) == id && (uint64_t(own) >> 32) == 0;
    }
    uint8_t U8() {
        // Starting from 0 means a read that stores nothing gives 0 and not a random value; the
        // wider readers below do the same.
        uint8_t v = 0;
        r.U8(&v);
        return v;
    }
    uint16_t U16() {
        uint16_t v = 0;
        r.U16(&v);
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        r.U32(&v);
        return v;
    }
    int32_t I32() {
        int32_t v = 0;
        r.I32(&v);
        return v;
    }
    // A 16-byte name field into a 17-byte buffer, always ended.
    void Name(char (&out)[17]) {
        r.Bytes(out, 16);
        out[16] = 0;
    }
    // How many of count entries of a size the record holds from here on.
    int Whole(int count, size_t size) const {
        // The division rounds down, so an entry that is cut off does not count: with 40 bytes
        // left, entries of 12 bytes and a count of 5, the result is 3. The reader must already
        // stand on the first entry, or the bytes before it would be counted too.
        const size_t fit = r.Ok() ? r.Remaining() / size : 0;
        return count < 0 ? 0 : size_t(count) < fit ? count : int(fit);
    }
};

// The fixed fields of each record type, none of them past this size.
size_t FixedSize(uint16_t type) {
    // Sizes count from byte 0 and so include the four bytes OnPacket skips: 8 is that word and one
    // 32-bit field. For records with a list the size reaches only as far as the count, and Whole
    // bounds the entries. A new type needs a size here as well as a case in OnPacket, since 0
    // makes OnPacket return before its switch.
    switch (type) {
    case PacketType::KELGP_G_TYPE_PLAYERINIT:
    case PacketType::KELGP_G_TYPE_PLAYERINITAGAIN: return kPlayerInitFixedSize;
    case PacketType::KELGP_G_TYPE_PLAYERSTATE: return 32;
    case PacketType::KELGP_G_TYPE_PLAYERSP:
    case PacketType::KELGP_G_TYPE_PLAYEREXP:
    case PacketType::KELGP_G_TYPE_NEWRECIPE:
    case PacketType::KELGP_G_TYPE_LEVELUP: return 8;
    case PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES: return 104;
    case PacketType::KELGP_G_TYPE_WEAPONSKILLS: return 18;
    case PacketType::KELGP_G_TYPE_MAGICLEVELS:
    case PacketType::KELGP_G_TYPE_SKILLLEVELS:
    case PacketType::KELGP_G_TYPE_RECIPELIST: return 5;
    case PacketType::KELGP_G_TYPE_PETVITALS: return 13;
    case PacketType::KELGP_G_TYPE_PKVALUE:
    case PacketType::KELGP_G_TYPE_ATTRIBUTESRESET: return 6;
    case PacketType::KELGP_G_TYPE_PETEXP:
    case PacketType::KELGP_G_TYPE_PETLEARNEXP: return 9;
    case PacketType::KELGP_G_TYPE_NEWPET: return 103;
    case PacketType::KELGP_G_TYPE_PETUPDATE: return 56;
    case PacketType::KELGP_G_TYPE_PROFESSIONLEARNED: return 11;
    case PacketType::KELGP_G_TYPE_PRODUCEBRANCH:
    case PacketType::KELGP_G_TYPE_CRAFTLEVELUP: return 10;
    case PacketType::KELGP_G_TYPE_PROFESSIONEXP: return 9;
    case PacketType::KELGP_G_TYPE_FREEPOINTS: return 16;
    case PacketType::KELGP_G_TYPE_COSTARSTATE: return 1;
    case PacketType::KELGP_G_TYPE_POINTSSPENT: return 14;
    case PacketType::KELGP_G_TYPE_FIGHTPET:
    case PacketType::KELGP_G_TYPE_SHOWPET: return 5;
    default: return 0;
    }
}

// One 216-byte pet entry of the init record into a new pet, when the list
// has room for it.
void ReadInitPet(Decoding& d) {
    PacketReader& r = d.r;
    // Every way out of this function leaves the reader at start + kPlayerInitPetSize, so the next
    // entry is read from its proper place whether or not this one was stored.
    const size_t start = r.Offset();
    CPetRecord* pet = d.pets ? d.pets->AddPet(int(d.U32())) : nullptr;
    if (!pet) {
        r.Seek(start + kPlayerInitPetSize);
        return;
    }
    pet->m_nValue8 = int32_t(d.U32());
    pet->m_nValue32 = int32_t(d.U32());
    pet->m_nHP = int32_t(d.U32());
    pet->m_nMaxHP = int32_t(d.U32());
    pet->m_nMP = int32_t(d.U32());
    pet->m_nMaxMP = int32_t(d.U32());
    pet->m_nLearnExp = int32_t(d.U32());
    pet->m_nExp = int32_t(d.U32());
    // Nine 32-bit fields end at byte 36 of the entry, and the level words start at 40.
    r.Seek(start + 40);
    // Levels and slots wait in locals because the two counts that go with them, slotsInUse and
    // levelCount, come later in the entry.
    uint32_t levels[CPetRecord::kMaxLevelWords] = {};
    for (uint32_t& word : levels) word = d.U32();
    uint32_t slots[CPetRecord::kMaxSkillSlots] = {};
    for (uint32_t& word : slots) word = d.U32();
    pet->m_nSkillPoints = int16_t(d.U16());
    pet->m_wValue62 = d.U16();
    pet->m_wValue60 = d.U16();
    pet->m_dGrowth = d.U16();
    pet->m_nLearnLevel = int16_t(d.U16());
    pet->m_nLevel = int16_t(d.U16());
    for (uint16_t& v : pet->m_wValues) v = d.U16();
    const uint8_t slotsInUse = d.U8();
    const uint8_t levelCount = d.U8();
    r.Bytes(pet->m_btValues, sizeof pet->m_btValues);
    d.Name(pet->m_szName);
    r.Seek(start + kPlayerInitPetSize);

    pet->ClearSkillSlotsFrom(slotsInUse);
    for (int i = 0; i < CPetRecord::kMaxSkillSlots; ++i)
        pet->SetSkillSlot(i, slots[i]);
    pet->SetSkillLevels(levels, levelCount);
}

// Fills the player info from fixed offsets, then adds the pets that follow. The seeks are absolute
// positions in the record and jump over bytes this code does not use; between two seeks the order
// of the reads is the record's layout, so moving one line shifts the fields after it.
void InitPlayer(Decoding& d) {
    SPlayerInfo& info = d.info();
    PacketReader& r = d.r;
    r.Seek(4);
    info.m_nAppear1 = d.I32();
    for (int32_t& item : info.m_nAppear2to5) item = d.I32();
    info.m_nAppear6 = d.I32();
    r.Seek(116);
    info.m_nMaxHP = d.I32();
    info.m_nMaxMP = d.I32();
    info.m_nHP = d.I32();
    info.m_nMP = d.I32();
    r.Seek(144);
    info.m_nSpare = d.I32();
    info.m_nExp = d.I32();
    r.Seek(156);
    info.m_nGatherExp = d.I32();
    r.Seek(164);
    info.m_nProduceExp = d.I32();
    r.Seek(172);
    info.m_nSP = d.I32();
    r.Seek(208);
    info.m_wPK = d.U16();
    r.Seek(212);
    info.m_wFreePoints = d.U16();
    info.m_wLevel = d.U16();
    // Value and bonus alternate here, attribute by attribute, whereas Vitals gets the values as
    // one block and the bonuses as another.
    for (int i = 0; i < SPlayerInfo::kAttributes; ++i) {
        info.m_nAttr[i] = d.U16();
        info.m_nAttrBonus[i] = d.U16();
    }
    r.Seek(241);
    info.m_btProfession = d.U8();
    info.m_btGatherKind = d.U8();
    info.m_btGatherGrade = d.U8();
    info.m_btProduceKind = d.U8();
    info.m_btProduceBranch = d.U8();
    r.Seek(247);
    info.m_btProduceGrade = d.U8();
    info.m_btSex = d.U8();
    info.m_btPetCount = d.U8();
    // Kept aside until the pets are in the list, because it is an index into that list.
    const uint8_t fightPet = d.U8();
    r.Seek(254);
    // Only a byte of exactly 1 means protected; 2, for instance, is stored as 0.
    info.m_bProtected = d.U8() == 1 ? 1 : 0;
    r.Seek(268);
    d.Name(info.m_szName);

    r.Seek(kPlayerInitFixedSize);
    // m_btPetCount keeps the number the server announced, even when the record holds fewer whole
    // entries and the loop therefore runs fewer times.
    const int pets = d.Whole(info.m_btPetCount, kPlayerInitPetSize);
    for (int i = 0; i < pets; ++i)
        ReadInitPet(d);
    if (d.pets)
        d.pets->SetFightPetIndex(fightPet);
}

// Updates the look of a costar that is already known. An id without an entry is ignored, as
// entries are created only by Costars, and the own id is ignored too.
void CostarLook(Decoding& d) {
    const uint32_t id = d.U32();
    if (d.IsOwnId(id))
        return;
    SCostarInfo* costar = d.data.FindCostar(id);
    if (!costar)
        return;
    for (int32_t& item : costar->m_nAppear) item = d.I32();
}

void Vitals(Decoding& d) {
    SPlayerInfo& info = d.info();
    // Maps the record's order to indexes of m_nCombat and m_nCombatBonus: the first 16-bit value
    // goes to index 3, the second to index 1. Index 0 is missing because it arrives earlier as a
    // 32-bit pair, and index 9 is not touched by this record.
    static const int combatOrder[9] = {3, 1, 4, 2, 6, 5, 7, 10, 8};
    // Current values come before the maxima here, the reverse of the init record.
    info.m_nHP = d.I32();
    info.m_nMP = d.I32();
    info.m_nMaxHP = d.I32();
    info.m_nMaxMP = d.I32();
    info.m_nCombat[0] = d.I32();
    info.m_nCombatBonus[0] = d.I32();
    // These loops read one field for each array element, so the array lengths are part of the
    // record's layout. Resizing one of the arrays would shift every field read after it.
    for (int32_t& v : info.m_nAttr) v = d.U16();
    for (int i : combatOrder) info.m_nCombat[i] = d.U16();
    for (int32_t& v : info.m_nAttrBonus) v = d.U16();
    for (int i : combatOrder) info.m_nCombatBonus[i] = d.U16();
    for (int32_t& v : info.m_nResistA) v = d.U8();
    for (int32_t& v : info.m_nResistB) v = d.U8();
}

void WeaponSkills(Decoding& d) {
    SPlayerInfo& info = d.info();
    using S = SPlayerInfo;
    // (grade slot, progress slot) of unarmed, short, long, double, soft,
    // distance and hidden weapons, the order of the record's pairs.
    static const int slots[7][2] = {
        {S::kWeaponUnarmed, S::kWeaponUnarmed}, {S::kWeaponShort, S::kWeaponShort},
        {S::kWeaponLong, S::kWeaponLong},       {S::kWeaponDoubleGrade, S::kWeaponDoubleProgress},
        {S::kWeaponSoft, S::kWeaponSoft},       {S::kWeaponDistance, S::kWeaponDistance},
        {S::kWeaponHidden, S::kWeaponHidden}};
    // Each pair is a grade byte and a progress byte. Double weapons are the one kind whose two
    // bytes go to different indexes, which is why the table has two columns.
    for (const auto& slot : slots) {
        info.m_nWeaponGrade[slot[0]] = d.U8();
        info.m_nWeaponProgress[slot[1]] = d.U8();
    }
}

// Shared by the magic and the skill list, which have the same layout: the count at byte 4, then
// four-byte entries from byte 8. The entries are handed on as raw bytes, and CPlayerData
// interprets them.
void Levels(Decoding& d, bool magic) {
    const int count = d.U8();
    d.r.Seek(8);
    const int whole = d.Whole(count, 4);
    for (int i = 0; i < whole; ++i) {
        uint8_t entry[4];
        d.r.Bytes(entry, sizeof entry);
        if (magic)
            d.data.SetMagicLevel(entry);
        else
            d.data.SetSkillLevel(entry);
    }
    // Set for an empty or shortened list as well, so the flag says that the list came, not that it
    // had entries.
    d.Set(magic ? CPlayerDataState::kMagicLevelsLoaded : CPlayerDataState::kSkillLevelsLoaded);
}

// Carries the character's own HP and MP first, then one 12-byte entry per pet. The entries have no
// id: entry i belongs to the pet at position i of the list.
void PetVitals(Decoding& d) {
    d.info().m_nHP = d.I32();
    d.info().m_nMP = d.I32();
    const int count = d.U8();
    d.r.Seek(16);
    const int whole = d.Whole(count, 12);
    for (int i = 0; i < whole; ++i) {
        // The entry is read in full before the pet is looked up, so an entry without a pet still
        // moves the reader on by 12 bytes. The two reads in one declaration run from left to
        // right, hp first.
        const uint32_t hp = d.U32(), mp = d.U32();
        const uint16_t value62 = d.U16();
        d.r.Skip(2);
        CPetRecord* pet = d.pets && i < d.pets->GetCount() ? d.pets->GetAt(i) : nullptr;
        if (!pet)
            continue;
        pet->m_nHP = int32_t(hp);
        pet->m_nMP = int32_t(mp);
        pet->m_wValue62 = value62;
    }
}

// Serves both pet experience records, which differ only in the field they set. The value is the
// new total and replaces the old one.
void PetExp(Decoding& d, bool learning) {
    const uint32_t exp = d.U32();
    const int index = d.U8();
    // An index of 3 or more is refused before the list is asked.
    CPetRecord* pet = d.pets && index < 3 ? d.pets->GetAt(index) : nullptr;
    if (!pet)
        return;
    (learning ? pet->m_nLearnExp : pet->m_nExp) = int32_t(exp);
    // Reached only once a pet has changed; the views are optional.
    if (g_pMapViews)
        g_pMapViews->RefreshPetViews();
}

// The id is the record's only fixed field, so the new level and the points are worked out here and
// not received. Level-ups of other characters are ignored.
void LevelUp(Decoding& d) {
    if (!d.IsOwnId(d.U32()))
        return;
    SPlayerInfo& info = d.info();
    // Raised first and limited afterwards: a character already at kLevelCap goes one above it and
    // is set back to it.
    info.m_wLevel = uint16_t(info.m_wLevel + 1);
    if (info.m_wLevel > CPlayerData::kLevelCap)
        info.m_wLevel = CPlayerData::kLevelCap;
    info.m_wFreePoints = uint16_t(info.m_wFreePoints + CPlayerData::kPointsPerLevel);
}

// Adds a single pet from a shorter layout than the init entry: it has no learning experience,
// skill points, skill levels or slot contents, only the number of slots. A pet that cannot be
// added needs no seek, as nothing follows it in the record.
void NewPet(Decoding& d) {
    CPetRecord* pet = d.pets ? d.pets->AddPet(int(d.U32())) : nullptr;
    if (!pet)
        return;
    pet->m_nValue8 = int32_t(d.U32());
    pet->m_nValue32 = int32_t(d.U32());
    pet->m_nHP = int32_t(d.U32());
    pet->m_nMaxHP = int32_t(d.U32());
    pet->m_nMP = int32_t(d.U32());
    pet->m_nMaxMP = int32_t(d.U32());
    pet->m_nExp = int32_t(d.U32());
    // The 32-bit fields end at byte 36 and the 16-bit ones start at 40.
    d.r.Seek(40);
    pet->m_wValue62 = d.U16();
    pet->m_wValue60 = d.U16();
    pet->m_dGrowth = d.U16();
    pet->m_nLevel = int16_t(d.U16());
    for (uint16_t& v : pet->m_wValues) v = d.U16();
    pet->ClearSkillSlotsFrom(d.U8());
    d.r.Bytes(pet->m_btValues, sizeof pet->m_btValues);
    d.Name(pet->m_szName);
}

// The byte that picks the pet is the last of the record, so the values before it are held in
// locals and stored only once that pet is found.
void PetUpdate(Decoding& d) {
    if (uint32_t(d.state ? d.state->GetOwnPlayerId() : -1) != d.U32())
        return;
    const uint32_t hp = d.U32(), mp = d.U32(), maxHP = d.U32(), maxMP = d.U32(), value32 = d.U32();
    const uint16_t value62 = d.U16();
    uint16_t values[9];
    for (uint16_t& v : values) v = d.U16();
    uint8_t bytes[10];
    d.r.Bytes(bytes, sizeof bytes);
    const uint8_t slotsInUse = d.U8();
    CPetRecord* pet = d.pets ? d.pets->GetAt(d.U8()) : nullptr;
    if (!pet)
        return;
    // The current values are limited to the maxima from the same record, not to the old ones: 120
    // HP with a new maximum of 100 is stored as 100.
    pet->m_nHP = int32_t(hp > maxHP ? maxHP : hp);
    pet->m_nMP = int32_t(mp > maxMP ? maxMP : mp);
    pet->m_nMaxHP = int32_t(maxHP);
    pet->m_nMaxMP = int32_t(maxMP);
    pet->m_nValue32 = int32_t(value32);
    pet->m_wValue62 = value62;
    // The record brings nine values, which replace elements 5 to 13; the first five keep what the
    // pet had before.
    std::memcpy(pet->m_wValues + 5, values, sizeof values);
    std::memcpy(pet->m_btValues, bytes, sizeof bytes);
    pet->ClearSkillSlotsFrom(slotsInUse);
}

void ProfessionLearned(Decoding& d) {
    SPlayerInfo& info = d.info();
    d.r.Seek(8);
    const uint8_t kind = d.U8(), value = d.U8(), branch = d.U8();
    // Kind 1 is the gathering profession and any other number counts as the producing one; the
    // handlers below divide them in the same way. A newly learned profession starts at grade 4
    // with no experience.
    if (kind == 1) {
        info.m_btGatherKind = value;
        info.m_btGatherGrade = 4;
        info.m_nGatherExp = 0;
        d.Set(CPlayerDataState::kGatherLearned);
        return;
    }
    info.m_btProduceKind = value;
    info.m_btProduceBranch = branch;
    info.m_btProduceGrade = 4;
    info.m_nProduceExp = 0;
    // Learning a producing profession empties the recipe list; the gathering case has returned by
    // now and leaves it alone.
    d.data.ClearRecipes();
    d.Set(CPlayerDataState::kProduceLearned);
}

void ProduceBranch(Decoding& d) {
    d.r.Seek(8);
    // A branch is stored for the producing profession only, so a gathering record changes nothing
    // and sets no flag.
    if (d.U8() == 1)
        return;
    d.info().m_btProduceBranch = d.U8();
    d.Set(CPlayerDataState::kProduceBranchChanged);
}

// The experience is an absolute value at byte 4 and the kind follows it, unlike the neighbouring
// handlers, which start at byte 8 with the kind.
void ProfessionExp(Decoding& d) {
    const int32_t exp = d.I32();
    if (d.U8() == 1) {
        d.info().m_nGatherExp = exp;
        d.Set(CPlayerDataState::kGatherExpChanged);
    } else {
        d.info().m_nProduceExp = exp;
        d.Set(CPlayerDataState::kProduceExpChanged);
    }
}

// Takes the new grade as sent and starts its experience again from 0.
void ProfessionGrade(Decoding& d) {
    d.r.Seek(8);
    const uint8_t kind = d.U8(), grade = d.U8();
    if (kind == 1) {
        d.info().m_btGatherGrade = grade;
        d.info().m_nGatherExp = 0;
        d.Set(CPlayerDataState::kGatherGradeChanged);
    } else {
        d.info().m_btProduceGrade = grade;
        d.info().m_nProduceExp = 0;
        d.Set(CPlayerDataState::kProduceGradeChanged);
    }
}

void RecipeList(Decoding& d) {
    // The record replaces the whole list, so a count of 0 leaves it empty. KELGP_G_TYPE_NEWRECIPE
    // adds to the list without clearing it.
    d.data.ClearRecipes();
    const int count = d.U8();
    d.r.Seek(8);
    const int whole = d.Whole(count, 4);
    for (int i = 0; i < whole; ++i)
        d.data.AddRecipe(d.I32());
    d.Set(CPlayerDataState::kRecipesLoaded);
}

// Reads the count from byte 0 and the entries from byte 4 on. Offsets inside an entry are relative
// to its start: the second entry starts at 134, so its name is at 203.
void Costars(Decoding& d) {
    enum { kEntrySize = 130 };
    const int count = d.U8();
    d.r.Seek(4);
    const int whole = d.Whole(count, kEntrySize);
    for (int i = 0; i < whole; ++i) {
        const size_t start = d.r.Offset();
        const uint32_t id = d.U32();
        SCostarInfo* costar = d.data.AddCostar(id);
        // A costar that gets no place is passed over, and the entries after it are still read.
        if (!costar) {
            d.r.Seek(start + kEntrySize);
            continue;
        }
        d.r.Seek(start + 8);
        for (int32_t& item : costar->m_nAppear) item = d.I32();
        d.r.Seek(start + 60);
        costar->m_wStatus = d.U16();
        d.r.Seek(start + 63);
        d.r.Bytes(costar->m_btValues, sizeof costar->m_btValues);
        d.r.Seek(start + 69);
        d.Name(costar->m_szName);
        d.r.Seek(start + kEntrySize);
    }
}

// Takes the sum of the five amounts off the free points: with 40 free and 2, 0, 3, 0 and 0 spent,
// 35 remain. The attributes themselves are not changed here.
void PointsSpent(Decoding& d) {
    uint16_t spent = 0;
    for (int i = 0; i < 5; ++i)
        spent = uint16_t(spent + d.U16());
    d.info().m_wFreePoints = uint16_t(d.info().m_wFreePoints - spent);
}

// Handles the fighting and the shown pet alike. The id is compared with the one in the player
// info, so a choice made by another player is dropped.
void ChosenPet(Decoding& d, bool fighting) {
    const uint32_t id = d.U32();
    const int index = d.U8();
    if (id != d.info().m_nId || !d.pets)
        return;
    if (fighting)
        d.pets->SetFightPetIndex(index);
    else
        d.pets->SetShownPetIndex(index);
}

}  // namespace

// Entry point for a record: checks its length, places the reader and hands over to the handler of
// its type. With a null state the player info is still filled, but pets and flags are skipped, and
// so are level-ups, which need the own id.
void CPlayerData::OnPacket(uint16_t type, const unsigned char* record, size_t length, CPlayerData* data,
                           CPlayerDataState* state) {
    const size_t fixed = FixedSize(type);
    if (!data || !fixed)
        return;
    // This check lets the handlers read their fixed fields without testing the reader; only the
    // counted entries after them still need Whole. A null record is reported with length 0.
    if (!record || length < fixed) {
        PacketReader::ReportShort("CPlayerData::OnPacket", type, record ? length : 0);
        return;
    }
    PacketReader r(record, length);
    // Most records start their fields after a reserved word.
    r.Seek(4);
    Decoding d{r, *data, state, state ? state->GetPetList() : nullptr};
    SPlayerInfo& info = data->m_Info;
    switch (type) {
    case PacketType::KELGP_G_TYPE_PLAYERINIT:
    case PacketType::KELGP_G_TYPE_PLAYERINITAGAIN: InitPlayer(d); break;
    case PacketType::KELGP_G_TYPE_PLAYERSTATE: CostarLook(d); break;
    case PacketType::KELGP_G_TYPE_PLAYERSP: info.m_nSP = d.I32(); break;
    case PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES: Vitals(d); break;
    case PacketType::KELGP_G_TYPE_WEAPONSKILLS: WeaponSkills(d); break;
    case PacketType::KELGP_G_TYPE_MAGICLEVELS: Levels(d, true); break;
    case PacketType::KELGP_G_TYPE_SKILLLEVELS: Levels(d, false); break;
    case PacketType::KELGP_G_TYPE_PLAYEREXP: info.m_nExp = d.I32(); break;
    case PacketType::KELGP_G_TYPE_PETVITALS: PetVitals(d); break;
    case PacketType::KELGP_G_TYPE_PKVALUE: info.m_wPK = d.U16(); break;
    case PacketType::KELGP_G_TYPE_PETEXP: PetExp(d, false); break;
    case PacketType::KELGP_G_TYPE_PETLEARNEXP: PetExp(d, true); break;
    case PacketType::KELGP_G_TYPE_LEVELUP: LevelUp(d); break;
    case PacketType::KELGP_G_TYPE_NEWPET: NewPet(d); break;
    case PacketType::KELGP_G_TYPE_PETUPDATE:
        // This record has no reserved word: the owner's id starts at byte 0. The costar list and
        // the two pet choices below go back to the start likewise.
        r.Seek(0);
        PetUpdate(d);
        break;
    case PacketType::KELGP_G_TYPE_PROFESSIONLEARNED: ProfessionLearned(d); break;
    case PacketType::KELGP_G_TYPE_PRODUCEBRANCH: ProduceBranch(d); break;
    case PacketType::KELGP_G_TYPE_PROFESSIONEXP: ProfessionExp(d); break;
    case PacketType::KELGP_G_TYPE_CRAFTLEVELUP: ProfessionGrade(d); break;
    case PacketType::KELGP_G_TYPE_RECIPELIST: RecipeList(d); break;
    case PacketType::KELGP_G_TYPE_NEWRECIPE: data->AddRecipe(d.I32()); break;
    case PacketType::KELGP_G_TYPE_ATTRIBUTESRESET:
        // A reset puts each attribute at 3 and takes only the free points from the record, while
        // KELGP_G_TYPE_FREEPOINTS below brings the attributes as well.
        for (int32_t& v : info.m_nAttr) v = 3;
        info.m_wFreePoints = d.U16();
        break;
    case PacketType::KELGP_G_TYPE_FREEPOINTS:
        for (int32_t& v : info.m_nAttr) v = d.U16();
        info.m_wFreePoints = d.U16();
        break;
    case PacketType::KELGP_G_TYPE_COSTARSTATE:
        r.Seek(0);
        Costars(d);
        break;
    case PacketType::KELGP_G_TYPE_POINTSSPENT: PointsSpent(d); break;
    case PacketType::KELGP_G_TYPE_FIGHTPET:
    case PacketType::KELGP_G_TYPE_SHOWPET:
        r.Seek(0);
        ChosenPet(d, type == PacketType::KELGP_G_TYPE_FIGHTPET);
        break;
    default: break;
    }
}
