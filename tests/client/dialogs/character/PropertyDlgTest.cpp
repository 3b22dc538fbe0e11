// The character property dialog: what its refreshes show, the point
// distribution and its request, the title choice, the value tip, and the
// status bonuses a battle applies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/PlayerBuffs.h"
#include "client/data/StatusEffectList.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/wsShowTitleDlg.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/support/ReportCapture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsTitleList.h"
#include "ui/controls/wsValueTip.h"

namespace {

// U32 and I16 give the raw bytes of a value in the machine's own order, so that an expected
// request can be put together field by field and compared as one string.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// Holds a property dialog on a connected client, with the fixture's player as its data. Tests
// change player.m_Info directly, call one of the dialog's refreshes and read the controls, or
// press a button and read what was sent.
class PropertyDlgTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Gives status 1012 a row in the table before Load(); the critical value test sets an
        // effect with that id.
        WriteRows("SpecialStatusLib.csv", {{"1012", "s", "s", "0", "0", "d"}});
        Load();
        status.Bind(&tables, &context);
        bartest::WriteBarImages(dir());
        sound.Publish();
        Connect();
        std::strcpy(player.m_Info.m_szName, "Ann");
        player.m_Info.m_wLevel = 20;
        // The attributes become 10 to 14, one value each, so a control showing the wrong attribute
        // is noticed. Wisdom, index 1, therefore starts at 11.
        for (int a = 0; a < 5; ++a)
            player.m_Info.m_nAttr[a] = 10 + a;
        // Resistances are stored with 100 added, so this is the stored form of a shown 0.
        for (int32_t& r : player.m_Info.m_nResistA)
            r = 100;
        // The corner (50, 10) matters to the drop-down test, which adds it to the list's own
        // offset.
        dlg = mgr().TCreateWindow<CUIPropertyDlg>("NewProperty", 0, 50, 10, 300, 420);
        ASSERT_EQ(1, dlg->Create(&client, &player));
        PropertyLinks links;
        links.pick = &pick;
        dlg->SetLinks(links);
        buffs.m_pStatus = &status;
        g_pPlayerBuffs = &buffs;
    }
    // The global points at a member of this fixture, so it is cleared before the fixture is
    // destroyed and later tests cannot reach a dead object.
    void TearDown() override {
        g_pPlayerBuffs = nullptr;
        ModelFixture::TearDown();
    }
    // A missing control yields a text that no test expects, so the comparison fails with a
    // readable message instead of dereferencing null.
    static std::string Text(const wsControl* c) { return c ? c->Name() : "(none)"; }
    static uint16_t Colour(const wsControl* c) { return uint16_t(c->m_dwTextColor & 0xFFFF); }
    // Calls the dialog's handler directly, without going through the mouse or the button's enabled
    // state. Limits seen after a press are therefore the handler's own.
    void Press(int id) { dlg->OnCtrlNotify(wsButton::kNotifyClick, id, dlg->GetControl(id)); }

    uitest::RecordingSound sound;
    CursorPickState pick;
    SEffectContext context;
    StatusEffectList status;
    PlayerBuffs buffs;
    CUIPropertyDlg* dlg = nullptr;
};

TEST_F(PropertyDlgTest, TheLevelIsShownUpTo70AndNeedsNoExperienceOutsideTheTable) {
    // Levels above 70 are shown as 70 and need 0 experience, and level 0 also needs 0 but keeps
    // its own label. Only level 1 takes its need from the table.
    const struct {
        uint16_t level;
        const char* shown;
        int need;
    } cases[] = {{71, "LV 70", 0}, {200, "LV 70", 0}, {0, "LV 0", 0}, {1, "LV 1", PlayerLevelExp(1)}};
    player.m_Info.m_nExp = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        player.m_Info.m_wLevel = c.level;
        dlg->RefreshBaseInfo();
        EXPECT_EQ(c.shown, Text(dlg->m_pLevel));
        EXPECT_EQ("5/" + std::to_string(c.need), Text(dlg->m_pExpText));
    }
    // If the table gave 0 for level 1, that case would look just like the ones outside the table
    // and prove nothing.
    EXPECT_NE(0, PlayerLevelExp(1)) << "the last case needs a table entry";
}

