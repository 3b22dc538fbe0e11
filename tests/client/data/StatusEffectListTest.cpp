// The status effects: stored, counted down in whole seconds with their
// fade, removed, noted for the dialog, and their tooltips.
#include <gtest/gtest.h>

#include "client/data/StatusEffectList.h"
#include "tests/client/data/TableFixture.h"

namespace {

using tablestest::Columns;

class StatusEffectListTest : public tablestest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        dir.write("ResLib/gamestring.txt", "STR_ERROR_1=(error)\r\nSTR_CLICK_RIGHT_CANCAL=right click\r\n");
        // The two rows are opposites: poison has 300 in its fourth column, where its fade starts,
        // and shield has 0 there and a 1 in the next, which goes with the right-click line in its
        // tooltip.
        WriteRows("SpecialStatusLib.csv", {Columns{"1", "poison", "poison", "300", "0", "hurts <100=prop> a turn"},
                                          Columns{"2", "shield", "shield", "0", "1", "blocks"}});
        ASSERT_EQ(1, tool.Init());
        list.Bind(&tool, &context);
    }
    // Takes the notes and leaves the list's own map empty, so each check sees what changed since
    // the last call.
    std::map<int32_t, int32_t> Notes() {
        std::map<int32_t, int32_t> notes;
        notes.swap(list.m_Changes);
        return notes;
    }

    SEffectContext context;
    StatusEffectList list;
};

TEST_F(StatusEffectListTest, TimesAreWholeSecondsAndChangesAreNoted) {
    list.SetEffect(90500, 1, {{100, 7}});
    ASSERT_NE(nullptr, list.Find(1));
    EXPECT_EQ(90, list.Find(1)->m_nSecondsLeft);
    // 90 seconds is inside the fading range, but SetEffect leaves the fade at -1; Tick works it
    // out.
    EXPECT_EQ(-1, list.Find(1)->m_nFade);
    EXPECT_EQ(7, list.Find(1)->m_Props.at(100));
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, StatusEffectList::kAdded}}), Notes());

    // Setting a status again replaces it whole: the old property 100 goes as well as the old time.
    list.SetEffect(5000, 1, {});
    EXPECT_EQ(5, list.Find(1)->m_nSecondsLeft);
    EXPECT_TRUE(list.Find(1)->m_Props.empty());
    list.SetEffect(1000, 99, {});  // a status the table lacks
    list.RemoveEffect(42);
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, StatusEffectList::kUpdated}}), Notes());

    // A time of 0 removes the status, while a negative one, used below, means no limit.
    list.SetEffect(0, 1, {});
    EXPECT_EQ(nullptr, list.Find(1));
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, StatusEffectList::kRemoved}}), Notes());
}

TEST_F(StatusEffectListTest, TheCountdownCarriesMillisecondsAndRemovesWhatRunsOut) {
    list.SetEffect(-1, 2, {});
    list.SetEffect(500, 1, {});  // stored with 0 seconds: gone at the next second
    Notes();
    list.Tick(999);
    EXPECT_NE(nullptr, list.Find(1));
    list.Tick(1);
    EXPECT_EQ(nullptr, list.Find(1));
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, StatusEffectList::kRemoved}}), Notes());

    list.SetEffect(10000, 1, {});
    // 2500 ms take off two seconds and carry 500 ms. Another 400 makes 900, still short of a
    // second, and the last 100 completes it, so 8 becomes 7.
    list.Tick(2500);
    EXPECT_EQ(8, list.Find(1)->m_nSecondsLeft);
    EXPECT_EQ(1, list.Find(1)->m_bChanged);
    list.Tick(400);
    EXPECT_EQ(8, list.Find(1)->m_nSecondsLeft);
    list.Tick(100);
    EXPECT_EQ(7, list.Find(1)->m_nSecondsLeft);
    list.Tick(60000);
    EXPECT_EQ(nullptr, list.Find(1));
    ASSERT_NE(nullptr, list.Find(2));  // no time limit
    EXPECT_EQ(-1, list.Find(2)->m_nSecondsLeft);
    EXPECT_EQ(0, list.Find(2)->m_bChanged);
}

TEST_F(StatusEffectListTest, TheIconFadesEveryTwoHundredSecondsBelowValueA) {
    const struct {
        int left;
        int fade;
    } cases[] = {{301, -1}, {300, -1}, {299, 252}, {200, 0}, {150, -127}, {101, -251}, {100, 254}, {1, 3}};
    for (const auto& c : cases) {
        // One second more is set and then ticked away, which leaves exactly the wanted seconds and
        // lets Tick compute the fade. At 300 there is none yet; below that it falls from 252
        // through 0 at 200 to -251 at 101, then starts over with 254 at 100.
        list.SetEffect((c.left + 1) * 1000, 1, {});
        list.Tick(1000);
        ASSERT_NE(nullptr, list.Find(1));
        EXPECT_EQ(c.fade, list.Find(1)->m_nFade) << c.left;
    }
}

TEST_F(StatusEffectListTest, TooltipsExpandTheDescription) {
    list.SetEffect(60000, 1, {{100, 7}});
    list.SetEffect(-1, 2, {});
    // <100=prop> is replaced by the effect's value for property 100, here 7. The <hms> mark stays
    // in the text, and a status without a limit has no such line.
    EXPECT_STREQ("poison\nhurts 7 a turn\n<hms>\n", list.BuildTooltip(1));
    EXPECT_STREQ("shield\nblocks\nright click\n", list.BuildTooltip(2));
    EXPECT_EQ(nullptr, list.BuildTooltip(3));
    list.Clear();
    EXPECT_TRUE(list.m_Effects.empty());
    EXPECT_TRUE(list.m_Changes.empty());
}

}  // namespace
