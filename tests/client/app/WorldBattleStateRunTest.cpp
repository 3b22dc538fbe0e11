// A battle on loopback that the server lays out from its own side: the own
// player at 3 and a rival player at 12, so the client shows the battle
// mirrored (the own player at 18, the wolf of 17 at 2). While the battle is
// up the battle scene is the process-wide fight state the requests read,
// so the attack on the wolf goes out with the server's position of it. On
// the way in and out the battle keeps the chat input, shows the newbie
// help's battle tips and clears the status bonuses; the own fighter wears
// the role's look. The messenger bar's "System" button opens the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/data/SceneHooks.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/dialogs/social/CUIChat.h"
#include "engine/actors/ekPlayerObj.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/BattleRecords.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsInput.h"

namespace {

std::unique_ptr<testserver::BattleScript> MirroredBattle() {
    testserver::BattleSettings b;
    b.battleId = 9;
    b.ownPos = 3;
    testserver::SetupFighter rival;
    rival.kind = 0;
    rival.pos = 12;
    rival.id = 2002;
    rival.items[1] = 0;  // a base hair piece
    rival.name = "Rival";
    b.fighters = {testserver::SampleMonster(17, "Wolf"), rival};
    testserver::FightWin win;
    win.characterId = testserver::kSampleRoleId, win.exp = 30;
    b.turns = {testserver::WinningTurn(win)};
    return std::make_unique<testserver::BattleScript>(b);
}

class WorldBattleStateRunTest : public worldrun::WorldRunFixture {
protected:
    WorldBattleStateRunTest() : WorldRunFixture(testserver::WorldSettings(), MirroredBattle()) {}
    const FighterSlot& Slot(int pos) { return *fightScene->GetSlots().GetSlot(pos); }
};

TEST_F(WorldBattleStateRunTest, AMirroredBattleSendsTheServersPositionOfTheTarget) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    EXPECT_EQ(nullptr, g_pFightState);
    // A line half typed in the chat before the battle.
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    ASSERT_NE(nullptr, ui->Chat());
    ChatInputEdit* edit = ui->Chat()->InputBar().m_pEdit;
    ASSERT_NE(nullptr, edit);
    edit->AppendString("half a line");
    const auto at = Screen(int(Own()->GetX()) + 200, int(Own()->GetY()));
    ClickAt(at.first, at.second);
    ASSERT_TRUE(TurnUntil([&] {
        return step->GetCurrentStep() == kStepFight && Slot(2).m_nKind == FighterSlot::kKindNpc &&
               fightScene->GetEntryTimer() >= clGameFightRender::kEntryMs;
    }));
    EXPECT_EQ(static_cast<IFightState*>(fightScene), g_pFightState);
    EXPECT_EQ(18, OwnFightPos);
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(7).m_nKind) << "the rival of 12";

    // The own fighter wears the role's look, as on the map.
    const testserver::ServerRole hero = testserver::SampleRoles(1)[0];
    ASSERT_NE(nullptr, Slot(18).m_pPlayer.get());
    EXPECT_EQ(hero.basePiece5, Slot(18).m_pPlayer->GetPiece(5));
    EXPECT_EQ(hero.basePiece2, Slot(18).m_pPlayer->GetPiece(2));

    // Entering: the chat input got its text back, the first battle's tips
    // aim at the desktop.
    EXPECT_STREQ("half a line", edit->GetText());
    CUIGreenHand* help = CUIGreenHand::Instance();
    ASSERT_NE(nullptr, help);
    ASSERT_NE(nullptr, help->m_pTips->FindBubble(7));
    const UITipHelp* targets = help->m_pTips->FindBubble(8);
    ASSERT_NE(nullptr, targets);
    EXPECT_NE(nullptr, targets->m_pTarget);

    // The shown wolf at 2 selected, then "ALT+A": the server hears 17.
    if (TargetMarker::State().hover != 2) {
        const intptr_t wolf = intptr_t(wsPackPoint(Slot(2).m_nScreenX, Slot(2).m_nScreenY - 12));
        Post(kEventMouse, kInputMouseMove, wolf);
        Post(kEventMouse, kLButtonDown, wolf);
        Post(kEventMouse, kLButtonUp, wolf);
    }
    ASSERT_EQ(2, TargetMarker::State().hover);
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x1E, kInputKeyDown | 0x1E, kModifierAlt, nullptr);
    Turn();
    ASSERT_TRUE(TurnUntil([&] { return !battle->Commands().empty(); }, 2)) << "no fight command";
    EXPECT_EQ(17, battle->Commands()[0].target);

    // The server takes it: the wolf falls, the win ends the battle. Leaving
    // clears the status bonuses and keeps the chat input; the fight state
    // goes with the battle.
    res->m_PlayerData.m_Info.m_nCombatStatus[3] = 12;
    res->m_PlayerData.m_Info.m_nResistC[0] = 4;
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepMain && Own() != nullptr; }, 30));
    EXPECT_EQ(nullptr, g_pFightState);
    EXPECT_EQ(0, res->m_PlayerData.m_Info.m_nCombatStatus[3]);
    EXPECT_EQ(0, res->m_PlayerData.m_Info.m_nResistC[0]);
    EXPECT_STREQ("half a line", edit->GetText());
    for (const std::string& line : battle->Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
}

// A click on the messenger bar's "System" button shows the settings, whose
// screen sizes stay locked in the battle; a second click hides them.
TEST_F(WorldBattleStateRunTest, TheMessengerBarsSystemButtonOpensTheSettings) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    WalkIntoTheBattle();
    if (HasFatalFailure())
        return;
    auto* fightUI = dynamic_cast<clFightUIMgr*>(fightScene->GetFightUI());
    ASSERT_NE(nullptr, fightUI);
    UIQQSys* bar = fightUI->GetQQSys();
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->IsVisible());
    ASSERT_NE(nullptr, bar->m_pSystemButton) << "the bar was built with its buttons";
    UISystemSet* settings = bar->m_pSystemSet;
    ASSERT_NE(nullptr, settings);
    EXPECT_FALSE(settings->IsVisible());

    Click(bar->m_pSystemButton);
    Turn();
    ASSERT_TRUE(settings->IsVisible());
    EXPECT_STREQ("System", settings->Name());
    for (wsCheckBox* size : {settings->m_pSize640, settings->m_pSize800, settings->m_pSize1024}) {
        ASSERT_NE(nullptr, size);
        EXPECT_FALSE(size->m_bEnabled) << "the screen size stays in the battle";
    }
    for (int i = 0; i < 30; ++i) Turn();  // faded in
    Dump("battle-settings");
    Click(bar->m_pSystemButton);
    Turn();
    EXPECT_FALSE(settings->IsVisible());
    EXPECT_EQ(kStepFight, step->GetCurrentStep()) << "the clicks stayed on the bar";
}

}  // namespace
