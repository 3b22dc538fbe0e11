// The map scene with its real UI manager: the city-fight notices reach the
// icon panel through the scene's packet table, and the battlefield's mark
// reaches the state flags of the map's players.
#include <gtest/gtest.h>

#include <functional>

#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/social/BattleFieldDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tools/testserver/FieldRecords.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"

namespace {

class MapPanelLinksTest : public maintest::MainSceneFixture {
protected:
    void BeforeResources() override {
        testserver::FieldSettings field;
        field.rooms = {{3, 20, 4, 0}, {5, 20, 9, 1}};
        testserver::InstallFieldAnswers(&script, field);
        // The quantity boxes the shop dialogs keep.
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
    }
    void BeforeScene() override {
        ui = nullptr;
        scene = std::make_unique<clMainGameRender>();
    }
    void SetUp() override {
        MainSceneFixture::SetUp();
        EnterMap();
        manager = dynamic_cast<clMapUIMgr*>(scene->GetUI());
        ASSERT_NE(nullptr, manager);
        ASSERT_NE(nullptr, manager->m_pCityFightIcon);
        g_pGameClient = &client;
    }
    void TearDown() override {
        g_pGameClient = nullptr;
        MainSceneFixture::TearDown();
    }
    // A record as the server sends it, through the scene's pump (which
    // takes one record of the UI's a frame), until it has done its work.
    void Arrive(const testserver::Record& r, const std::function<bool()>& done) {
        Feed(r);
        ASSERT_TRUE(FramesUntil(done)) << std::hex << r.type;
    }
    bool Has(int32_t id) { return Icons().FindEntry(id).m_nId == id; }
    uint32_t Flags(int index) { return *Players().GetStateFlags(index); }
    UICityFightIcon& Icons() { return *manager->m_pCityFightIcon; }

    clMapUIMgr* manager = nullptr;
};

TEST_F(MapPanelLinksTest, TheCityFightNoticesOfTheMapMakeIcons) {
    const int own = scene->GetOwnIndex();
    Players().SetFamilyId(own, 77);
    EXPECT_EQ(manager->GetCityFightPanel(), scene->GetCityFightPanel());

    Feed(testserver::CityGoToMapRecord(90, 300, 60000, {5}));
    Arrive(testserver::CityGoToMapRecord(100, 300, 60000, {5, 77}), [&] { return Has(100); });
    ASSERT_EQ(1u, Icons().m_Entries.size()) << "not another family's call";
    const CityFightStatusItem go = Icons().FindEntry(100);
    EXPECT_EQ(UICityFightIcon::kGoToMap, go.m_nKind);
    EXPECT_EQ(300, go.m_nSecondId);
    ASSERT_NE(nullptr, go.m_pIcon);
    EXPECT_EQ(Icons().m_tWndRect.left, go.m_pIcon->m_tWndRect.left);
    EXPECT_EQ(Icons().m_tWndRect.top, go.m_pIcon->m_tWndRect.top);

    // The team call names the map the player stands on, below the first.
    Arrive(testserver::CityTeamRecord(200, 60000), [&] { return Has(200); });
    const CityFightStatusItem team = Icons().FindEntry(200);
    EXPECT_EQ(UICityFightIcon::kTeam, team.m_nKind);
    EXPECT_EQ(int32_t(samplefolder::kSampleMapId), team.m_nSecondId);
    ASSERT_NE(nullptr, team.m_pIcon);
    EXPECT_EQ(Icons().m_tWndRect.top + 33, team.m_pIcon->m_tWndRect.top);

    // The call off of the own family's fight takes its icon away.
    std::string repeal = std::string(8, '\0') + "Lions" + '\0';
    repeal[0] = 100;
    repeal[4] = 77;
    Arrive({PacketType::KELGP_G_TYPE_FIGHTREPEAL, repeal}, [&] { return !Has(100); });
    EXPECT_EQ(Icons().m_tWndRect.top, Icons().FindEntry(200).m_pIcon->m_tWndRect.top);
}

TEST_F(MapPanelLinksTest, TheBattlefieldMarkSetsAndClearsBit26OfAPlayersFlags) {
    const int other = AddPlayer(200001, 450, 404);
    Players().SetStateFlag(other, kStateTeam, 1);
    const uint32_t bit = UIBattleField::kInBattleFieldBit;
    Arrive(testserver::FieldMarkRecord(200001, 1), [&] { return Flags(other) & bit; });
    EXPECT_EQ(bit | kStateTeam, Flags(other));
    Arrive(testserver::FieldMarkRecord(200001, 0), [&] { return !(Flags(other) & bit); });
    EXPECT_EQ(uint32_t(kStateTeam), Flags(other)) << "the other flags stay";

    // Leaving the map clears the own player's mark.
    const int own = scene->GetOwnIndex();
    Arrive(testserver::FieldMarkRecord(kOwnId, 1), [&] { return Flags(own) & bit; });
    manager->OnBattleFieldMapChange();
    EXPECT_EQ(0u, Flags(own) & bit);
}

TEST_F(MapPanelLinksTest, TheBattlefieldGoesFromTheRoomListToTheCallAndInsideWithTheServer) {
    UIBattleField& field = *manager->BattleField();
    auto click = [&](int id) { field.OnDlgCommand(nullptr, 1, id, nullptr); };
    click(kBattleQueueRefresh);
    ASSERT_TRUE(FramesUntil([&] { return field.m_pBattleQueue->IsVisible(); }));
    ScrollListBox* rooms = field.m_pBattleQueue->m_pRoomList;
    ASSERT_EQ(2, rooms->GetCount());
    EXPECT_EQ(0u, rooms->m_vecItems[1].find("资源战场 5         9/20       ")) << "the second room's line";

    rooms->SetCurSel(1);
    click(kBattleQueueJoin);
    ASSERT_TRUE(FramesUntil([&] { return field.m_nState == UIBattleField::kStateCalled; }));
    ASSERT_EQ(1, field.m_pWaitQueue->GetRowCount());
    EXPECT_EQ("资源战场5(进入中)", field.m_pWaitQueue->m_Rows[0].m_pText->GetText());
    EXPECT_TRUE(field.m_pEnterConfirm->IsVisible());

    click(kEnterConfirmOk);
    ASSERT_TRUE(FramesUntil([&] { return field.m_nState == UIBattleField::kStatePreparing; }));
    EXPECT_EQ(0, field.m_pWaitQueue->GetRowCount());
    EXPECT_FALSE(field.m_pEnterConfirm->IsVisible());
    EXPECT_TRUE(field.m_pBattleInfo->IsVisible());
}

// The UI's commands ask the scene itself: a player's distance from the own
// player and his name, the current map.
TEST_F(MapPanelLinksTest, TheCommandsAskTheSceneForDistancesNamesAndTheMap) {
    IMapScene* queries = manager->HandlerContext().scene;
    ASSERT_NE(nullptr, queries);
    AddPlayer(200001, float(kStartX + 300), float(kStartY + 400), "Far");
    EXPECT_EQ(500, queries->DistanceTo(200001));
    EXPECT_EQ("Far", queries->NameOf(200001));
    EXPECT_EQ(-1, queries->DistanceTo(200002)) << "not in the scene";
    EXPECT_EQ("", queries->NameOf(200002));
    EXPECT_EQ(scene->m_nCurrentMapId, queries->CurrentMap());
}

}  // namespace