TEST_F(PropertyDlgTest, WithoutFreePointsEveryPointButtonAndTheChangeButtonAreOff) {
    for (int points : {0, 2}) {
        SCOPED_TRACE(points);
        player.m_Info.m_wFreePoints = uint16_t(points);
        dlg->RefreshBaseInfo();
        // Ten ids in a row: for each of the five attributes an increase button, then its decrease
        // button.
        for (int id = CUIPropertyDlg::kFirstPointId; id < CUIPropertyDlg::kFirstPointId + 10; ++id)
            EXPECT_EQ(points != 0, dlg->GetControl(id)->m_bEnabled != 0) << id;
        EXPECT_EQ(points != 0, dlg->m_pChange->m_bEnabled != 0);
        EXPECT_EQ(std::to_string(points), Text(dlg->m_pFreePoints));
    }
}

TEST_F(PropertyDlgTest, PointsAreSpentUpToTheFreePointsAndGivenBackDownToTheBase) {
    player.m_Info.m_wFreePoints = 3;
    dlg->RefreshBaseInfo();
    dlg->RefreshAttributes();
    // The increase id is the first id plus twice the attribute's index, so offset 2 is index 1,
    // and the decrease id follows it.
    const int increaseWisdom = CUIPropertyDlg::kFirstPointId + 2, decreaseWisdom = increaseWisdom + 1;
    // Four presses against three free points: the value goes from 11 to 14 and the fourth press
    // changes nothing.
    for (int i = 0; i < 4; ++i)
        Press(increaseWisdom);
    EXPECT_EQ(11 + 3, dlg->m_nPending[1]);
    EXPECT_EQ(0, dlg->m_nRemaining);
    EXPECT_EQ("14", Text(dlg->m_pAttr[1]));
    EXPECT_EQ(CUIPropertyDlg::kPlus, Colour(dlg->m_pAttr[1]));
    EXPECT_EQ("0", Text(dlg->m_pFreePoints));
    // Three presses return the three points; the last two find the value at its base of 11 and
    // must neither lower it nor add free points.
    const int expected[] = {13, 12, 11, 11, 11};
    for (int want : expected) {
        Press(decreaseWisdom);
        EXPECT_EQ(want, dlg->m_nPending[1]);
    }
    EXPECT_EQ(3, dlg->m_nRemaining);
    EXPECT_EQ(CUIPropertyDlg::kPlain, Colour(dlg->m_pAttr[1]));

    // Something held: the buttons do nothing.
    pick.m_nMode = CursorPickState::kModeApply;
    Press(increaseWisdom);
    EXPECT_EQ(11, dlg->m_nPending[1]);
}

TEST_F(PropertyDlgTest, TheChangeButtonSendsTheFiveDeltasOnlyWhenThereAreAny) {
    player.m_Info.m_wFreePoints = 5;
    dlg->RefreshBaseInfo();
    dlg->RefreshAttributes();
    // Nothing is pending yet, so no request goes out and the button stays enabled for a later try.
    Press(CUIPropertyDlg::kChangeId);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(dlg->m_pChange->m_bEnabled);

    Press(CUIPropertyDlg::kFirstPointId);      // strength
    Press(CUIPropertyDlg::kFirstPointId + 6);  // agility
    Press(CUIPropertyDlg::kFirstPointId + 6);
    Press(CUIPropertyDlg::kFirstPointId + 8);  // luck
    Press(CUIPropertyDlg::kChangeId);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(112, sent[0].type);
    // Four zero bytes, then one 16-bit delta per attribute in index order: strength 1, two
    // untouched, agility 2, luck 1. Deltas are sent, not the new totals.
    EXPECT_EQ(U32(0) + I16(1) + I16(0) + I16(0) + I16(2) + I16(1), sent[0].bytes);
    // A sent change switches the button off, unlike the empty press above.
    EXPECT_FALSE(dlg->m_pChange->m_bEnabled);
}

