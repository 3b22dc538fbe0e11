// The pet records, the pet list and the pet bank: indices kept in step
// with removals, skill slots and levels, the learning test and the skill
// tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/PetModels.h"
#include "tests/client/data/TooltipFixture.h"

namespace {

using tablestest::Columns;

// Each test starts from small skill and pet tables written for it, loaded, and bound to an empty
// pet list, so its expected levels and tips follow from the rows written here.
class PetModelsTest : public tooltiptest::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        // Skill 1 "bite"; skill 2 "claw" needs pet level 5, learning level
        // 20 and bite at 3 for its first level; the word of level 12 is
        // not a requirement. Pet kind 2 uses magics.
        WriteRows("PetSkill.csv", {Columns{"1", "bite", "d"}, Columns{"2", "claw", "d"}});
        // A row's key packs the level into the high word and the skill into the low word: 65538 is
        // 1 * 65536 + 2, claw at level 1, and 131074 is claw at level 2. Bite gets all ten levels,
        // so a test can put it at its last one.
        std::vector<Columns> levels;
        for (int level = 1; level <= 10; ++level)
            levels.push_back(Columns{std::to_string(level * 65536 + 1), "0", "0", "0", "0", "0", "0",
                                     "bite " + std::to_string(level)});
        levels.push_back(Columns{"65538", "20", "5", std::to_string(3 * 65536 + 1), std::to_string(12 * 65536 + 1),
                                 "0", "0", "claw one"});
        levels.push_back(Columns{"131074", "0", "0", "0", "0", "0", "0", "claw two"});
        WriteRows("PetSkillLevel.csv", levels);
        WriteRows("PetLib.csv", {tablestest::Sample("PetLib.csv"),
                                 tablestest::Sample("PetLib.csv", {{0, "2"}, {5, "1"}, {6, "magic pet"}})});
        // Load comes after the rows are written, because what the tests look up comes from the
        // files as they stand at that moment.
        Load();
        pets.Bind(&player, &tool, &tooltip);
    }
    // Call this only while the list has room: a fourth AddPet gives null, and the reference
    // returned here needs a real pet.
    CPetRecord& Pet(int kind = 1) {
        CPetRecord* pet = pets.AddPet(kind);
        EXPECT_NE(nullptr, pet);
        return *pet;
    }

    PetList pets;
};

TEST_F(PetModelsTest, TheListKeepsItsIndicesWithItsPets) {
    // The experience doubles as a tag, so that after a removal the test can tell which pet an
    // index leads to.
    for (int i = 0; i < 3; ++i)
        Pet().m_nExp = i;
    EXPECT_TRUE(pets.IsFull());
    EXPECT_EQ(nullptr, pets.AddPet(1));
    EXPECT_EQ(3, pets.GetCount());

    pets.SetShownPetIndex(2);
    pets.SetFightPetIndex(0);
    // Pet 0 is the fighting pet and goes, so the fight index falls to -1. The shown pet moves down
    // from index 2 to 1 and must still be the one tagged 2.
    pets.RemoveAt(0);
    EXPECT_EQ(1, pets.GetShownIndex());
    EXPECT_EQ(-1, pets.GetFightIndex());
    EXPECT_EQ(2, pets.GetShownPet()->m_nExp);
    EXPECT_EQ(nullptr, pets.GetFightPet());
    // Two pets are left, so 2 is already past the end; both calls must leave the count alone.
    pets.RemoveAt(2);
    pets.RemoveAt(-1);
    EXPECT_EQ(2, pets.GetCount());

    // With two pets only 0 and 1 are valid; setting anything else leaves no fighting pet instead
    // of a dangling index.
    for (int index : {-1, 2, 7}) {
        pets.SetFightPetIndex(index);
        EXPECT_EQ(-1, pets.GetFightIndex()) << index;
    }
    pets.SetFightPetIndex(1);
    EXPECT_EQ(1, pets.GetFightIndex());
    pets.Clear();
    EXPECT_EQ(-1, pets.GetFightIndex());
    EXPECT_EQ(-1, pets.GetShownIndex());
}

