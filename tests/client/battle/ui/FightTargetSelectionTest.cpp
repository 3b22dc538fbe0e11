// Pointing at fighters: the click-to-attack cursor and its click, the
// cursors while a command waits, what left and right clicks do with each
// hold, and the arrow-key moves of the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/ui/FightTargetSelection.h"
#include "tests/client/battle/ui/FightCommandFixture.h"

namespace {

using fightcmdtest::FightCommand;
using testserver::Record;

struct RecordingViews : IFightSelectionViews {
    void RefreshEffectLists() override { ++refreshes; }
    void ResetSelections() override { ++resets; }
    int refreshes = 0;
    int resets = 0;
};

class FightTargetSelectionTest : public fightcmdtest::FightCommandFixture {
protected:
    void SetUp() override {
        FightCommandFixture::SetUp();
        selection.Bind(&commands, &desktop, &views, &pick, cursor);
    }
    void Hover(int position) {
        selection.SetHovered(position);
        selection.UpdatePickCursor();
    }

    RecordingViews views;
    FightTargetSelection selection;
};

TEST_F(FightTargetSelectionTest, TheHoveredSelectedEnemyIsAttackedByAClick) {
    Select(7);
    selection.SetHovered(7);
    EXPECT_EQ(1, selection.UpdatePickCursor());
    EXPECT_EQ(0xB000, cursor->GetCurrentId());
    EXPECT_EQ(kPickFight, pick.m_nMode);
    EXPECT_EQ(kFightPickAttack, FightPickSubMode(pick));
    EXPECT_EQ(1, selection.UpdatePickCursor()) << "still over it";

    EXPECT_EQ(1, selection.OnBattleLeftPress());
    EXPECT_EQ(std::vector<int>{0}, desktop.playerCommands);
    EXPECT_EQ(7, Selected()) << "targeting: the press selects nothing anew";
    // The right button makes the pet attack (there is none: its refusal).
    EXPECT_EQ(1, selection.OnBattleRightPress());
    EXPECT_EQ(std::vector<int>{0}, desktop.petCommands);
    EXPECT_EQ(std::vector<std::string>{"STR_NO_FIGHT_PET"}, Notices());
    EXPECT_EQ(std::vector<Record>{FightCommand(7, 0, 2, 0)}, Requests());

    // Leaving the enemy ends click-to-attack.
    Hover(-1);
    EXPECT_EQ(0x1000, cursor->GetCurrentId());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    // A selected friend offers no attack.
    Select(13);
    selection.SetHovered(13);
    EXPECT_EQ(0, selection.UpdatePickCursor());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
}

TEST_F(FightTargetSelectionTest, APressSelectsTheHoveredFighterAndTheNextOneAttacks) {
    Select(7);
    selection.SetHovered(2);
    EXPECT_EQ(0, selection.OnBattleLeftPress());
    EXPECT_EQ(2, Selected());
    EXPECT_EQ(1, views.refreshes);
    EXPECT_EQ(0xB000, cursor->GetCurrentId()) << "now over the selected enemy";
    EXPECT_TRUE(desktop.playerCommands.empty());
    EXPECT_EQ(1, selection.OnBattleLeftPress());
    EXPECT_EQ(std::vector<Record>{FightCommand(2, 0, 2, 0)}, Requests());
    // Over nothing a press keeps the selection.
    ResetFightPick(&pick);
    selection.SetHovered(-1);
    EXPECT_EQ(0, selection.OnBattleLeftPress());
    EXPECT_EQ(2, Selected());
}

TEST_F(FightTargetSelectionTest, WhileAReviveWaitsTheCursorTellsAndAClickHandsTheFighterOver) {
    Bag(0, 9999);
    Select(7);
    ASSERT_EQ(1, Issue(0, 1, 5, FightCmdArg(int64_t(0))));
    const struct {
        int hovered;
        int shape;
    } cursors[] = {{-1, 0x1007}, {13, 0x2003}, {7, 0x2003}, {3, 0x2003}};
    for (const auto& c : cursors) {
        Hover(c.hovered);
        EXPECT_EQ(c.shape, cursor->GetCurrentId()) << c.hovered;
    }
    Hp(18, 0);
    Hover(18);
    EXPECT_EQ(0xA007, cursor->GetCurrentId()) << "a fallen friend's pet";

    selection.SetHovered(13);
    EXPECT_EQ(1, selection.OnBattleLeftPress());
    EXPECT_EQ(7, Selected()) << "a waiting command keeps the selection";
    EXPECT_EQ(std::vector<std::string>{"STR_OBJ_INVALIDSTR_OBJ_INVALID_DEADSTR_OBJ"}, Notices());
    EXPECT_EQ(kPickFight, pick.m_nMode);
    selection.SetHovered(18);
    EXPECT_EQ(1, selection.OnBattleLeftPress());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(std::vector<Record>{FightCommand(18, 0, 0, 0)}, Requests());
    // A click over nothing while targeting is not used.
    SetFightPick(&pick, kFightPickTarget);
    selection.SetHovered(-1);
    EXPECT_EQ(0, selection.OnBattleLeftClick());
}

TEST_F(FightTargetSelectionTest, ARightClickCancelsAWaitingSkillWithoutSending) {
    Learn(true, 1, 10, 1);
    ASSERT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(0x2001, cursor->GetCurrentId());
    selection.SetHovered(7);
    EXPECT_EQ(1, selection.OnBattleRightPress());
    EXPECT_EQ(1, views.resets);
    EXPECT_EQ(0x1000, cursor->GetCurrentId());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(0, FightPickSubMode(pick));
    EXPECT_EQ(1u, commands.GetPendingCount()) << "kept until the manager clears";
    EXPECT_EQ(0, selection.OnBattleLeftClick()) << "nothing waits any more";
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(desktop.petCommands.empty());
}

TEST_F(FightTargetSelectionTest, TheButtonsLetGoOfWhatTheCursorHolds) {
    const struct {
        int mode, kind;
        int left, right;      // the answers of a left and of a right click
        bool leftLetsGo;      // the left click drops the hold
        const char* notice;   // of the left click
    } cases[] = {
        {kPickNothing, 0, 0, 0, false, nullptr},
        {kPickBagItem, 1, 0, 1, true, "STR_OBJ_ERR3"},
        {kPickBagItem, 2, 0, 1, true, "STR_OBJ_ERR3"},
        {kPickBagItem, 0, 0, 0, false, nullptr},
        {kPickSkill, 33, 0, 1, false, nullptr},
        {kPickMagic, 34, 0, 1, false, nullptr},
        {kPickShortcut, 32, 1, 1, true, nullptr},
        {kPickShortcut, 1, 0, 1, false, nullptr},
        {kPickEquipment, 1, 0, 0, false, nullptr},
    };
    selection.SetHovered(7);
    for (const auto& c : cases) {
        for (bool left : {true, false}) {
            pick.Reset();
            const SPickSource from = {0, 555, 4};
            pick.Set(c.kind, 1, 1, &from);
            pick.m_nMode = c.mode;
            cursor->Select(0x2003);
            const int used = left ? selection.OnBattleLeftClick() : selection.OnBattleRightPress();
            EXPECT_EQ(left ? c.left : c.right, used) << c.mode << " " << c.kind << " " << left;
            const bool letGo = left ? c.leftLetsGo : used == 1;
            EXPECT_EQ(letGo ? kPickNothing : c.mode, pick.m_nMode) << c.mode << " " << c.kind << " " << left;
            if (left && c.notice) {
                EXPECT_EQ(1000, NoticeMs());
                EXPECT_EQ(0x1000, cursor->GetCurrentId());
            }
            const std::vector<std::string> notices =
                left && c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
            EXPECT_EQ(notices, Notices()) << c.mode << " " << c.kind;
        }
    }
    // The shortcut taken from cell 4 and let go over the battle view.
    EXPECT_EQ(std::vector<int>{4}, desktop.cleared);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FightTargetSelectionTest, ArrowKeysMoveTheSelectionRowByRow) {
    // Beside the fixture's battle: a monster at 4, a friend at 10; the
    // friend at 13 and its pet at 18 have fallen (still selectable), the
    // monster at 3 has too (never selectable).
    Fighter(4, FighterSlot::kKindNpc, 20, 50);
    Fighter(10, FighterSlot::kKindPlayer, 21, 50);
    Hp(13, 0);
    Hp(18, 0);
    enum Key { L, R, U, D };
    const struct {
        int from;
        Key key;
        int result, selected;
    } cases[] = {
        {1, L, 0, 2},    {2, L, 0, 4},    {4, L, 1, 4},    {19, L, 1, 19},  {17, L, 0, 18}, {12, L, 0, 13},
        {7, L, 0, 4},  // 8 and 9 are empty, then row 0 past column 2
        {4, R, 0, 2},    {2, R, 0, 1},    {10, R, 0, 10},  {15, R, 1, 15},  {12, R, 0, 10},
        {12, U, 0, 7},   {18, U, 0, 13},  {13, U, 0, 6},   {2, D, 0, 7},    {7, D, 0, 12},
        {4, D, 0, 6},    {17, D, 1, 17},  {255, L, 0, 255}, {255, R, 0, 255}, {255, U, 0, 255},
        {255, D, 0, 255},
    };
    for (const auto& c : cases) {
        Select(c.from);
        ASSERT_EQ(c.from, Selected());
        int result = -1;
        switch (c.key) {
        case L: result = selection.MoveSelectionLeftKey(); break;
        case R: result = selection.MoveSelectionRightKey(); break;
        case U: result = selection.MoveSelectionUpKey(); break;
        case D: result = selection.MoveSelectionDownKey(); break;
        }
        EXPECT_EQ(c.result, result) << c.from << " key " << c.key;
        EXPECT_EQ(c.selected, Selected()) << c.from << " key " << c.key;
    }
    // A move onto the hovered enemy offers the attack at once.
    Select(1);
    selection.SetHovered(2);
    EXPECT_EQ(0, selection.MoveSelectionLeftKey());
    EXPECT_EQ(0xB000, cursor->GetCurrentId());
    EXPECT_GT(views.refreshes, 0);

    // The selected monster falls: the next one in the Left order is chosen.
    ResetFightPick(&pick);
    Select(7);
    Hp(7, 0);
    selection.ReselectAfterLoss();
    EXPECT_EQ(4, Selected());
    // Nobody left to choose but the own side: Up finds them.
    for (int pos : {1, 2, 4, 6}) Hp(pos, 0);
    Select(19);
    selection.ReselectAfterLoss();
    EXPECT_EQ(18, Selected()) << "Right from 19 reaches the fallen pet";
}

}  // namespace
