// What the map scene does for the map UI's commands through the answers it
// binds: the scrolling notice strip's switch, and the own player's look on
// the map following his vehicle.
#include <gtest/gtest.h>

#include "client/mainscene/ui/handlers/MapUIContext.h"
#include "client/world/clGameBulletin.h"
#include "tests/client/mainscene/MainSceneFixture.h"

namespace {

using namespace maintest;

class MapSceneQueriesTest : public MainSceneFixture {};

TEST_F(MapSceneQueriesTest, TheNoticeStripSwitchAndTheOwnVehicleLookReachTheWorld) {
    EnterMap();
    if (HasFatalFailure())
        return;
    IMapScene* queries = ui->sceneQueries;
    ASSERT_NE(nullptr, queries) << "the scene binds its answers";
    queries->SetBulletinEnabled(0);
    EXPECT_EQ(0, res->m_GameBulletin.m_bEnabled);
    queries->SetBulletinEnabled(1);
    EXPECT_EQ(1, res->m_GameBulletin.m_bEnabled);

    const int own = scene->GetOwnIndex();
    queries->SetOwnVehicleLook(7);
    EXPECT_EQ(7, Players().GetRecord(own)->m_nVehicleId);
    queries->SetOwnVehicleLook(-1);
    EXPECT_EQ(-1, Players().GetRecord(own)->m_nVehicleId);
    EXPECT_NE(nullptr, Own()) << "the figure stays";
}

}  // namespace