TEST_F(PetModelsTest, TheBankHoldsSixPlacesAndTheirSelection) {
    PetBankData bank;
    bank.Bind(&tool, &tooltip);
    // The capacity is held between 0 and 6: 9 becomes 6 here, and -3 becomes 0 further down.
    bank.SetCapacity(9);
    EXPECT_EQ(6, bank.GetPlaceCount());
    EXPECT_EQ(1, bank.IsReceived());
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(nullptr, bank.CreateAt(i, 1));
    EXPECT_EQ(nullptr, bank.CreateAt(0, 1));  // taken
    EXPECT_EQ(nullptr, bank.CreateAt(6, 1));
    EXPECT_EQ(1, bank.GetAt(5)->m_nImageId);

    // GetFlagged answers only for a place that GetAtAndFlag has selected before, so a pet that
    // merely exists gives null.
    EXPECT_EQ(nullptr, bank.GetFlagged(1));
    EXPECT_EQ(bank.GetAt(1), bank.GetAtAndFlag(1));
    EXPECT_EQ(bank.GetAt(1), bank.GetFlagged(1));
    bank.RemoveAt(1);
    EXPECT_EQ(nullptr, bank.GetAt(1));
    // Selecting an empty place must leave no mark behind, or the pet created there next would
    // appear selected.
    EXPECT_EQ(nullptr, bank.GetAtAndFlag(1));
    ASSERT_NE(nullptr, bank.CreateAt(1, 1));
    EXPECT_EQ(nullptr, bank.GetFlagged(1));  // a new pet is not selected

    // Place 2 still held a pet; after shrinking to two places it can no longer be reached.
    bank.SetCapacity(2);
    EXPECT_EQ(2, bank.GetPlaceCount());
    EXPECT_EQ(nullptr, bank.GetAt(2));
    bank.SetCapacity(-3);
    EXPECT_EQ(0, bank.GetPlaceCount());
    EXPECT_EQ(nullptr, bank.GetAtAndFlag(0));
}

TEST_F(PetModelsTest, SkillSlotsComeFromTheSkillOrMagicTable) {
    CPetRecord& skills = Pet(1);  // pet type 2: skills
    CPetRecord& magics = Pet(2);
    for (CPetRecord* pet : {&skills, &magics}) {
        // ClearSkillSlotsFrom is what gives a pet its places, so a slot set before that call is
        // dropped.
        pet->SetSkillSlot(0, 1u << 16 | 1);  // no places yet
        EXPECT_EQ(nullptr, pet->GetSkillSlot(0));
        pet->ClearSkillSlotsFrom(3);
        pet->SetSkillSlot(0, 1u << 16 | 1);
        pet->SetSkillSlot(1, 9u << 16 | 1);  // not in the table
        pet->SetSkillSlot(3, 1u << 16 | 1);  // past the places
        // The count is of places, not of filled ones: only slot 0 holds a skill, and the count is
        // still 3.
        EXPECT_EQ(3, pet->GetSkillSlotCount());
        EXPECT_EQ(nullptr, pet->GetSkillSlot(1));
        EXPECT_EQ(nullptr, pet->GetSkillSlot(3));
    }
    const SSkillEntry* skill = skills.GetSkillSlot(0);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ("重击", skill->m_strName);
    EXPECT_EQ("UIGame\\Icon\\skill1.mgff", skill->m_strIcon);
    // The expected tip is built afresh by the shared tooltip, which is reset first so that no
    // earlier text gets in.
    tooltip.Reset();
    tooltip.AddSkillLevelLines(1, 1);
    EXPECT_EQ(tooltip.GetText(), skill->m_strTooltip);
    const SSkillEntry* magic = magics.GetSkillSlot(0);
    ASSERT_NE(nullptr, magic);
    EXPECT_EQ("火球", magic->m_strName);
    EXPECT_EQ("UIGame\\Icon\\magic1.mgff", magic->m_strIcon);

    skills.ClearSkillSlotsFrom(1);
    EXPECT_EQ(1, skills.GetSkillSlotCount());
    EXPECT_NE(nullptr, skills.GetSkillSlot(0));
}

TEST_F(PetModelsTest, SkillLevelsReadTwentyOneWordsOfLevelsOneToTen) {
    CPetRecord& pet = Pet();
    pet.m_SkillLevels[99] = 1;  // emptied first
    std::vector<uint32_t> words;
    // The first 21 of these 25 words are read, skills 100 to 120. Three of them are spoiled below,
    // which leaves 21 - 3 = 18 entries.
    for (uint32_t i = 0; i < 25; ++i)
        words.push_back(1u << 16 | (100 + i));
    words[3] = 11u << 16 | 7;  // level 11
    words[4] = 0xFFFF;         // level 0
    words[5] = 2u << 16 | 100;  // a second level of skill 100
    pet.SetSkillLevels(words.data(), int(words.size()));
    EXPECT_EQ(18u, pet.m_SkillLevels.size());
    // The first word for skill 100 wins; the later one with level 2 is logged as a repeat and
    // dropped.
    EXPECT_EQ(1, pet.GetSkillLevel(100));
    EXPECT_EQ(0, pet.GetSkillLevel(7));
    EXPECT_EQ(1, pet.GetSkillLevel(120));
    EXPECT_EQ(0, pet.GetSkillLevel(121));  // the 22nd word
    EXPECT_TRUE(Logged("第1只宠物的技能7等级11越界"));
    EXPECT_TRUE(Logged("第1只宠物的技能65535等级0越界"));
    EXPECT_TRUE(Logged("第1只宠物的技能100出现重复"));
}