TEST_F(PropertyDlgTest, ChoosingATitleSendsItWithItsLengthAndTheLastEntryShowsNone) {
    // The text is 255 bytes long, and a cut at 254 would keep half of the last character. The
    // whole character is dropped instead, leaving 253 letters; the length byte is 254 because it
    // counts the closing zero, just as "Hero" is sent with 5.
    const std::string gbkLong = std::string(253, 'a') + "\xC4\xE3";  // a double-byte character across byte 254
    const struct {
        const char* name;
        std::vector<std::string> titles;
        int pick;
        std::string bytes;
    } cases[] = {
        {"last", {"Hero", "close"}, 1, U32(0) + std::string(1, '\0')},
        {"title", {"Hero", "close"}, 0, U32(0) + std::string(1, '\5') + "Hero" + std::string(1, '\0')},
        {"empty", {"", "close"}, 0, U32(0) + std::string(1, '\0')},
        {"cut", {gbkLong, "close"}, 0, U32(0) + std::string(1, char(254)) + std::string(253, 'a') + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is set anew for each case. The last entry stands for no title whatever its
        // text, and both it and an empty title are sent as a length of 0 with no string after it.
        dlg->SetTitleList(c.titles);
        Press(CUIPropertyDlg::kShowTitleId);
        ASSERT_TRUE(dlg->m_pTitleDlg->IsVisible());
        // Selecting the entry is enough to send the request; no further button is pressed.
        dlg->m_pTitleDlg->m_pList->SetSelected(c.pick);
        const std::vector<testserver::Record> sent = Requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(448, sent[0].type);
        EXPECT_EQ(c.bytes, sent[0].bytes);
        EXPECT_FALSE(dlg->m_pTitleDlg->IsVisible()) << "the choice closes the drop-down";
    }
}

TEST_F(PropertyDlgTest, TheTitleDropDownIsMadeAsWrittenAndEachToggleMovesIt) {
    using dialogtest::Rect;
    EXPECT_EQ(Rect(110, 109, 174, 119), Rect(dlg->m_pTitleDlg->m_tWndRect));
    EXPECT_FALSE(mgr().IsTopMost(dlg->m_pTitleDlg));
    dlg->SetTitleList({"Hero", "close"});
    Press(CUIPropertyDlg::kShowTitleId);
    EXPECT_TRUE(dlg->m_pTitleDlg->IsVisible());
    // Opening adds the dialog's corner to the first two numbers, giving 160 and 119, and the
    // fourth becomes 199.
    EXPECT_EQ(Rect(50 + 110, 10 + 109, 174, 199), Rect(dlg->m_pTitleDlg->m_tWndRect));
    EXPECT_EQ(2u, dlg->m_pTitleDlg->m_pList->m_Items.size());
    Press(CUIPropertyDlg::kShowTitleId);
    EXPECT_FALSE(dlg->m_pTitleDlg->IsVisible());
}

TEST_F(PropertyDlgTest, WeaponSkillsAboveLevelOneShowTwiceTheProgressLessAHundred) {
    // Weapon index and row differ: index 0 is shown in row 2 and index 8 in row 0.
    player.m_Info.m_nWeaponGrade[0] = 2;  // long, the third row
    player.m_Info.m_nWeaponProgress[0] = 75;
    player.m_Info.m_nWeaponGrade[8] = 1;  // unarmed, the first row
    player.m_Info.m_nWeaponProgress[8] = 75;
    dlg->RefreshWeaponSkills();
    // Grade 2 with 75 gives 2 * 75 - 100 = 50.
    EXPECT_EQ("50%", Text(dlg->m_pSkillText[2]));
    EXPECT_EQ(21, dlg->m_pSkillBar[2]->GetValue()) << "half of 42 px";
    EXPECT_EQ("75%", Text(dlg->m_pSkillText[0]));
    // Grade 1 shows its progress unchanged, and 75% of 42 pixels is 31.5, rounded down to 31.
    EXPECT_EQ(31, dlg->m_pSkillBar[0]->GetValue());
}

TEST_F(PropertyDlgTest, ResistancesLoseTheStoredHundred) {
    player.m_Info.m_nResistB[3] = 4;
    player.m_Info.m_nResistC[3] = -1;
    dlg->RefreshResistances();
    EXPECT_EQ("0", Text(dlg->m_pResist[0]));
    // The three parts are summed before the offset goes: 100 + 4 - 1 - 100 = 3.
    EXPECT_EQ("3", Text(dlg->m_pResist[3]));
}

TEST_F(PropertyDlgTest, BonusesAreColouredBySignAndTheSleepValueTheOtherWay) {
    // Combat value 0 is the sleep value, where a rise is bad for the player, so its colours are
    // swapped; the others use the plus colour for a gain.
    const struct {
        int bonus;
        uint16_t colour, sleep;
    } cases[] = {{3, CUIPropertyDlg::kPlus, CUIPropertyDlg::kMinus},
                 {0, CUIPropertyDlg::kPlain, CUIPropertyDlg::kPlain},
                 {-2, CUIPropertyDlg::kMinus, CUIPropertyDlg::kPlus}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonus);
        player.m_Info.m_nCombat[3] = 40;
        player.m_Info.m_nCombatBonus[3] = c.bonus;
        player.m_Info.m_nCombatStatus[0] = c.bonus;
        player.m_Info.m_nAttrBonus[0] = c.bonus;
        dlg->RefreshCombatValues();
        dlg->RefreshAttributes();
        EXPECT_EQ(std::to_string(40 + c.bonus), Text(dlg->m_pCombat[3]));
        EXPECT_EQ(c.colour, Colour(dlg->m_pCombat[3]));
        EXPECT_EQ(c.sleep, Colour(dlg->m_pCombat[0]));
        EXPECT_EQ(c.colour, Colour(dlg->m_pAttr[0]));
    }
    // The critical value also counts property 102 of status 1012.
    player.m_Info.m_nCombat[7] = 9;
    // The effect's 4 is added to the stored 9, which gives the 13 expected below.
    status.SetEffect(-1, 1012, {{102, 4}});
    dlg->RefreshCombatValues();
    EXPECT_EQ("13", Text(dlg->m_pCombat[7]));
}

