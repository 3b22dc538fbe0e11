// What the map UI does with the equipment once it changes: the worn items
// dress the own record, the mount of slot 9 sets the vehicle and the
// equipment dialog's vehicle page, the entering role rides its vehicle,
// a slot's new detail takes the tips that show it away, and the action
// state picks the model view.
#include <gtest/gtest.h>

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/mainscene/ui/handlers/MapUIContext.h"
#include "tests/client/mainscene/ui/NpcWindowsFixture.h"

namespace {

using namespace npcwindows;

enum { kHorse = 2001 };

class MapEquipViewsTest : public NpcWindowsTest {
protected:
    void MoreTables() override {
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), tooltiptest::ItemRow(kHorse, 266, "horse")});
        WriteRows("VehicleInfo.csv", {{std::to_string(kHorse), "7", "2", "1", "0", "1"}});
    }
    CUIEquipDlg& Equip() { return *ui.m_pEquipDlg; }
};

TEST_F(MapEquipViewsTest, TheWornPiecesDressTheOwnRecord) {
    SPlayerInfo& own = player.m_Info;
    own.m_nAppear1 = own.m_nAppear6 = 77;
    for (int32_t& item : own.m_nAppear2to5) item = 77;
    for (int slot : {0, 2, 3}) ASSERT_EQ(1, data.m_Equip.SetSlot(slot, 1001, 1, 0));
    ui.EquipmentToAppearance();
    EXPECT_EQ(1001, own.m_nAppear2to5[2]) << "slot 0: the head";
    EXPECT_EQ(1001, own.m_nAppear2to5[3]) << "slot 2: the weapon";
    EXPECT_EQ(-1, own.m_nAppear6) << "slot 1 free: no coat";
    EXPECT_EQ(-1, own.m_nAppear2to5[1]) << "slot 8 free";
    EXPECT_EQ(77, own.m_nAppear1) << "the base shirt stays";
    EXPECT_EQ(77, own.m_nAppear2to5[0]) << "the base hair stays";
}

TEST_F(MapEquipViewsTest, TheMountOfSlotNineSetsTheVehicleAndItsPage) {
    const struct {
        bool worn;
        int vehicle, mode;
    } steps[] = {{true, kHorse, CUIEquipDlg::kVehicleClosed}, {false, -1, CUIEquipDlg::kNoVehicle}};
    for (const auto& s : steps) {
        if (s.worn)
            ASSERT_EQ(1, data.m_Equip.SetSlot(CPlayerEquip::kMountSlot, kHorse, 1, 0));
        else
            data.m_Equip.GetSlotRecord(CPlayerEquip::kMountSlot)->Clear();
        ui.RefreshVehicleViews();
        EXPECT_EQ(s.vehicle, data.m_VehicleBar.GetVehicle());
        EXPECT_EQ(s.mode, Equip().m_nPageMode);
        EXPECT_EQ(s.worn ? CUIEquipDlg::kVehicleWidth : CUIEquipDlg::kEquipWidth, Equip().m_tWndRect.right - Equip().m_tWndRect.left);
    }
    // The role enters riding.
    ui.SetVehicle(kHorse);
    EXPECT_EQ(kHorse, data.m_VehicleBar.GetVehicle());
    EXPECT_EQ(1, data.m_VehicleBar.IsRiding());
    EXPECT_EQ(CUIEquipDlg::kVehicleClosed, Equip().m_nPageMode);
}

TEST_F(MapEquipViewsTest, ANewDetailTakesTheTipsOfItsSlotAway) {
    IMapUIHost* host = ui.HandlerContext().host;
    ASSERT_NE(nullptr, host);
    data.m_Bag.SetCapacity(20);
    ASSERT_EQ(1, data.m_Bag.SetSlot(3, 1001, 2, 0));
    data.m_Bag.GetSlot(3)->m_bDetailCached = 1;
    ASSERT_EQ(1, data.m_Equip.SetSlot(3, 1001, 1, 0));
    data.m_Equip.GetSlotRecord(3)->m_bDetailCached = 1;
    const int cell = data.m_Equip.GetPositionCodes()[3];
    auto hover = [&] {
        Equip().m_pBagGrid->m_nHover = 3;
        Equip().m_pBagGrid->SetCellTip("old");
        Equip().m_pEquipGrid->m_nHover = cell;
    };
    hover();
    host->RefreshSlotViews(4);
    EXPECT_STREQ("old", Equip().m_pBagGrid->GetTipText()) << "another slot's";
    host->RefreshSlotViews(3);
    EXPECT_STREQ("", Equip().m_pBagGrid->GetTipText());
    host->RefreshEquipGrid(3);
    EXPECT_EQ(-1, Equip().m_pEquipGrid->m_nHover);

    // Every cached tip is built anew, the views of its slot follow and the
    // hovered cell shows the new one.
    hover();
    data.m_Bag.GetSlot(3)->m_strTooltip.clear();
    host->RefreshBagTooltips();
    EXPECT_FALSE(data.m_Bag.GetSlot(3)->m_strTooltip.empty());
    EXPECT_EQ(data.m_Bag.GetSlot(3)->m_strTooltip, Equip().m_pBagGrid->GetTipText()) << "the hovered tip anew";
    EXPECT_EQ(-1, Equip().m_pEquipGrid->m_nHover);
}

// The own player's action state picks the view: 1 or 2 the second, 3 the
// portrait; another player's changes nothing.
TEST_F(MapEquipViewsTest, TheActionStateChoosesTheModelView) {
    player.m_Info.m_nId = 100201;
    const struct {
        uint32_t player, state;
        int view;
    } steps[] = {{100201, 1, 2}, {100201, 3, 1}, {100201, 2, 2}, {100300, 3, 2}, {100201, 9, 2}};
    for (const auto& s : steps) {
        Packet(PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, U32(0) + U32(s.player) + U32(s.state));
        EXPECT_EQ(s.view, Equip().m_nModelView) << s.player << " " << s.state;
        EXPECT_EQ(s.view == 1, Equip().m_pModelView->IsVisible());
    }
}

}  // namespace
