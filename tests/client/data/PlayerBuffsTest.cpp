// The item-use status effects: announcements into the status-effect list
// with their properties, the effects items consume, the item-use check and
// the refresh of the dialogs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/RecipeTables.h"
#include "client/data/StatusEffectList.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using Props = std::map<int32_t, int32_t>;

// The effect list, the buffs and two recording view managers are wired together here, so a test
// can read both the resulting effects and which dialogs were told.
class PlayerBuffsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<tablestest::Columns> statuses;
        // Every effect code the tests announce gets a row, so an effect that stays absent was
        // refused by the buffs and not for want of a table entry.
        for (int code = 1001; code <= 1018; ++code)
            statuses.push_back({std::to_string(code), "s", "s", "0", "0", "d"});
        WriteRows("SpecialStatusLib.csv", statuses);
        Load();
        status.Bind(&tables, &context);
        buffs.m_pStatus = &status;
        buffs.m_pMapUIMgr = &mapViews;
        buffs.m_pFightUIMgr = &fightViews;
    }
    // The properties of an active effect; "absent" when it is not.
    std::string Effect(int code) {
        // The text is the seconds left followed by each property as key=value, such as "10s
        // 100=4". An effect announced without a time shows -1s.
        const SStatusEffect* e = status.Find(code);
        if (!e)
            return "absent";
        std::string text = std::to_string(e->m_nSecondsLeft) + "s";
        for (const auto& p : e->m_Props)
            text += " " + std::to_string(p.first) + "=" + std::to_string(p.second);
        return text;
    }
    SUseItemCheck Check(const Props& props) {
        SItemStatusProp item;
        item.conditions = props;
        SUseItemCheck check;
        // The result starts out dirty, so a check that passes has to clear both the flag and the
        // message itself.
        check.m_bRefused = 7;
        check.m_strMessage = "old";
        buffs.CheckUseItem(item, &check);
        return check;
    }

    SEffectContext context;
    StatusEffectList status;
    PlayerBuffs buffs;
    scenetest::RecordingViews mapViews, fightViews;
};

