// The player records applied to the player data and the pets: every field
// at its offset, the own-id checks, the caps, and records whose counts or
// length do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PetModels.h"
#include "client/data/PlayerInitScene.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/data/TooltipFixture.h"

namespace {

using scenetest::Record;

// The tests give this id to both the resources and the player record; handlers that check
// ownership compare a record's id with it.
enum : uint32_t { kOwnId = 4321 };

// A pet entry of the init record at an offset: pet kind 1 (skills), one
// skill slot in use, two level words.
void PutInitPet(Record& r, size_t at, uint32_t id, const std::string& name) {
    // Offsets count from the start of the entry, which is 216 bytes long. The first word is the
    // pet kind and is read back as both the pet id and the image id.
    r.U32(at, id).U32(at + 4, 8).U32(at + 8, 32).U32(at + 12, 90).U32(at + 16, 100);
    r.U32(at + 20, 40).U32(at + 24, 50).U32(at + 28, 7).U32(at + 32, 77);
    // Level words start at 40 and there is room for 21 of them, up to 124 where the skill slots
    // begin. The level is in the high word: skill 11 at level 3, skill 12 at level 2.
    r.U32(at + 40, 3u << 16 | 11).U32(at + 44, 2u << 16 | 12);
    r.U32(at + 124, 1u << 16 | 1).U32(at + 128, 1u << 16 | 1);  // the second place is not in use
    // Read back, these are the skill points, two plain values, the growth, the learning level and
    // the level.
    r.U16(at + 144, 4).U16(at + 146, 62).U16(at + 148, 60).U16(at + 150, 2).U16(at + 152, 150).U16(at + 154, 12);
    for (int i = 0; i < 14; ++i)
        r.U16(at + 156 + 2 * size_t(i), 100 + uint32_t(i));
    // The byte at 184 is the number of skill places in use. It is 1, so the word at 128 is not
    // taken as a second slot.
    r.U8(at + 184, 1).U8(at + 185, 2);
    for (int i = 0; i < 10; ++i)
        r.U8(at + 186 + size_t(i), 20 + uint32_t(i));
    r.Text(at + 196, name);
}

// The fixed part is 302 bytes and the pets follow it. Passing announced makes the count byte at
// 249 differ from the pets really present; -1 keeps the two equal.
Record InitRecord(int pets, int announced = -1) {
    Record r(302 + 216 * size_t(pets));
    for (int i = 0; i < 6; ++i)
        r.U32(4 + 4 * size_t(i), 1001 + uint32_t(i));
    r.U32(116, 500).U32(120, 300).U32(124, 450).U32(128, 250);
    r.U32(144, 9).U32(148, 1234).U32(156, 55).U32(164, 66).U32(172, 88);
    r.U16(208, 3).U16(212, 6).U16(214, 42);
    // Attributes and their bonuses alternate in pairs of 16-bit words, so the fifth pair sits at
    // 232 and 234 with 14 and 5.
    for (int i = 0; i < 5; ++i)
        r.U16(216 + 4 * size_t(i), 10 + uint32_t(i)).U16(218 + 4 * size_t(i), 1 + uint32_t(i));
    r.U8(241, 21).U8(242, 2).U8(243, 5).U8(244, 3).U8(245, 2).U8(247, 6).U8(248, 1);
    // Byte 250 is the index of the fighting pet and byte 254 the protected flag. Several tests
    // overwrite 250 afterwards.
    r.U8(249, uint32_t(announced < 0 ? pets : announced)).U8(250, 1).U8(254, 1);
    r.Text(268, "abcdefghijklmnopXYZ");  // 16 bytes are the name
    for (int i = 0; i < pets; ++i)
        PutInitPet(r, 302 + 216 * size_t(i), 1, "pet" + std::to_string(i));
    return r;
}

class PlayerPacketTest : public tooltiptest::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        // The pets need the tables loaded first: kinds and skill slots are looked up in them when
        // records are applied.
        Load();
        pets.Bind(&player, &tool, &tooltip);
        resources.own = kOwnId;
        // No bag is given; the records applied here never need one.
        ASSERT_EQ(1, state.Init(&resources, nullptr, &pets));
        player.m_Info.m_nId = kOwnId;
    }
    // The length passed on is the record's own, so a record that was cut or resized reaches the
    // handler exactly as short as it is.
    void Apply(uint16_t type, const Record& r) { CPlayerData::OnPacket(type, r.data(), r.size(), &player, &state); }
    SPlayerInfo& Info() { return player.m_Info; }

    scenetest::OwnIdResources resources;
    PetList pets;
    CPlayerDataState state;
};

