// The own player's record on loopback switches the battle's automatic
// fighting off: the hook the program sets between the map's UI and the
// battle's desktop carries it across.
#include <gtest/gtest.h>

#include "client/battle/clGameFightRender.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/WorldRecords.h"

namespace {

// The record again at the first team report, standing where the walk ends.
testserver::WorldSettings RecordAgainWorld() {
    testserver::WorldSettings w;
    w.steps.push_back({1, {testserver::OwnPlayerRecord(0, 38 * 16 + 8, worldrun::kStartY, 1, "")}, false});
    return w;
}

class WorldAutoFightRunTest : public worldrun::WorldRunFixture {
protected:
    WorldAutoFightRunTest() : WorldRunFixture(RecordAgainWorld()) {}
};

TEST_F(WorldAutoFightRunTest, TheOwnPlayersRecordSwitchesTheBattlesAutomaticFightingOff) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    auto* fightUI = dynamic_cast<clFightUIMgr*>(fightScene->GetFightUI());
    ASSERT_NE(nullptr, fightUI);
    UIFightDesktop* desktop = fightUI->GetFightDesktop();
    ASSERT_NE(nullptr, desktop);
    desktop->SetAutoFight(1);
    ASSERT_EQ(1, desktop->m_autoFight);
    WalkRight(38, 50);
    EXPECT_TRUE(TurnUntil([&] { return desktop->m_autoFight == 0; }))
        << "the record the first team report brings left automatic fighting on";
}

}  // namespace
