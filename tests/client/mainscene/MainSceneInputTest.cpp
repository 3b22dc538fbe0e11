// The scene's input: who takes an event first, the cursor the hover picks,
// the filters of Shift, the long press that keeps the player walking, who
// may walk, and the battle start's background and step switch.
#include <gtest/gtest.h>

#include "client/shell/core/GameConsole.h"
#include "engine/image/ekCursor.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "ui/core/wsInput.h"

namespace {

using namespace maintest;

class MainSceneInputTest : public MainSceneFixture {
protected:
    int Cursor() { return res->GetCursor()->GetCurrentId(); }
    // The screen point of a map point.
    std::pair<int, int> Screen(int x, int y) {
        const clGameCamera& c = res->m_GameMap.GetCamera();
        return {x - int(c.GetX()), y - int(c.GetY())};
    }
    // A point of a player's figure, on the screen.
    std::pair<int, int> FigureOf(int index, IMapObjectSet* set = nullptr) {
        if (!set)
            set = &Players();
        const ekRect b = *set->GetBounds(index);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (set->HitTest(index, x, y))
                    return Screen(x, y);
        ADD_FAILURE() << "no pixel of the figure";
        return {0, 0};
    }
};

// The console takes its keys first, the chat history next; Print Screen
// saves (here without a video: the error beep) and goes on to the windows;
// what no window takes reaches the world.
TEST_F(MainSceneInputTest, KeysGoToTheConsoleTheChatTheWindowsThenTheWorld) {
    GameConsole& console = GetGameConsole();
    console.SetEnabled(true);
    EXPECT_EQ(1, Event(kEventKeyboard, GameConsole::kToggleKey, intptr_t(GameConsole::kToggleKey)));
    EXPECT_EQ(1, scene->m_bConsoleTook);
    EXPECT_TRUE(console.IsOpen());
    Event(kEventKeyboard, GameConsole::kToggleKey, intptr_t(GameConsole::kToggleKey));
    console.SetEnabled(false);

    const uint32_t enter = wsKeyDown(kScanEnter), up = wsKeyDown(kScanPageUp);
    EXPECT_EQ(0, Event(kEventKeyboard, enter, intptr_t(enter)));
    EXPECT_EQ(0, scene->m_bConsoleTook);
    EXPECT_EQ(1, scene->m_bWorldInput);
    ui->historyKeys = {up};
    EXPECT_EQ(1, Event(kEventKeyboard, up, intptr_t(up)));
    EXPECT_EQ(0, scene->m_bWorldInput);

    const uint32_t print = wsKeyPress(kScanPrintScreen);
    EXPECT_EQ(0, Event(kEventKeyboard, print, intptr_t(print)));
    EXPECT_FALSE(beeps().empty()) << "the screenshot was tried";
    EXPECT_EQ(1, scene->m_bWorldInput);
}

// A window under the mouse takes the click; the world does not see it.
TEST_F(MainSceneInputTest, AWindowUnderTheMouseTakesTheClick) {
    EnterMap();
    OpenDialog(100, 100, 200, 100);
    const float x = Own()->GetX();
    EXPECT_EQ(1, Mouse(kLButtonDown, 150, 150));
    EXPECT_EQ(0, scene->m_bWorldInput);
    EXPECT_EQ(0, scene->m_bOverWorld);
    Frame();
    EXPECT_EQ(x, Own()->GetX());
}

// Over the ground the cursor tells blocked from free ground, and a long
// press (released after more than two seconds) turns on following the
// mouse: the follow cursor and a walk towards the mouse every 300 ms.
TEST_F(MainSceneInputTest, TheCursorShowsBlockedGroundAndTheLongPress) {
    EnterMap(1200, 400);
    const auto wall = Screen(samplefolder::kSampleWallColumn * 16 + 8, 404);
    Mouse(kMouseMoved, wall.first, wall.second);
    EXPECT_EQ(clMainGameRender::kCursorBlocked, Cursor());
    Mouse(kMouseMoved, 300, 300);
    EXPECT_EQ(clMainGameRender::kCursorDefault, Cursor());

    Mouse(kLButtonDown, 300, 300);
    Advance(2100);
    Mouse(kLButtonUp, 300, 300);
    EXPECT_EQ(1, scene->m_bLongPress);
    Mouse(kMouseMoved, 310, 300);
    EXPECT_EQ(clMainGameRender::kCursorFollow, Cursor());
    TakePosted();
    input.mouseX = 310, input.mouseY = 300;
    for (int i = 0; i < 20; ++i) Frame(16);
    const auto posted = TakePosted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ((std::vector<intptr_t>{kEventMain, intptr_t(kMainButtonHeld), intptr_t(wsPackPoint(310, 300))}),
              posted[0]);
    // The next press on the world ends it.
    Mouse(kLButtonDown, 300, 300);
    EXPECT_EQ(0, scene->m_bLongPress);
}

// Over another player: the stall cursor when his stall is open, else the
// player cursor, and his figure is highlighted.
TEST_F(MainSceneInputTest, AnOpenStallHasItsOwnCursor) {
    EnterMap();
    const int other = AddPlayer(2001, kStartX + 150, kStartY);
    Frame();
    const auto at = FigureOf(other);
    Mouse(kMouseMoved, at.first, at.second);
    EXPECT_EQ(GamePlayer::kDrawKind, scene->m_Hover.kind);
    EXPECT_EQ(clMainGameRender::kCursorPlayer, Cursor());
    const ekObjectRecord* record = res->m_ObjectMgr.GetRecord(Players().GetDrawIndex(other));
    EXPECT_EQ(clMainGameRender::kHighlightMode, record->drawMode);
    res->m_PlayerData.AddCostar(2001)->m_wStatus = 0x2;
    Mouse(kMouseMoved, at.first, at.second);
    EXPECT_EQ(clMainGameRender::kCursorStall, Cursor());
    // Leaving him removes the highlight.
    Mouse(kMouseMoved, 300, 500);
    EXPECT_EQ(0, res->m_ObjectMgr.GetRecord(Players().GetDrawIndex(other))->drawMode);
}

// With Shift held only NPCs are hit.
TEST_F(MainSceneInputTest, ShiftHitsOnlyNpcs) {
    EnterMap();
    const int other = AddPlayer(2001, kStartX + 150, kStartY);
    Frame();
    const auto at = FigureOf(other);
    Mouse(kMouseMoved, at.first, at.second, 0x100);
    EXPECT_EQ(kObjKindNone, scene->m_Hover.kind);
    const int npc = AddNpc(3001, float(kStartX - 150), float(kStartY));
    Frame();
    const auto npcAt = FigureOf(npc, &Npcs());
    Mouse(kMouseMoved, npcAt.first, npcAt.second, 0x100);
    EXPECT_EQ(GameNpc::kKindNpc, scene->m_Hover.kind);
    EXPECT_EQ(npc, scene->m_Hover.index);
}

// The name tag that follows the mouse over an NPC takes no input: the
// press still reaches the world and the double click walks to the NPC.
TEST_F(MainSceneInputTest, TheNameTagOverAnNpcLeavesTheDoubleClickToTheWorld) {
    EnterMap();
    const int npc = AddNpc(3001, float(kStartX + 150), float(kStartY));
    Frame();
    const auto at = FigureOf(npc, &Npcs());
    Mouse(kMouseMoved, at.first, at.second);
    Frame();
    ASSERT_TRUE(scene->GetNameTag().IsShown());
    Mouse(kLButtonDown, at.first, at.second);
    EXPECT_EQ(1, scene->m_bWorldInput);
    EXPECT_EQ(1, Mouse(kLButtonDblClk, at.first, at.second));
    EXPECT_EQ(3001, scene->m_nTalkNpc);
    EXPECT_EQ(1, Own()->GetAction());
}

// A member of a team that another player leads takes no walking orders.
TEST_F(MainSceneInputTest, OnlyTheLeaderOfATeamWalks) {
    EnterMap();
    auto& members = res->m_DataSet.m_Team.m_Members;
    members.assign(2, STeamMember());
    members[0].m_nPlayerId = 2001;
    members[1].m_nPlayerId = kOwnId;
    EXPECT_EQ(1, scene->WalkToScreenPoint(600, 300)) << "refused";
    EXPECT_EQ(0, Own()->GetAction());
    EXPECT_EQ(0, scene->MoveOwnPlayerTo(kStartX + 100, kStartY));
    std::swap(members[0], members[1]);
    EXPECT_EQ(1, scene->MoveOwnPlayerTo(kStartX + 100, kStartY));
    EXPECT_EQ(1, Own()->GetAction());
    members.clear();
}

// The battle start: a background of the view and 50 pixels around it,
// without the figures; the switch to "Fight" at once and one begin event.
TEST_F(MainSceneInputTest, TheBattleStartDrawsTheBackgroundAndSwitchesToTheFight) {
    EnterMap();
    for (int i = 0; i < 100; ++i) Frame();
    const uint16_t ground = Pixel(100, 560);
    scene->m_Battle.battleId = 5;
    TakePosted();
    EXPECT_EQ(1, Event(kEventMain, kMainBattleStart, 0));
    const ekPixelBuffer* background = scene->GetBattleBackground();
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(900, background->width);
    EXPECT_EQ(700, background->height);
    EXPECT_EQ(ground, background->rows[560 + 50][100 + 50]);
    // Where the own figure stands there is ground only.
    const auto own = FigureOf(scene->GetOwnIndex());
    EXPECT_NE(Pixel(own.first, own.second), background->rows[own.second + 50][own.first + 50]);
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventGameStep, kGameStepSwitch, kStepFight},
                                                  {kEventFight, kFightBegin, 5}}),
              TakePosted());
    EXPECT_EQ(0, Event(kEventMain, kMainBattleStart, 0)) << "once";
    EXPECT_TRUE(TakePosted().empty());
}

}  // namespace