TEST_F(PlayerPacketTest, TheInitRecordFillsTheRecordAndAddsItsPets) {
    // Both types must do the same work. The pet list is cleared before each, because pets from the
    // record are added to those already held and would otherwise pile up.
    for (uint16_t type :
         {uint16_t(PacketType::KELGP_G_TYPE_PLAYERINIT), uint16_t(PacketType::KELGP_G_TYPE_PLAYERINITAGAIN)}) {
        pets.Clear();
        Apply(type, InitRecord(2));
        int32_t look[6];
        Info().GetAppearance(look);
        EXPECT_EQ((std::vector<int32_t>{1001, 1002, 1003, 1004, 1005, 1006}), std::vector<int32_t>(look, look + 6));
        EXPECT_EQ(500, Info().m_nMaxHP);
        EXPECT_EQ(300, Info().m_nMaxMP);
        EXPECT_EQ(450, Info().m_nHP);
        EXPECT_EQ(250, Info().m_nMP);
        EXPECT_EQ(9, Info().m_nSpare);
        EXPECT_EQ(1234, Info().m_nExp);
        EXPECT_EQ(55, Info().m_nGatherExp);
        EXPECT_EQ(66, Info().m_nProduceExp);
        EXPECT_EQ(88, Info().m_nSP);
        EXPECT_EQ(3, Info().m_wPK);
        EXPECT_EQ(6, Info().m_wFreePoints);
        EXPECT_EQ(42, Info().m_wLevel);
        EXPECT_EQ(14, Info().m_nAttr[4]);
        EXPECT_EQ(5, Info().m_nAttrBonus[4]);
        EXPECT_EQ(21, Info().m_btProfession);
        EXPECT_EQ(2, Info().m_btGatherKind);
        EXPECT_EQ(5, Info().m_btGatherGrade);
        EXPECT_EQ(3, Info().m_btProduceKind);
        EXPECT_EQ(2, Info().m_btProduceBranch);
        EXPECT_EQ(6, Info().m_btProduceGrade);
        EXPECT_EQ(1, Info().m_btSex);
        EXPECT_EQ(2, Info().m_btPetCount);
        EXPECT_EQ(1, Info().m_bProtected);
        EXPECT_STREQ("abcdefghijklmnop", Info().m_szName);
        EXPECT_EQ(kOwnId, Info().m_nId);  // not in the record

        ASSERT_EQ(2, pets.GetCount());
        // The fighting pet comes from byte 250, which InitRecord sets to 1, and the second pet is
        // present to take it.
        EXPECT_EQ(1, pets.GetFightIndex());
        const CPetRecord* pet = pets.GetAt(1);
        EXPECT_STREQ("pet1", pet->m_szName);
        EXPECT_EQ(1, pet->m_nPetId);
        EXPECT_EQ(1, pet->m_nImageId);
        EXPECT_EQ(8, pet->m_nValue8);
        EXPECT_EQ(32, pet->m_nValue32);
        EXPECT_EQ(90, pet->m_nHP);
        EXPECT_EQ(100, pet->m_nMaxHP);
        EXPECT_EQ(40, pet->m_nMP);
        EXPECT_EQ(50, pet->m_nMaxMP);
        EXPECT_EQ(7, pet->m_nLearnExp);
        EXPECT_EQ(77, pet->m_nExp);
        EXPECT_EQ(4, pet->m_nSkillPoints);
        EXPECT_EQ(62, pet->m_wValue62);
        EXPECT_EQ(60, pet->m_wValue60);
        EXPECT_EQ(2.0, pet->m_dGrowth);
        EXPECT_EQ(150, pet->m_nLearnLevel);
        EXPECT_EQ(12, pet->m_nLevel);
        EXPECT_EQ(113, pet->m_wValues[13]);
        EXPECT_EQ(29, pet->m_btValues[9]);
        // Only two level words were written; the zero words behind them leave no entries.
        EXPECT_EQ((std::map<int, int>{{11, 3}, {12, 2}}), pet->m_SkillLevels);
        // One place is in use although two slot words are filled, and its word resolves to skill 1
        // of the table.
        ASSERT_EQ(1, pet->GetSkillSlotCount());
        ASSERT_NE(nullptr, pet->GetSkillSlot(0));
        EXPECT_EQ("重击", pet->GetSkillSlot(0)->m_strName);
    }
}

TEST_F(PlayerPacketTest, InitPetsJoinThoseHeldUpToThree) {
    // Four pets are sent and the list stops at three, without disturbing the fight index.
    Apply(PacketType::KELGP_G_TYPE_PLAYERINIT, InitRecord(4));
    EXPECT_EQ(3, pets.GetCount());
    EXPECT_EQ(1, pets.GetFightIndex());

    pets.Clear();
    pets.AddPet(1);
    Record r = InitRecord(2);
    // The index counts within the whole list after joining, not within the record: one pet is
    // held, two join, and 2 means the record's second pet, "pet1".
    r.U8(250, 2);
    Apply(PacketType::KELGP_G_TYPE_PLAYERINIT, r);
    ASSERT_EQ(3, pets.GetCount());
    EXPECT_STREQ("pet1", pets.GetAt(2)->m_szName);
    EXPECT_EQ(2, pets.GetFightIndex());

    pets.Clear();
    // The list holds two pets here, so index 3 finds none and no pet is left fighting.
    r.U8(250, 3);  // no pet there
    Apply(PacketType::KELGP_G_TYPE_PLAYERINIT, r);
    EXPECT_EQ(-1, pets.GetFightIndex());
}