TEST_F(PropertyDlgTest, TheValueTipShowsBaseAndBonusAndOpensLeftNearTheRightEdge) {
    CUIPropertyDlg::Show(1, dlg);
    player.m_Info.m_nCombat[3] = 40;
    const struct {
        // The sign is written as a word of its own, so -5 reads "40 - 5". Without a bonus only the
        // base and its trailing space remain.
        int bonus;
        const char* text;
        uint16_t colour;
    } cases[] = {{5, "40 + 5", CUIPropertyDlg::kPlus}, {-5, "40 - 5", CUIPropertyDlg::kMinus}, {0, "40 ", CUIPropertyDlg::kPlain}};
    wsControl* pa = dlg->m_pCombat[3];
    const int x = pa->m_tWndRect.left + 2, y = pa->m_tWndRect.top + 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonus);
        player.m_Info.m_nCombatBonus[3] = c.bonus;
        dlg->OnEvent(kMouseMoved, wsPackPoint(x, y), 0);
        ASSERT_TRUE(dlg->m_Tip.window->IsVisible());
        EXPECT_EQ(c.text, dlg->m_Tip.plate->m_strText);
        EXPECT_EQ("40", dlg->m_Tip.plate->m_strOverlay);
        EXPECT_EQ(c.colour, dlg->m_Tip.plate->m_wTextColor);
        EXPECT_EQ(x + 28, dlg->m_Tip.window->m_tWndRect.left);
        EXPECT_EQ(y + 28, dlg->m_Tip.window->m_tWndRect.top);
    }
    // Pressing the mouse button hides the tip, even with the pointer still on the value.
    dlg->OnEvent(kLButtonDown, wsPackPoint(x, y), 0);
    EXPECT_FALSE(dlg->m_Tip.window->IsVisible());

    // Moved to the right edge: the tip opens left of the pointer.
    mgr().MoveWindow(dlg, 800 - 290, 10, 300, 420, 0);
    // The move shifted the control, so its rectangle has to be read again.
    const int rx = pa->m_tWndRect.left + 2, ry = pa->m_tWndRect.top + 2;
    dlg->OnEvent(kMouseMoved, wsPackPoint(rx, ry), 0);
    ASSERT_TRUE(dlg->m_Tip.window->IsVisible());
    // The last loop case left a bonus of 0, so the text is "40 " with 3 characters. The tip is 6 *
    // 3 + 18 = 36 wide, and its left edge lies 13 more to the left, at rx - 49.
    EXPECT_EQ(rx - 13 - (6 * 3 + 18), dlg->m_Tip.window->m_tWndRect.left);
}

