// The learned skill and magic lists, and the study lists an NPC's teach
// list fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/SkillLists.h"
#include "tests/client/data/TooltipFixture.h"

namespace {

using tooltiptest::Columns;

// A text field the tables read as empty.
std::string Field(const std::string& text) { return text.empty() ? "\"\"" : text; }

// A skill row: (id, level) of a category, with a name and an icon.
Columns Skill(int id, int level, int category, const std::string& name, const std::string& icon = "ic") {
    // Columns not named here keep the values of the sample row, so a test row differs just in what
    // the lists look at.
    return tablestest::Sample("SkillLib.csv", {{0, std::to_string(id)},
                                               {1, std::to_string(level)},
                                               {2, std::to_string(category)},
                                               {15, Field(name)},
                                               {16, Field(icon)}});
}

// The magic table has its name in column 14, one before the skill table's 15.
Columns Magic(int id, int level, int category, const std::string& name) {
    return tablestest::Sample(
        "magicLib.csv", {{0, std::to_string(id)}, {1, std::to_string(level)}, {2, std::to_string(category)}, {14, Field(name)}});
}

// The teach list as received: frame header, list id, count, skill flag,
// then 16-byte entries {money, potential, id, required level, level}.
struct TeachList {
    // The four filler bytes stand for the frame header. With the list id (4), count (2), flag (1)
    // and padding (1) the first entry starts at byte 12.
    std::string bytes;
    TeachList(int32_t listId, uint16_t count, uint8_t isSkill) : bytes(4, '\x55') {
        Int(listId, 4);
        Int(count, 2);
        bytes += char(isSkill);
        bytes += '\0';
    }
    // Appends the lowest byte first, whatever the byte order of the machine: 77 in four bytes
    // becomes 77, 0, 0, 0.
    void Int(uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(v >> (8 * i));
    }
    TeachList& Entry(int32_t money, int32_t potential, int32_t id, uint16_t requiredLevel, uint8_t level) {
        Int(uint32_t(money), 4);
        Int(uint32_t(potential), 4);
        Int(uint32_t(id), 4);
        Int(requiredLevel, 2);
        bytes += char(level);
        bytes += '\0';
        return *this;
    }
    // The pointer goes stale when bytes grows, so it is taken after the last entry is added.
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes.data()); }
};

class SkillListsTest : public tooltiptest::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        // The gaps in these rows drive the tests: skill 3 has two levels, 8 has no level 1 row, 4
        // has no icon, 7 and 9 have no name, and 6 has no row.
        WriteRows("SkillLib.csv", {Skill(2, 1, 1, "two"), Skill(3, 1, 3, "three"), Skill(3, 2, 3, "three+"),
                                   Skill(4, 1, 6, "four", ""), Skill(5, 1, 7, "five"), Skill(7, 1, 2, ""),
                                   Skill(8, 2, 5, "eight"), Skill(9, 1, 6, "")});
        WriteRows("magicLib.csv", {Magic(1, 1, 1, "m1"), Magic(2, 1, 5, "m2"), Magic(3, 1, 4, "m3"),
                                   Magic(4, 1, 2, "m4"), Magic(6, 1, 3, "")});
        Load();
    }
    static std::vector<int> Ids(const std::vector<SSkillEntry>& list) {
        std::vector<int> ids;
        for (const SSkillEntry& e : list)
            ids.push_back(e.m_nId);
        return ids;
    }
    static std::vector<int> Ids(const SStudyGroup& group) {
        std::vector<int> ids;
        for (const auto& e : group.m_Entries)
            ids.push_back(e->m_nId);
        return ids;
    }
};