TEST_F(PlayerPacketTest, AnInitRecordReadsOnlyWhatItHolds) {
    // Three pets announced, two and a half sent: the two whole ones count.
    Apply(PacketType::KELGP_G_TYPE_PLAYERINIT, InitRecord(3, 3).Resize(302 + 216 * 2 + 100));
    EXPECT_EQ(2, pets.GetCount());
    EXPECT_EQ(42, Info().m_wLevel);

    pets.Clear();
    Info().m_wLevel = 1;
    // 301 is one byte less than the fixed part. Nothing of such a record is applied, so the level
    // set to 1 beforehand must survive.
    Apply(PacketType::KELGP_G_TYPE_PLAYERINIT, InitRecord(0).Resize(301));
    EXPECT_EQ(1, Info().m_wLevel);
    EXPECT_EQ(0, pets.GetCount());
    EXPECT_TRUE(Logged("CPlayerData::OnPacket(0x4015): a record of 301 bytes is too short; dropped"));
}

TEST_F(PlayerPacketTest, LevelUpCountsOnlyForTheOwnIdAndStopsAtTheCap) {
    const struct {
        uint32_t id;
        int64_t own;
        // The rows are a normal level-up worth 5 points, a level-up at the cap of 70, another
        // player's id, and an own id that matches in its low 32 bits only. At the cap the points
        // are still given.
        int level, levelAfter, pointsAfter;
    } cases[] = {
        {kOwnId, kOwnId, 69, 70, 5},
        {kOwnId, kOwnId, 70, 70, 5},
        {kOwnId + 1, kOwnId, 69, 69, 0},
        {kOwnId, int64_t(1) << 32 | kOwnId, 69, 69, 0},  // the high word must be 0
    };
    for (const auto& c : cases) {
        // The own id is a 64-bit value and is compared whole with the 32-bit id of the record.
        resources.own = c.own;
        Info().m_wLevel = uint16_t(c.level);
        Info().m_wFreePoints = 0;
        Apply(PacketType::KELGP_G_TYPE_LEVELUP, Record(8).U32(4, c.id));
        EXPECT_EQ(c.levelAfter, Info().m_wLevel) << c.level << " " << c.id;
        EXPECT_EQ(c.pointsAfter, Info().m_wFreePoints) << c.level << " " << c.id;
    }
}