TEST_F(PropertyDlgTest, StatusBonusesFollowTheRangeOfTheStatus) {
    // The range holding the id picks the target and direction, and sign turns a gain into a loss:
    // 3700 with 12 and sign -1 gives -12 on combat value 3. The two resistance ranges change the
    // first and last entry alike, while 19150 lies between them and changes nothing.
    const struct {
        const char* name;
        int id, value, sign;
        int combat3, combat1, resist0, resist9;
    } cases[] = {
        {"raise gained", 3700, 12, 1, 12, 0, 0, 0},   {"raise lost", 3700, 12, -1, -12, 0, 0, 0},
        {"lower gained", 3300, 5, 1, 0, -5, 0, 0},    {"sign 0", 3700, 12, 0, 0, 0, 0, 0},
        {"all resists", 19050, 10, 1, 0, 0, 10, 10},  {"all lowered", 19250, 10, 1, 0, 0, -10, -10},
        {"between ranges", 19150, 10, 1, 0, 0, 0, 0}, {"refresh only", 2100, 10, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bonuses stay in the player's data between cases, so each one has to start from zero.
        dlg->ClearStatusBonuses();
        dlg->ApplyStatusProperties(c.id, {{c.id, c.value}}, c.sign);
        EXPECT_EQ(c.combat3, player.m_Info.m_nCombatStatus[3]);
        EXPECT_EQ(c.combat1, player.m_Info.m_nCombatStatus[1]);
        EXPECT_EQ(c.resist0, player.m_Info.m_nResistC[0]);
        EXPECT_EQ(c.resist9, player.m_Info.m_nResistC[9]);
    }
}

TEST_F(PropertyDlgTest, AnUnknownStatusIsLoggedAndRefreshesNothingAndTheFirstOfARangeCounts) {
    player.m_Info.m_nCombat[3] = 40;
    dlg->RefreshCombatValues();
    // The stored 50 and the shown 40 now differ, which makes a refresh visible: the label stays at
    // 40 after the unknown status and reads 57 after the known one.
    player.m_Info.m_nCombat[3] = 50;  // not shown until a refresh
    ektest::ReportCapture log;
    dlg->ApplyStatusProperties(11000, {{11000, 3}}, 1);
    EXPECT_TRUE(log.has("未知属性11000"));
    EXPECT_EQ("40", Text(dlg->m_pCombat[3]));

    dlg->ApplyStatusProperties(3650, {{3610, 7}, {3650, 2}}, 1);
    // Both 3610 and 3650 lie in the range, yet only the first listed is taken: 7, not 2 and not
    // the sum 9.
    EXPECT_EQ(7, player.m_Info.m_nCombatStatus[3]) << "the first status of the range";
    EXPECT_EQ("57", Text(dlg->m_pCombat[3]));

    // Leaving the battle: every status bonus goes.
    player.m_Info.m_nAttrStatus[2] = 3;
    player.m_Info.m_nResistC[5] = 4;
    dlg->ClearStatusBonuses();
    int left = 0;
    // Combat value 3 still holds the 7 from above, so each of the three arrays has something to
    // clear before the count.
    for (int v : player.m_Info.m_nAttrStatus) left += v != 0;
    for (int v : player.m_Info.m_nCombatStatus) left += v != 0;
    for (int v : player.m_Info.m_nResistC) left += v != 0;
    EXPECT_EQ(0, left);
}

}  // namespace