TEST_F(SkillListsTest, LearnedListsByCategory) {
    auto& skills = player.GetSkillLevels();
    // Skill 7 is given first but is listed after 2, so the lists come out in id order. Categories
    // 1 and 2 share the first list, 3 goes to the second and 6 to the fourth.
    skills = {{7, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}};
    SkillList list;
    ASSERT_EQ(1, list.Init(&tool, &skills, &tooltip));
    list.Rebuild();
    EXPECT_EQ((std::vector<int>{2, 7}), Ids(list.m_Lists[0]));
    EXPECT_EQ((std::vector<int>{3}), Ids(list.m_Lists[1]));
    EXPECT_TRUE(list.m_Lists[2].empty());
    EXPECT_EQ((std::vector<int>{4}), Ids(list.m_Lists[3]));  // category 7 and the missing 6: in no list
    // Count and GetEntry number the lists from 1, so 1 means m_Lists[0]; a number past the last
    // list counts 0 entries.
    EXPECT_EQ(2, list.Count(1));
    EXPECT_EQ(0, list.Count(5));

    // Skill 3 was learned at level 2, so name and tooltip must come from the table's level 2 row,
    // "three+", and not from "three".
    const SSkillEntry* three = list.GetEntry(2, 0);
    ASSERT_NE(nullptr, three);
    EXPECT_EQ(2, three->m_nLevel);
    EXPECT_EQ("three+", three->m_strName);
    EXPECT_EQ("UIGame\\Icon\\ic.mgff", three->m_strIcon);
    EXPECT_EQ(0u, three->m_strTooltip.find("#65535three+ (#59378STR_ATTACK_SKILL_3#65535)STR_SKILL_LEVEL2 2"));
    EXPECT_EQ("", list.GetEntry(1, 1)->m_strName);  // no name in the table
    // A row without an icon name gives an empty path, not a folder and extension with nothing
    // between them.
    EXPECT_EQ("", list.GetEntry(4, 0)->m_strIcon);
    // These probe both edges of each argument: list 5 and list 0 do not exist, and list 1 holds
    // two entries, so index 2 is the first past its end.
    for (auto at : {std::pair<int, int>{5, 0}, {0, 0}, {1, 2}, {1, -1}})
        EXPECT_EQ(nullptr, list.GetEntry(at.first, at.second)) << at.first << "," << at.second;

    auto& magics = player.GetMagicLevels();
    magics = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    MagicList magic;
    ASSERT_EQ(1, magic.Init(&tool, &magics, &tooltip));
    magic.Rebuild();
    EXPECT_EQ((std::vector<int>{1}), Ids(magic.m_Lists[0]));
    EXPECT_EQ((std::vector<int>{2, 4}), Ids(magic.m_Lists[1]));  // category 5 is listed here
    EXPECT_EQ((std::vector<int>{3}), Ids(magic.m_Lists[2]));
    // The count itself is the first index past the end.
    EXPECT_EQ(nullptr, magic.GetEntry(1, magic.Count(1)));
    EXPECT_EQ(nullptr, magic.GetEntry(4, 0));

    // A failed Init must not leave the former magics showing: the second list held two entries
    // before and counts 0 after the rebuild.
    EXPECT_EQ(0, magic.Init(&tool, nullptr, &tooltip));
    magic.Rebuild();
    EXPECT_EQ(0, magic.Count(2));
}