TEST_F(PlayerPacketTest, SmallRecordsSetTheirFields) {
    // The field is read with sign, so the bits of -5 come back as -5.
    Apply(PacketType::KELGP_G_TYPE_PLAYERSP, Record(8).U32(4, uint32_t(-5)));
    EXPECT_EQ(-5, Info().m_nSP);
    Apply(PacketType::KELGP_G_TYPE_PLAYEREXP, Record(8).U32(4, 700));
    EXPECT_EQ(700, Info().m_nExp);
    Apply(PacketType::KELGP_G_TYPE_PKVALUE, Record(6).U16(4, 9));
    EXPECT_EQ(9, Info().m_wPK);

    // Five attributes lie at 4 to 13 and the free points follow at 14.
    Apply(PacketType::KELGP_G_TYPE_FREEPOINTS,
          Record(16).U16(4, 11).U16(6, 12).U16(8, 13).U16(10, 14).U16(12, 15).U16(14, 8));
    EXPECT_EQ(15, Info().m_nAttr[4]);
    EXPECT_EQ(8, Info().m_wFreePoints);
    Apply(PacketType::KELGP_G_TYPE_ATTRIBUTESRESET, Record(6).U16(4, 40));
    // A reset puts every attribute back to 3, whatever it was, and takes the free points from the
    // record.
    for (int32_t a : Info().m_nAttr)
        EXPECT_EQ(3, a);
    EXPECT_EQ(40, Info().m_wFreePoints);
    // Spending more than is left wraps in 16 bits.
    Apply(PacketType::KELGP_G_TYPE_POINTSSPENT, Record(14).U16(4, 30).U16(12, 20));
    // The amounts spent are summed, 30 + 20 = 50, and taken from 40, which gives 65526.
    EXPECT_EQ(uint16_t(40 - 50), Info().m_wFreePoints);

    // Unarmed, short, long, double, soft, distance and hidden pairs.
    Record weapons(18);
    // Each pair is a grade byte followed by a progress byte, so pair 3 holds 13 at offset 10 and
    // 203 at 11.
    for (int i = 0; i < 7; ++i)
        weapons.U8(4 + 2 * size_t(i), 10 + uint32_t(i)).U8(5 + 2 * size_t(i), 200 + uint32_t(i));
    Apply(PacketType::KELGP_G_TYPE_WEAPONSKILLS, weapons);
    using S = SPlayerInfo;
    EXPECT_EQ(10, Info().m_nWeaponGrade[S::kWeaponUnarmed]);
    EXPECT_EQ(200, Info().m_nWeaponProgress[S::kWeaponUnarmed]);
    // The double weapon has different indices for grade and progress, so one index must not be
    // used for both arrays.
    EXPECT_EQ(13, Info().m_nWeaponGrade[S::kWeaponDoubleGrade]);
    EXPECT_EQ(203, Info().m_nWeaponProgress[S::kWeaponDoubleProgress]);
    EXPECT_EQ(16, Info().m_nWeaponGrade[S::kWeaponHidden]);
    EXPECT_EQ(205, Info().m_nWeaponProgress[S::kWeaponDistance]);

    Record vitals(104);
    vitals.U32(4, 1).U32(8, 2).U32(12, 3).U32(16, 4).U32(20, 5).U32(24, 6);
    // The attributes fill 28 to 37 and their bonuses 56 to 65; the nine combat words and their
    // bonuses fill the gaps behind them, up to 55 and 83. The two groups of ten bytes then end at
    // 104, the whole record.
    for (int i = 0; i < 5; ++i)
        vitals.U16(28 + 2 * size_t(i), 0xFFF0 + uint32_t(i)).U16(56 + 2 * size_t(i), 30 + uint32_t(i));
    for (int i = 0; i < 9; ++i)
        vitals.U16(38 + 2 * size_t(i), 40 + uint32_t(i)).U16(66 + 2 * size_t(i), 50 + uint32_t(i));
    for (int i = 0; i < 10; ++i)
        vitals.U8(84 + size_t(i), 60 + uint32_t(i)).U8(94 + size_t(i), 200 + uint32_t(i));
    Apply(PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES, vitals);
    EXPECT_EQ(4, Info().m_nMaxMP);
    EXPECT_EQ(5, Info().m_nCombat[0]);
    EXPECT_EQ(6, Info().m_nCombatBonus[0]);
    EXPECT_EQ(0xFFF0, Info().m_nAttr[0]);  // without sign
    EXPECT_EQ(34, Info().m_nAttrBonus[4]);
    // The record's order differs from the array's: the first word, 40, lands in slot 3 and the
    // last, 48, in slot 8. Slot 0 comes from the 32-bit word at 20.
    const int order[9] = {3, 1, 4, 2, 6, 5, 7, 10, 8};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(40 + i, Info().m_nCombat[order[i]]);
        EXPECT_EQ(50 + i, Info().m_nCombatBonus[order[i]]);
    }
    EXPECT_EQ(69, Info().m_nResistA[9]);
    EXPECT_EQ(209, Info().m_nResistB[9]);

    // Too short for their field: nothing changes.
    Apply(PacketType::KELGP_G_TYPE_PLAYERSP, Record(7).U32(3, 99));
    EXPECT_EQ(-5, Info().m_nSP);
    Info().m_wFreePoints = 1;
    // These two types carry a value where others keep theirs, but they must not touch the player's
    // free points.
    Apply(PacketType::KELGP_G_TYPE_FIGHTLEVELNOTICE, Record(8).U32(4, 99));
    Apply(PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, Record(8).U32(4, 99));
    EXPECT_EQ(1, Info().m_wFreePoints);
}