TEST_F(PetModelsTest, LearningALevelAndWhetherItMayBeLearned) {
    CPetRecord& pet = Pet();
    pet.m_nSkillPoints = 1;
    pet.LearnSkillLevel(1);
    EXPECT_EQ(1, pet.GetSkillLevel(1));
    EXPECT_EQ(0, pet.m_nSkillPoints);
    // No points are left, yet the level still rises to 2; the points stop at 0 instead of going
    // negative.
    pet.LearnSkillLevel(1);
    EXPECT_EQ(2, pet.GetSkillLevel(1));
    EXPECT_EQ(0, pet.m_nSkillPoints);

    pet.m_SkillLevels[1] = 10;
    pet.m_nSkillPoints = 2;
    pet.LearnSkillLevel(1);
    EXPECT_EQ(10, pet.GetSkillLevel(1));
    EXPECT_EQ(1, pet.m_nSkillPoints);
    // The two checks part at level 10: CanLearnSkill also refuses a skill that is at its last
    // level, while MeetsSkillRequirements looks at the needs alone.
    EXPECT_EQ(0, pet.CanLearnSkill(1));
    EXPECT_EQ(1, pet.MeetsSkillRequirements(1));

    // Claw's first level: pet level 5, learning level 20, bite at 3.
    const struct {
        int level, learning, bite, can;
    } cases[] = {
        {5, 20, 3, 1}, {4, 20, 3, 0}, {5, 19, 3, 0}, {5, 20, 2, 0}, {70, 200, 10, 1},
    };
    for (const auto& c : cases) {
        pet.m_nLevel = int16_t(c.level);
        pet.m_nLearnLevel = int16_t(c.learning);
        pet.m_SkillLevels[1] = c.bite;
        EXPECT_EQ(c.can, pet.CanLearnSkill(2)) << c.level << " " << c.learning << " " << c.bite;
        EXPECT_EQ(c.can, pet.MeetsSkillRequirements(2));
    }
    // The level 12 word is reported but does not block learning, since the first case passed in
    // spite of it.
    EXPECT_TRUE(Logged("错误的宠物技能等级要求, 等级12"));
    EXPECT_EQ(0, pet.CanLearnSkill(3));
    EXPECT_TRUE(Logged("发现无法解析的宠物技能ID: 3"));
    pet.m_SkillLevels[2] = -1;
    EXPECT_EQ(0, pet.MeetsSkillRequirements(2));
    EXPECT_TRUE(Logged("宠物技能等级越界技能2, 等级-1"));
}

TEST_F(PetModelsTest, TheSkillTipShowsTheNextLevelsNeeds) {
    CPetRecord& pet = Pet();
    pet.m_nLevel = 3;
    pet.m_nLearnLevel = 30;
    pet.m_SkillLevels[1] = 4;
    // The pet is level 3 where 5 is needed, so that line alone carries 63488; learning level 30
    // covers 20 and bite 4 covers 3.
    EXPECT_EQ(std::string("#65298claw\n#65535STR_LEVEL1\n"
                          "#65535STR_TRAINING_REQ_LEVEL 20STR_P_LEVEL\n"
                          "#63488STR_P_REQ_PET_LEVEL 5STR_P_LEVEL\n"
                          "#65535STR_REQUEST bite 3STR_P_LEVEL\n"
                          "#65535claw one\n"),
              pet.BuildSkillTip(2));

    // Once a level is known the tip gives its text first and then the next level. Claw's second
    // level has zeros for its needs, so no requirement lines appear.
    pet.m_SkillLevels[2] = 1;
    EXPECT_EQ(std::string("#65298claw\n#65535STR_LEVEL1\nclaw one\n\nSTR_NEXT_LEVEL\n#65535claw two\n"),
              pet.BuildSkillTip(2));
    // Level 10 is the last, so the part about a next level is left out.
    pet.m_SkillLevels[1] = 10;
    EXPECT_EQ(std::string("#65298bite\n#65535STR_LEVEL10\nbite 10\n"), pet.BuildSkillTip(1));
    EXPECT_EQ(nullptr, pet.BuildSkillTip(3));
    EXPECT_TRUE(Logged("发现无法解析的宠物技能3"));

    // A prerequisite the table lacks is named as unknown and unmet.
    WriteRows("PetSkillLevel.csv", {Columns{"65538", "0", "0", std::to_string(2 * 65536 + 9), "0", "0", "0", "x"}});
    Load();
    // With claw forgotten again the tip goes back to describing level 1, the only row rewritten.
    pet.m_SkillLevels.erase(2);
    EXPECT_EQ(std::string("#65298claw\n#65535STR_LEVEL1\n#63488STR_REQUEST STR_UNKNOW_SKILL 2STR_P_LEVEL\n#65535x\n"),
              pet.BuildSkillTip(2));
}

TEST_F(PetModelsTest, PetLevelsUseTheirOwnTable) {
    EXPECT_EQ(5, PetLevelExp(1));
    EXPECT_EQ(7589600, PetLevelExp(69));
    // Level 69 is the last with a need; 70 and 0 lie outside the table and give 0.
    EXPECT_EQ(0, PetLevelExp(70));
    EXPECT_EQ(0, PetLevelExp(0));
}

}  // namespace