TEST_F(SkillListsTest, StudyListFromTheTeachListPacket) {
    TeachList packet(77, 6, 1);
    packet.Entry(100, 5, 2, 10, 1)
        .Entry(200, 6, 3, 20, 2)
        .Entry(300, 7, 8, 30, 2)    // only level 2 is in the table
        .Entry(400, 8, 9, 40, 1)    // no name
        .Entry(500, 9, 99, 50, 1);  // not in the table: not listed
    // The packet announces six entries, but 15 bytes are one short of a 16-byte entry. The reader
    // has to check the size it was given as well as the count.
    packet.bytes += std::string(15, '\0');  // the sixth entry is cut short
    SkillTipItem study(&tool, &tooltip);
    EXPECT_STREQ("STR_SKILL", study.GetTitle());
    // The groups and their titles are there before a packet is loaded; the packet just fills them.
    ASSERT_EQ(4, study.GetGroupCount());
    EXPECT_STREQ("STR_SKILL_4", study.GetGroup(3)->m_szName);
    study.LoadFromPacket(packet.data(), packet.bytes.size());
    EXPECT_EQ(77, study.GetListId());
    EXPECT_EQ((std::vector<int>{2}), Ids(*study.GetGroup(0)));
    EXPECT_EQ((std::vector<int>{3}), Ids(*study.GetGroup(1)));
    EXPECT_EQ((std::vector<int>{8}), Ids(*study.GetGroup(2)));
    EXPECT_EQ((std::vector<int>{9}), Ids(*study.GetGroup(3)));

    // The fields come from two places: money, potential, level and required level from the packet,
    // the name from the table row of that id and level. The group number counts from 0.
    const SStudyEntry* three = study.FindEntry(3);
    ASSERT_NE(nullptr, three);
    EXPECT_EQ(200, three->m_nMoney);
    EXPECT_EQ(6, three->m_nPotential);
    EXPECT_EQ(20, three->m_nRequiredLevel);
    EXPECT_EQ(2, three->m_nLevel);
    EXPECT_EQ(1, three->m_nGroup);
    EXPECT_EQ("three+", three->m_strName);
    EXPECT_EQ("STR_SKILL_LEVEL 2", three->m_strLevelText);
    EXPECT_EQ(0u, three->m_strTooltip.find("#65535three+"));
    // Skill 8 is listed in its group at level 2 all the same, so a null from FindEntry does not
    // prove that an id is absent from the list.
    EXPECT_EQ(nullptr, study.FindEntry(8));  // its level 1 row is missing
    // An entry without a name gets a placeholder here, while the learned list leaves the name
    // empty.
    EXPECT_EQ("未知", study.GetGroup(3)->m_Entries[0]->m_strName);

    SStudyGroup& group = *study.GetGroup(0);
    EXPECT_EQ(0, IndexOfEntryById(group, 2));
    EXPECT_EQ(-1, IndexOfEntryById(group, 3));
    // The group holds one entry, so index 1 is past the end and gives null. After the removal
    // index 0 does too.
    EXPECT_EQ(nullptr, PtrVectorAt(group, 1));
    RemoveEntryById(group, 2);
    EXPECT_TRUE(group.m_Entries.empty());
    EXPECT_EQ(nullptr, PtrVectorAt(group, 0));
}

TEST_F(SkillListsTest, MagicStudyGroupsAndShortPackets) {
    TeachList packet(5, 3, 0);
    packet.Entry(1, 1, 2, 1, 1).Entry(1, 1, 4, 1, 1).Entry(1, 1, 6, 1, 1);
    MagicTipItem study(&tool, &tooltip);
    EXPECT_STREQ("STR_MAGIC", study.GetTitle());
    ASSERT_EQ(3, study.GetGroupCount());
    study.LoadFromPacket(packet.data(), packet.bytes.size());
    EXPECT_TRUE(study.GetGroup(0)->m_Entries.empty());
    // Magic 4 of category 2 and magic 6 of category 3 share the middle group. Magic 2 is dropped
    // here, though the learned list shows it.
    EXPECT_EQ((std::vector<int>{4, 6}), Ids(*study.GetGroup(1)));  // category 5 has no group
    EXPECT_TRUE(study.GetGroup(2)->m_Entries.empty());
    EXPECT_EQ("STR_P_UNKONW", study.GetGroup(1)->m_Entries[1]->m_strName);
    EXPECT_EQ("STR_MAGIC_LEVEL 1", study.GetGroup(1)->m_Entries[0]->m_strLevelText);
    EXPECT_EQ(nullptr, study.GetGroup(3));

    // Records that end inside their header leave the list as it was.
    for (size_t size : {size_t(0), size_t(7), size_t(11)}) {
        MagicTipItem cut(&tool, &tooltip);
        cut.LoadFromPacket(packet.data(), size);
        EXPECT_TRUE(cut.GetGroup(1)->m_Entries.empty()) << size;
    }
    // A null packet is ignored whatever its size says, and the two magics loaded before stay.
    study.LoadFromPacket(nullptr, 100);
    EXPECT_EQ(2u, study.GetGroup(1)->m_Entries.size());
}

}  // namespace