TEST_F(PlayerPacketTest, PetUpdatesCapTheirValuesAndNeedTheOwnerAndThePet) {
    pets.AddPet(1);
    Record r(56);
    // The owner's id comes first, then the current values, the maxima and the plain fields; byte
    // 54 is the number of skill places and byte 55 the index of the pet.
    r.U32(0, kOwnId).U32(4, 500).U32(8, 20).U32(12, 300).U32(16, 80).U32(20, 32).U16(24, 62);
    for (int i = 0; i < 9; ++i)
        r.U16(26 + 2 * size_t(i), 70 + uint32_t(i));
    r.U8(44, 9).U8(53, 19).U8(54, 2).U8(55, 0);
    Apply(PacketType::KELGP_G_TYPE_PETUPDATE, r);
    const CPetRecord* pet = pets.GetAt(0);
    // The sent HP of 500 is above the sent maximum of 300, so the new maximum has to be used for
    // the cap, not the old one.
    EXPECT_EQ(300, pet->m_nHP);  // capped
    EXPECT_EQ(20, pet->m_nMP);
    EXPECT_EQ(300, pet->m_nMaxHP);
    EXPECT_EQ(80, pet->m_nMaxMP);
    EXPECT_EQ(32, pet->m_nValue32);
    // The nine words of this record fill slots 5 to 13; the slots before them are not part of it
    // and keep their values.
    EXPECT_EQ(0, pet->m_wValues[4]);
    EXPECT_EQ(70, pet->m_wValues[5]);
    EXPECT_EQ(78, pet->m_wValues[13]);
    EXPECT_EQ(9, pet->m_btValues[0]);
    EXPECT_EQ(19, pet->m_btValues[9]);
    EXPECT_EQ(2, pet->GetSkillSlotCount());

    // HP is now 1, so a record that was wrongly accepted would show at once. The other owner's id
    // must stop it.
    r.U32(4, 1).U32(0, kOwnId + 1);
    Apply(PacketType::KELGP_G_TYPE_PETUPDATE, r);
    EXPECT_EQ(300, pet->m_nHP);
    // The owner is right again, but the index points past the single pet, so the update is dropped
    // and not applied to pet 0.
    r.U32(0, kOwnId).U8(55, 1);  // no pet at index 1
    Apply(PacketType::KELGP_G_TYPE_PETUPDATE, r);
    EXPECT_EQ(300, pet->m_nHP);
}

TEST_F(PlayerPacketTest, ANewPetTakesItsFieldsWhileTheListHasRoom) {
    // Unlike the init entry, this record carries no level words or skill points. Its 14 words run
    // from 48 to 75, the place count is at 76, ten bytes follow, and the name takes the last 16
    // bytes from 87.
    Record r(103);
    r.U32(4, 1).U32(8, 8).U32(12, 32).U32(16, 10).U32(20, 11).U32(24, 12).U32(28, 13).U32(32, 14);
    r.U16(40, 62).U16(42, 60).U16(44, 3).U16(46, 5).U16(74, 9).U8(76, 2).U8(86, 7).Text(87, "newpet");
    Apply(PacketType::KELGP_G_TYPE_NEWPET, r);
    ASSERT_EQ(1, pets.GetCount());
    const CPetRecord* pet = pets.GetAt(0);
    EXPECT_EQ(8, pet->m_nValue8);
    EXPECT_EQ(13, pet->m_nMaxMP);
    EXPECT_EQ(14, pet->m_nExp);
    EXPECT_EQ(3.0, pet->m_dGrowth);
    EXPECT_EQ(5, pet->m_nLevel);
    EXPECT_EQ(9, pet->m_wValues[13]);
    EXPECT_EQ(2, pet->GetSkillSlotCount());
    EXPECT_EQ(7, pet->m_btValues[9]);
    EXPECT_STREQ("newpet", pet->m_szName);
    // A new pet must start without skill points, since the record has none to give.
    EXPECT_EQ(0, pet->m_nSkillPoints);
    Apply(PacketType::KELGP_G_TYPE_NEWPET, r);
    Apply(PacketType::KELGP_G_TYPE_NEWPET, r);
    // One pet is held before these three repeats, so two of them fit and this last one is dropped.
    Apply(PacketType::KELGP_G_TYPE_NEWPET, r);
    EXPECT_EQ(3, pets.GetCount());
}

TEST_F(PlayerPacketTest, PetVitalsGoToThePetsHeld) {
    pets.AddPet(1);
    pets.AddPet(1);
    // The player's own HP and MP come first, then a count at 12, then entries of 12 bytes each
    // from 16 on.
    Record r(16 + 3 * 12);
    r.U32(4, 111).U32(8, 222).U8(12, 3);
    for (int i = 0; i < 3; ++i)
        r.U32(16 + 12 * size_t(i), 10 + uint32_t(i)).U32(20 + 12 * size_t(i), 20 + uint32_t(i)).U16(24 + 12 * size_t(i), 30 + uint32_t(i));
    // Three entries are sent for two pets; the first two go to the pets by position and the third
    // has no taker.
    Apply(PacketType::KELGP_G_TYPE_PETVITALS, r);
    EXPECT_EQ(111, Info().m_nHP);
    EXPECT_EQ(222, Info().m_nMP);
    EXPECT_EQ(11, pets.GetAt(1)->m_nHP);
    EXPECT_EQ(21, pets.GetAt(1)->m_nMP);
    EXPECT_EQ(31, pets.GetAt(1)->m_wValue62);

    // The count says 3 but only one entry is whole.
    Apply(PacketType::KELGP_G_TYPE_PETVITALS, r.Resize(16 + 12 + 11));
    EXPECT_EQ(10, pets.GetAt(0)->m_nHP);
    EXPECT_EQ(11, pets.GetAt(1)->m_nHP);
}