TEST_F(PlayerBuffsTest, AnnouncementsBecomeEffectsWithTheirProperties) {
    // Times go in as milliseconds and are read back as seconds. Value 4 for 10000 ms with selector
    // 2 becomes effect 1002 with 10 s and property 100 at 4.
    buffs.SetEffect1001to1004(4, 10000, 2);
    buffs.SetEffect1004(6, 2000);
    // The strength of 1005 is stored negated: 3 becomes -3.
    buffs.SetEffect1005(3, 5000);
    // The argument is a set of bits: 3 sets both 1006 and 1007, while 1 or 2 sets just one of
    // them.
    buffs.SetEffectById(3);
    buffs.SetEffect1008or1009(2, 7000);
    buffs.SetEffect1008(8000);
    // The selectors do not follow the order of the codes: 2 leads to 1013 and 4 leads to 1011.
    buffs.SetEffectFromTable(9, 3000, 2);
    buffs.SetEffectFromTable(8, 3000, 4);
    buffs.SetEffect1012(-7, 1000);
    // These effects take a key instead of a strength. For 1014, 15 stands for -50 and 5 for 50;
    // for 1015, 5 gives 104=10 and 105=1.
    buffs.SetEffect1014(15, 4000);
    buffs.SetEffect1015(5, 6000);
    buffs.SetEffect1016(12);
    const std::map<int, std::string> expected = {
        {1001, "absent"},       {1002, "10s 100=4"},       {1004, "2s 100=6"}, {1005, "5s 101=-3"},
        {1006, "-1s"},          {1007, "-1s"},             {1008, "8s"},       {1009, "7s"},
        {1010, "absent"},       {1011, "3s 102=8"},        {1012, "1s 102=-7"}, {1013, "3s 102=9"},
        {1014, "4s 103=-50"},   {1015, "6s 104=10 105=1"}, {1016, "-1s 106=12"}, {1017, "absent"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, Effect(e.first)) << e.first;
    EXPECT_EQ(-7, buffs.GetEffect1012Value());
    EXPECT_TRUE(buffs.HasEffect1008());

    // Keys and selectors no effect answers do nothing; the removing ones
    // remove.
    buffs.SetEffect1014(7, 1000);
    buffs.SetEffect1015(3, 1000);
    buffs.SetEffect1001to1004(1, 1000, 5);
    buffs.SetEffectFromTable(1, 1000, 0);
    buffs.SetEffect1008or1009(3, 1000);
    EXPECT_EQ("4s 103=-50", Effect(1014));
    EXPECT_EQ("6s 104=10 105=1", Effect(1015));
    EXPECT_EQ("absent", Effect(1001));
    EXPECT_EQ("absent", Effect(1010));
    // A known key replaces the running effect, time included: -50 for 4 s becomes 50 for 1 s.
    buffs.SetEffect1014(5, 1000);
    EXPECT_EQ("1s 103=50", Effect(1014));
    // Removal has its own key for each effect: 10 for 1014, but 0 for 1015 and 1016.
    buffs.SetEffect1014(10, 1000);
    buffs.SetEffect1015(0, 1000);
    buffs.SetEffect1016(0);
    EXPECT_EQ("absent", Effect(1014));
    EXPECT_EQ("absent", Effect(1015));
    EXPECT_EQ("absent", Effect(1016));
    buffs.SetEffect1015(1, 1000);
    EXPECT_EQ("1s 104=1 105=0", Effect(1015));
    buffs.SetEffect1015(2, 1000);
    EXPECT_EQ("1s 104=1 105=1", Effect(1015));
    status.RemoveEffect(1012);
    // A missing effect reads as value 0, so callers need not test for it first.
    EXPECT_EQ(0, buffs.GetEffect1012Value());
}

TEST_F(PlayerBuffsTest, TheItemUseCheckLimitsStackingAndRefusesWhatIsActive) {
    EXPECT_EQ(0, Check({{20, 1001}, {10, 3000}, {100, 2}}).m_bRefused);  // nothing active
    EXPECT_EQ("", Check({{20, 1001}}).m_strMessage);

    // The remaining time and the item's time are added and compared with 172800 s. With 170000 s
    // left, 2800 more is refused and 2799 is allowed, so the limit itself already refuses.
    buffs.SetEffect1001(2, 170000 * 1000);
    const struct {
        Props item;
        int refused;
    } cases[] = {
        {{{20, 1001}, {10, 3000}, {100, 2}}, 1},  // 173000 s of the same strength
        {{{20, 1001}, {10, 2800}, {100, 2}}, 1},  // 172800 exactly
        {{{20, 1001}, {10, 2799}, {100, 2}}, 0},
        {{{20, 1001}, {10, 3000}, {100, 3}}, 0},  // another strength
        {{{20, 1001}, {10, 3000}}, 0},            // the item carries none
        {{{20, 1001}, {100, 2}}, 0},              // no time
        {{{20, 999}, {10, 3000}, {100, 2}}, 0},
        {{{10, 3000}, {100, 2}}, 0},              // no code
    };
    for (const auto& c : cases) {
        const SUseItemCheck check = Check(c.item);
        EXPECT_EQ(c.refused, check.m_bRefused) << check.m_strMessage;
        EXPECT_EQ(c.refused ? "STR_ITEM_TIME_LIMIT" : "", check.m_strMessage);
    }

    buffs.SetEffect1005(4, 100000 * 1000);
    // The running strength is -4, because 1005 negates it, so an item matches with -4 and not with
    // 4. The sum 100000 + 72800 meets the limit exactly.
    EXPECT_EQ(1, Check({{20, 1005}, {10, 72800}, {101, -4}}).m_bRefused);
    EXPECT_EQ(0, Check({{20, 1005}, {10, 72800}, {101, 4}}).m_bRefused);

    // 1008 has a lower limit and no strength to compare: 21600 + 7200 = 28800 is refused, one
    // second less is not.
    buffs.SetEffect1008(21600 * 1000);
    EXPECT_EQ(1, Check({{20, 1008}, {10, 7200}}).m_bRefused);
    EXPECT_EQ(0, Check({{20, 1008}, {10, 7199}}).m_bRefused);

    buffs.SetEffectById(1);
    buffs.SetEffect1017(1);
    // For these codes time plays no part: the item is refused as long as the effect is active,
    // with a different message.
    for (int code : {1006, 1017}) {
        const SUseItemCheck check = Check({{20, code}});
        EXPECT_EQ(1, check.m_bRefused) << code;
        EXPECT_EQ("STR_ITEM_HAS_STAT", check.m_strMessage);
    }
    // Only bit 1 was set above, so 1007 is not active and its item may be used.
    EXPECT_EQ(0, Check({{20, 1007}}).m_bRefused);
}

TEST_F(PlayerBuffsTest, ConsumedEffectsGoWithAChatLineAndANotice) {
    scenetest::SceneHooksScope hooks;
    // With nothing to consume both calls return 0 and stay silent; a line or notice here would
    // tell the player of a rescue that never happened.
    EXPECT_EQ(0, buffs.UseReviveItem());
    EXPECT_EQ(0, buffs.UseNoExpLossItem());
    EXPECT_TRUE(hooks.chat.lines.empty());
    EXPECT_TRUE(Notices().empty());

    buffs.SetEffectById(3);
    EXPECT_EQ(1, buffs.UseReviveItem());
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ(1, buffs.UseNoExpLossItem());
    EXPECT_EQ("absent", Effect(1006));
    EXPECT_EQ("absent", Effect(1007));
    using Line = std::pair<std::string, int>;
    // Each consumed effect gives one chat line and one notice, in the order of the calls.
    EXPECT_EQ((std::vector<Line>{{"STR_PLAYER_RELIVE", 7}, {"STR_PLAYER_NOLOSTEXP", 7}}), hooks.chat.lines);
    EXPECT_EQ((std::vector<std::string>{"STR_PLAYER_RELIVE", "STR_PLAYER_NOLOSTEXP"}), Notices());
}

TEST_F(PlayerBuffsTest, RefreshTellsTheDialogsAndEmptiesTheNotes) {
    buffs.SetEffect1001(2, 1000);
    buffs.Refresh();
    // A change to 1001 concerns the status display alone; 1012, below, also makes both view
    // managers refresh their combat values.
    EXPECT_EQ((std::vector<std::string>{"status"}), mapViews.Take());
    EXPECT_TRUE(fightViews.Take().empty());
    EXPECT_TRUE(status.m_Changes.empty());

    buffs.SetEffect1012(2, 1000);
    buffs.Refresh();
    EXPECT_EQ((std::vector<std::string>{"combat", "status"}), mapViews.Take());
    EXPECT_EQ((std::vector<std::string>{"combat"}), fightViews.Take());

    // Without the map views the fight views must still be told, and the notes must still be
    // emptied, or the next refresh would repeat them.
    buffs.m_pMapUIMgr = nullptr;
    buffs.SetEffect1012(3, 1000);
    buffs.Refresh();
    EXPECT_EQ((std::vector<std::string>{"combat"}), fightViews.Take());
    EXPECT_TRUE(status.m_Changes.empty());
}

TEST_F(PlayerBuffsTest, TheInitRecordsEffectsAreAppliedByTheirValues) {
    SPlayerInitScene init;
    init.m_btValue1001to1004[0] = 1;  // 1 or less: not applied
    init.m_btValue1001to1004[2] = 5;
    // Index 2 stands for effect 1003, and a value of 5 is above 1, so the entry is applied with
    // its own 3000 ms.
    init.m_nTime1001to1004[2] = 3000;
    init.m_nValue1005 = 2;
    init.m_nTime1005 = 4000;
    init.m_nMask1006and1007 = 2;
    init.m_nTime1009 = 9000;
    // Index 3 leads to 1011, in line with selector 4 of SetEffectFromTable.
    init.m_btValue1010to1013[3] = 6;
    init.m_nTime1010to1013[3] = 1000;
    init.m_btKey1014 = 5;
    init.m_nTime1014 = 2000;
    init.m_nValue1016to1018[2] = 4;
    buffs.ApplyInitEffects(init);
    const std::map<int, std::string> expected = {
        {1001, "absent"}, {1003, "3s 100=5"},  {1005, "4s 101=-2"}, {1006, "absent"}, {1007, "-1s"},
        {1008, "absent"}, {1009, "9s"},        {1011, "1s 102=6"},  {1014, "2s 103=50"}, {1015, "absent"},
        {1018, "-1s 106=4"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, Effect(e.first)) << e.first;
    // ApplyInitEffects refreshes by itself: the map views hear of it once for the whole record,
    // and no notes are left for a later Refresh.
    EXPECT_EQ((std::vector<std::string>{"status"}), mapViews.Take());
    EXPECT_TRUE(status.m_Changes.empty());
}

}  // namespace
