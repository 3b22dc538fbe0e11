// Watching a battle on loopback, from the map: the game-step controller
// over the real engine and plug-ins, the sample folder and the real
// scenes, against the test server's role, world and watch scripts. The
// player menu's "Watch" asks to watch; the acceptance and the snapshot
// open the battle for a spectator, every command off and the spectator
// list shown; a movement record that puts the own player 300 pixels away
// stops the watch and brings him back to the map.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/app/GameStepParts.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/core/SceneEvents.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/world/GamePlayer.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tests/client/battle/WatchingFightUI.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WatchScript.h"
#include "tools/testserver/WorldScript.h"
#include "ui/core/wsInput.h"

namespace {

using worldrun::kStartX;
using worldrun::kStartY;
constexpr uint32_t kOwnId = testserver::kSampleRoleId, kWatchedPlayer = 200001;

// Two spectators there, one more coming and one going; the test's cue
// moves the own player 300 pixels to the right on the map.
testserver::WatchSettings ServerWatch() {
    testserver::WatchSettings w;
    w.watchers = {300001, 300002};
    w.joined = {300003};
    w.left = {300002};
    w.onCue = {testserver::MovePlayersRecord(1, {{kOwnId, {{kStartX + 300, kStartY}}}})};
    return w;
}

using WatchingUI = fighttest::WatchingFightUI;

class WatchRunTest : public worldrun::WorldRunFixture {
protected:
    WatchRunTest() : WorldRunFixture(testserver::WorldSettings()), watch(ServerWatch()) { watch.Install(&script); }
    void ChooseParts(GameStepParts& parts) override {
        WorldRunFixture::ChooseParts(parts);
        fightScene->SetFightUI(&ui);
    }
    const FighterSlot& Slot(int pos) { return *fightScene->GetSlots().GetSlot(pos); }

    testserver::WatchScript watch;
    WatchingUI ui;
};

TEST_F(WatchRunTest, WatchingFromTheMapAndWalkingAwayBringsThePlayerBack) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    ASSERT_NE(nullptr, ui.lists.m_pNormal) << "the spectator lists were made";
    EXPECT_FALSE(ui.lists.m_pNormal->IsVisible());
    CKelGameClient& client = step->GetGameClient();

    // The player menu's "Watch" on another player.
    auto* mapUI = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, mapUI);
    OnPopMenuCommand(mapUI->HandlerContext(), 8, kWatchedPlayer);
    ASSERT_TRUE(TurnUntil([&] { return !watch.Requests().empty(); }));
    EXPECT_EQ(std::vector<uint32_t>{kWatchedPlayer}, watch.Requests());

    // The acceptance opens the battle; the snapshot lays it out for a
    // spectator with every command off and the spectator list shown.
    ASSERT_TRUE(TurnUntil([&] {
        return step->GetCurrentStep() == kStepFight && Slot(12).m_nKind == FighterSlot::kKindNpc;
    }));
    EXPECT_EQ(5, fightScene->GetWatchedBattle());
    EXPECT_EQ(0, fightScene->GetSetupGuard());
    EXPECT_EQ(kNoFightPos, fightScene->GetOwnFightPosition());
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(3).m_nKind);
    EXPECT_STREQ("Duelist", Slot(3).m_szName);
    EXPECT_STREQ("野狼", Slot(12).m_szName);
    EXPECT_EQ(1, ui.disabled);
    EXPECT_TRUE(ui.lists.m_pNormal->IsVisible());
    EXPECT_TRUE(ui.lists.m_pNormal->m_pCancelButton->m_bEnabled);
    EXPECT_EQ((std::vector<uint32_t>{300001, 300003}), ui.lists.m_Data.m_Ids);
    EXPECT_EQ(0, watch.Leaves());

    // 300 pixels away on the map: the stop request, and back to the map.
    const unsigned char cue[4] = {};
    client.SendPacket(const_cast<unsigned char*>(cue), testserver::kWatchCue, sizeof cue);
    ASSERT_TRUE(TurnUntil([&] { return watch.Leaves() == 1; }));
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepMain && client.m_bHoldPackets == 0; }));
    EXPECT_EQ(float(kStartX + 300), Own()->GetX());
    EXPECT_EQ(1, watch.Leaves());

    for (const std::string& line : watch.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    // Every record found its handler; the movement record is the movement
    // module's, which the battle's table does not name.
    for (const std::string& line : report.lines())
        if (line.find("Unkonw Packet") != std::string::npos) {
            EXPECT_NE(std::string::npos, line.find("Unkonw Packet18368")) << line;
        }
}

}  // namespace