TEST_F(PlayerPacketTest, PetExperienceNeedsAPetAndRefreshesThePetViews) {
    scenetest::SceneHooksScope hooks;
    pets.AddPet(1);
    Apply(PacketType::KELGP_G_TYPE_PETEXP, Record(9).U32(4, 123).U8(8, 0));
    Apply(PacketType::KELGP_G_TYPE_PETLEARNEXP, Record(9).U32(4, 45).U8(8, 0));
    EXPECT_EQ(123, pets.GetAt(0)->m_nExp);
    EXPECT_EQ(45, pets.GetAt(0)->m_nLearnExp);
    // Each accepted record refreshes the pet views once, so two records leave two entries.
    EXPECT_EQ((std::vector<std::string>{"pets", "pets"}), hooks.views.Take());
    // The list holds one pet; 1 is the first index past it and 3 lies beyond the most a list can
    // hold. Neither may change a value or cause a refresh.
    Apply(PacketType::KELGP_G_TYPE_PETEXP, Record(9).U32(4, 1).U8(8, 1));
    Apply(PacketType::KELGP_G_TYPE_PETEXP, Record(9).U32(4, 1).U8(8, 3));
    EXPECT_EQ(123, pets.GetAt(0)->m_nExp);
    EXPECT_TRUE(hooks.views.Take().empty());
}

TEST_F(PlayerPacketTest, ChosenPetsNeedTheRecordsOwnIdAndAPet) {
    pets.AddPet(1);
    pets.AddPet(1);
    // The owner's id is at 0 and the pet index at 4.
    Apply(PacketType::KELGP_G_TYPE_FIGHTPET, Record(5).U32(0, kOwnId).U8(4, 1));
    Apply(PacketType::KELGP_G_TYPE_SHOWPET, Record(5).U32(0, kOwnId).U8(4, 0));
    EXPECT_EQ(1, pets.GetFightIndex());
    EXPECT_EQ(0, pets.GetShownIndex());
    // Another player's choice of pet is ignored and leaves the index where it was.
    Apply(PacketType::KELGP_G_TYPE_FIGHTPET, Record(5).U32(0, kOwnId + 1).U8(4, 0));
    EXPECT_EQ(1, pets.GetFightIndex());
    // The id is right but there is no pet 2, so the shown pet is taken away instead of being kept
    // at 0.
    Apply(PacketType::KELGP_G_TYPE_SHOWPET, Record(5).U32(0, kOwnId).U8(4, 2));
    EXPECT_EQ(-1, pets.GetShownIndex());
}

TEST_F(PlayerPacketTest, CostarsAreAddedOnceAndUpdatedInPlace) {
    auto entry = [](Record& r, size_t at, uint32_t id, uint32_t look, const std::string& name) {
        // Offsets count from the start of an entry, which is 130 bytes long; the first entry
        // begins at 4, behind the count.
        r.U32(at, id);
        for (int i = 0; i < 6; ++i)
            r.U32(at + 8 + 4 * size_t(i), look + uint32_t(i));
        r.U16(at + 60, 2).U8(at + 63, 7).U8(at + 64, 8).U8(at + 65, 9).Text(at + 69, name);
    };
    Record r(4 + 3 * 130);
    r.U8(0, 3);
    entry(r, 4, 77, 100, "first");
    entry(r, 134, 78, 200, "second");
    // Id 77 comes a second time with another look and a longer name: its record must be updated,
    // so three entries give two players.
    entry(r, 264, 77, 300, "abcdefghijklmnopq");
    Apply(PacketType::KELGP_G_TYPE_COSTARSTATE, r);
    EXPECT_EQ(2u, player.GetCostarCount());
    EXPECT_EQ(1u, player.GetCostarPool().GetBlockCount());
    const SCostarInfo* c = player.FindCostar(77);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(305, c->m_nAppear[5]);
    // 17 letters were sent and the name field is 16 bytes wide, so the last one is cut off.
    EXPECT_STREQ("abcdefghijklmnop", c->m_szName);
    EXPECT_EQ(2, c->m_wStatus);
    EXPECT_EQ(9, c->m_btValues[2]);

    Record look(32);
    look.U32(4, 78);
    for (int i = 0; i < 6; ++i)
        look.U32(8 + 4 * size_t(i), 900 + uint32_t(i));
    // This type only updates the look of a player already known; it never adds one.
    Apply(PacketType::KELGP_G_TYPE_PLAYERSTATE, look);
    EXPECT_EQ(905, player.FindCostar(78)->m_nAppear[5]);

    // The own id and players not in sight change nothing.
    Record own = look;
    own.U32(4, kOwnId).U32(8, 1);
    // A record is stored under the own id so that a mistaken update would have somewhere to land;
    // its 5 must stay.
    SCostarInfo* same = player.AddCostar(kOwnId);
    same->m_nAppear[0] = 5;
    Apply(PacketType::KELGP_G_TYPE_PLAYERSTATE, own);
    EXPECT_EQ(5, same->m_nAppear[0]);
    // The copy leaves look itself unchanged, and id 79 must not be created by the update.
    Apply(PacketType::KELGP_G_TYPE_PLAYERSTATE, Record(look).U32(4, 79));
    EXPECT_EQ(nullptr, player.FindCostar(79));

    // Two entries announced, one sent whole.
    player.ClearCostars();
    // The second entry is cut to 129 of its 130 bytes, so just the first is taken.
    Apply(PacketType::KELGP_G_TYPE_COSTARSTATE, r.Resize(4 + 130 + 129));
    EXPECT_EQ(1u, player.GetCostarCount());
}

TEST_F(PlayerPacketTest, ProfessionRecordsSetTheirPartAndFlags) {
    using St = CPlayerDataState;
    // Reading the flags also clears them, so each check sees just what was raised since the one
    // before it.
    auto flags = [this] {
        std::vector<int> set;
        for (int i = 0; i < St::kFlagCount; ++i)
            if (state.m_bFlags[i]) {
                set.push_back(i);
                state.m_bFlags[i] = 0;
            }
        return set;
    };
    Info().m_nGatherExp = Info().m_nProduceExp = 9;
    player.AddRecipe(5);
    // Byte 8 picks the side, 1 for gathering and 2 for producing. A learned profession starts at
    // grade 4 with no experience.
    Apply(PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, Record(11).U8(8, 1).U8(9, 3).U8(10, 2));
    EXPECT_EQ(3, Info().m_btGatherKind);
    EXPECT_EQ(4, Info().m_btGatherGrade);
    EXPECT_EQ(0, Info().m_nGatherExp);
    EXPECT_EQ(1, player.HasRecipe(5));
    EXPECT_EQ((std::vector<int>{St::kGatherLearned}), flags());

    Apply(PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, Record(11).U8(8, 2).U8(9, 3).U8(10, 2));
    EXPECT_EQ(3, Info().m_btProduceKind);
    EXPECT_EQ(2, Info().m_btProduceBranch);
    EXPECT_EQ(4, Info().m_btProduceGrade);
    EXPECT_EQ(0, Info().m_nProduceExp);
    // Learning a producing profession forgets the known recipes; learning the gathering one above
    // kept them.
    EXPECT_EQ(0, player.HasRecipe(5));
    EXPECT_EQ((std::vector<int>{St::kProduceLearned}), flags());

    // The branch belongs to producing, so side 1 changes nothing and raises no flag; the check
    // after the next record would show one.
    Apply(PacketType::KELGP_G_TYPE_PRODUCEBRANCH, Record(10).U8(8, 1).U8(9, 7));
    EXPECT_EQ(2, Info().m_btProduceBranch);
    Apply(PacketType::KELGP_G_TYPE_PRODUCEBRANCH, Record(10).U8(8, 2).U8(9, 7));
    EXPECT_EQ(7, Info().m_btProduceBranch);
    EXPECT_EQ((std::vector<int>{St::kProduceBranchChanged}), flags());

    Info().m_nProduceExp = 9;
    // The amount replaces the old experience, and only on the chosen side: the 9 on the producing
    // side stays.
    Apply(PacketType::KELGP_G_TYPE_PROFESSIONEXP, Record(9).U32(4, 321).U8(8, 1));
    EXPECT_EQ(321, Info().m_nGatherExp);
    EXPECT_EQ(9, Info().m_nProduceExp);
    EXPECT_EQ((std::vector<int>{St::kGatherExpChanged}), flags());
    Apply(PacketType::KELGP_G_TYPE_PROFESSIONEXP, Record(9).U32(4, 654).U8(8, 2));
    EXPECT_EQ(654, Info().m_nProduceExp);
    EXPECT_EQ((std::vector<int>{St::kProduceExpChanged}), flags());

    Apply(PacketType::KELGP_G_TYPE_CRAFTLEVELUP, Record(10).U8(8, 1).U8(9, 6));
    EXPECT_EQ(6, Info().m_btGatherGrade);
    EXPECT_EQ(0, Info().m_nGatherExp);
    // In this record 3 reaches the producing side, where the records above used 2. A new grade
    // starts with no experience.
    Apply(PacketType::KELGP_G_TYPE_CRAFTLEVELUP, Record(10).U8(8, 3).U8(9, 7));
    EXPECT_EQ(7, Info().m_btProduceGrade);
    EXPECT_EQ(0, Info().m_nProduceExp);
    // Flags are listed by index, not by the order in which the records came, so the producing one
    // stands first.
    EXPECT_EQ((std::vector<int>{St::kProduceGradeChanged, St::kGatherGradeChanged}), flags());
}

TEST_F(PlayerPacketTest, LevelAndRecipeListsTakeTheirWholeEntries) {
    // Three level entries announced, two and a half sent.
    Record levels(8 + 10);
    levels.U8(4, 3).U16(8, 5).U16(10, 2).U16(12, 6).U16(14, 9).U16(16, 7);
    Apply(PacketType::KELGP_G_TYPE_SKILLLEVELS, levels);
    EXPECT_EQ((CPlayerData::LevelMap{{5, 2}, {6, 9}}), player.GetSkillLevels());
    Apply(PacketType::KELGP_G_TYPE_MAGICLEVELS, levels);
    EXPECT_EQ((CPlayerData::LevelMap{{5, 2}, {6, 9}}), player.GetMagicLevels());
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kSkillLevelsLoaded]);
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kMagicLevelsLoaded]);

    // Recipe 99 is added first to show that the list replaces what was known instead of adding to
    // it.
    player.AddRecipe(99);
    // The count says 3, but 8 + 3 bytes hold two whole recipes, so the third is left out.
    Apply(PacketType::KELGP_G_TYPE_RECIPELIST, Record(8 + 8 + 3).U8(4, 3).U32(8, 41).U32(12, 42));
    ASSERT_EQ(2u, player.GetRecipes().size());
    EXPECT_EQ(0, player.HasRecipe(99));
    EXPECT_EQ(1, player.HasRecipe(42));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kRecipesLoaded]);
    Apply(PacketType::KELGP_G_TYPE_NEWRECIPE, Record(8).U32(4, 43));
    EXPECT_EQ(1, player.HasRecipe(43));
    // A newly learned recipe goes to the end of the list and counts as not yet seen.
    EXPECT_EQ(0, player.GetRecipes().back().m_nSeen);
}

TEST_F(PlayerPacketTest, TheMapScenePartOfTheInitRecordStaysInsideIt) {
    Record r = InitRecord(1);
    r.U32(32, 70).U32(36, 80).U32(56, 1000).U32(68, 4000).U32(76, 3).U32(112, 9);
    r.U32(176, 100).U32(180, 200).U32(184, 300).U32(188, 11).U32(192, 2).U32(196, 555).U32(200, 6);
    r.U16(210, uint32_t(-4)).U16(236, 12).U16(238, 30).U8(240, 20).U8(246, 1).U8(255, 2).U8(259, 1);
    r.U8(264, 5).U8(265, 15).U8(266, 6);
    // The teacher's name stands behind the last pet, so its place depends on the pet count: with
    // one pet it begins at 518. Byte 266 gives its length.
    r.Text(302 + 216, "master");
    SPlayerInitScene scene;
    ASSERT_TRUE(ReadPlayerInitScene(r.data(), r.size(), &scene));
    EXPECT_EQ(70u, scene.m_nX);
    EXPECT_EQ(80u, scene.m_nY);
    EXPECT_EQ(1000u, scene.m_nTime1001to1004[0]);
    EXPECT_EQ(4000u, scene.m_nTime1001to1004[3]);
    EXPECT_EQ(3u, scene.m_nMask1006and1007);
    EXPECT_EQ(9u, scene.m_nFamilyId);
    EXPECT_EQ(100, scene.m_nMoney);
    EXPECT_EQ(200, scene.m_nGold);
    EXPECT_EQ(300, scene.m_nSilver);
    EXPECT_EQ(555u, scene.m_nTeacherId);
    // The word at 210 is read with sign: 0xFFFC becomes -4.
    EXPECT_EQ(-4, scene.m_nValue1005);
    EXPECT_EQ(20, scene.m_btTeacherProfession);
    EXPECT_EQ(2, scene.m_btValue1001to1004[0]);
    EXPECT_EQ(5, scene.m_btKey1015);
    EXPECT_EQ(15, scene.m_btKey1014);
    EXPECT_EQ("master", scene.m_strTeacher);

    // A name longer than the record keeps what is there; none for 254.
    r.U8(266, 200);
    ASSERT_TRUE(ReadPlayerInitScene(r.data(), r.size(), &scene));
    EXPECT_EQ("master", scene.m_strTeacher);
    r.U8(266, 254);
    ASSERT_TRUE(ReadPlayerInitScene(r.data(), r.size(), &scene));
    EXPECT_EQ("", scene.m_strTeacher);
    // Pets announced past the end: no name.
    r.U8(266, 6).U8(249, 9);
    ASSERT_TRUE(ReadPlayerInitScene(r.data(), r.size(), &scene));
    EXPECT_EQ("", scene.m_strTeacher);
    // The 302 bytes of the fixed part are the least that is accepted; below that the call reports
    // failure.
    EXPECT_FALSE(ReadPlayerInitScene(r.data(), 301, &scene));
}

}  // namespace
