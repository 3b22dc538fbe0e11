// The map UI's views and commands the packet handlers and the desktop ask
// for: the marks a finished pick leaves, the sale's copy of the bag after
// the bank, the fly note, the vehicle page and the own look, the account
// bar, the scrolling notice strip, the battle's automatic fighting, and
// what a manager without its models does with a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/FlyNoteDialog.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/maps/LittleMapDlg.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/trade/AccountItemBar.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/ui/NpcWindowsFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"

namespace {

using namespace npcwindows;

// What the map UI asks of the scene here: the notice strip's switch and
// the own look's vehicle.
struct Scene final : IMapScene {
    int CurrentMap() override { return 1; }
    int DistanceTo(uint32_t) override { return -1; }
    std::string NameOf(uint32_t) override { return {}; }
    int InStall() override { return 0; }
    int BusyDialogOpen() override { return 0; }
    int HasTeam() override { return 0; }
    void RemoveCompanion(int) override {}
    int MoveOwnPlayerTo(int, int) override { return 0; }
    int OwnPathEnd(int*, int*) override { return 0; }
    void MapSize(int* w, int* h) override { *w = *h = 0; }
    void SetBulletinEnabled(int on) override { bulletin.push_back(on); }
    void SetOwnVehicleLook(int vehicleId) override { looks.push_back(vehicleId); }
    std::vector<int> bulletin, looks;
};

class MapUIViewsTest : public NpcWindowsTest {
protected:
    void SetUp() override {
        NpcWindowsTest::SetUp();
        data.m_Bag.SetCapacity(25);
        for (int i : {0, 1}) {
            ASSERT_EQ(1, data.m_Bag.SetSlot(i, 1001, 10, 0));
            data.m_Bag.GetSlot(i)->m_bDetailCached = 1;
        }
        state.m_bFlags[CPlayerDataState::kBagLoaded] = 1;
        ui.BindSceneQueries(&scene);
    }
    void TearDown() override {
        ui.BindSceneQueries(nullptr);
        NpcWindowsTest::TearDown();
    }
    IMapUIHost& Host() { return *ui.HandlerContext().host; }
    void OpenSale() {
        ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
        ASSERT_TRUE(Shown(ui.m_pNPCTradeSale));
    }

    Scene scene;
};

// A pick that ended on a target leaves no cell marked, and every cell
// keeps the item it shows.
TEST_F(MapUIViewsTest, AFinishedPickClearsTheCellMarksAndKeepsTheItems) {
    OpenSale();
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    wsIconSlotList* page = sale.m_pPages[0];
    ASSERT_NE(nullptr, page->GetCell(0));
    ASSERT_GE(page->GetCell(0)->item, 0) << "the bag's first item shows";
    page->GetCell(0)->state = IconSlotCell::kSelected;
    wsIconSlotList* goods = ui.m_pNPCTrade->m_pGoods;
    goods->GetCell(1)->state = IconSlotCell::kRightSelected;
    ItemGridCtrl* bagGrid = ui.m_pEquipDlg->m_pBagGrid;
    bagGrid->m_nHover = bagGrid->m_nSelected = bagGrid->m_nRightSelected = 2;
    ui.m_pEquipDlg->m_nSelected[1] = 2;

    Host().ResetTargetViews();
    EXPECT_EQ(IconSlotCell::kNormal, page->GetCell(0)->state);
    EXPECT_GE(page->GetCell(0)->item, 0) << "the sale still shows the bag";
    EXPECT_EQ(IconSlotCell::kNormal, goods->GetCell(1)->state);
    EXPECT_EQ(-1, bagGrid->m_nHover);
    EXPECT_EQ(-1, bagGrid->m_nSelected);
    EXPECT_EQ(-1, bagGrid->m_nRightSelected);
    EXPECT_EQ(-1, ui.m_pEquipDlg->m_nSelected[1]);
}

// The bank changed the bag: the sale's copy of it is made again, price
// tips and all, and its page shows the new slot.
TEST_F(MapUIViewsTest, TheBankChangingTheBagRebuildsTheSalesCopy) {
    OpenSale();
    ASSERT_EQ(1, data.m_Bag.SetSlot(6, 1001, 3, 0));
    data.m_Bag.GetSlot(6)->m_bDetailCached = 1;
    ASSERT_FALSE(data.m_ShopSell.GetView(6)->IsUsed());
    ui.m_pBank->m_bBagChanged = 1;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BANKCONTENTS, std::string(64, '\0')));
    const SBagSlot* view = data.m_ShopSell.GetView(6);
    ASSERT_TRUE(view->IsUsed());
    EXPECT_EQ(3, view->m_nCount);
    EXPECT_NE(std::string::npos, view->m_strTooltip.find("STR_PRICE")) << view->m_strTooltip;
    EXPECT_GE(ui.m_pNPCTradeSale->m_pPages[0]->GetCell(6)->item, 0);
    EXPECT_EQ(0, ui.m_pBank->m_bBagChanged);
}

// The kept position and its cool-down come with the own player's record
// and the fly note; the note's record closes the menu and the server's
// time ends the cool-down. The fly button works only on the map.
TEST_F(MapUIViewsTest, TheFlyNoteKeepsThePositionAndTheCoolDownOfTheMenu) {
    CUIEquipDlg& equip = *ui.m_pEquipDlg;
    FlyNoteDialog& menu = *equip.m_pFlyMenu;
    ui.SetReturnPoint(1, 100, 200, 120000, 5000);
    EXPECT_EQ(1u, data.m_FlyNote.GetValue(0));
    EXPECT_EQ(200u, data.m_FlyNote.GetValue(2));
    EXPECT_EQ(120000u, menu.m_nCoolDownMs);
    EXPECT_EQ(5000u, menu.m_nCoolDownStart);

    ASSERT_EQ(1, mgr().ShowWindow(&menu, 1));
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FLYNOTE, U32(0) + U32(2) + U32(30) + U32(40) + U32(60000)));
    EXPECT_FALSE(Shown(&menu));
    EXPECT_EQ(30u, data.m_FlyNote.GetValue(1));
    EXPECT_EQ(60000u, menu.m_nCoolDownMs);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_SERVERTIME, std::string(4, '\0')));
    EXPECT_EQ(0u, menu.m_nCoolDownMs);

    wsControl* fly = equip.GetControl(CUIEquipDlg::kFlyButtonId);
    ASSERT_NE(nullptr, fly);
    ui.EnableFlyButton(0);
    EXPECT_EQ(0, fly->m_bEnabled);
    ui.EnableFlyButton(1);
    EXPECT_EQ(1, fly->m_bEnabled);
}

// Slot 9's item is the vehicle: the equipment dialog's page follows it,
// and mounting it gives the own look the vehicle and ticks the box.
TEST_F(MapUIViewsTest, TheWornVehicleTurnsThePageAndMountingItTheOwnLook) {
    CUIEquipDlg& equip = *ui.m_pEquipDlg;
    ASSERT_EQ(1, data.m_Equip.SetSlot(CPlayerEquip::kMountSlot, 1001, 1, 0));
    Host().Refresh(MapView::kVehicleViews, 0);
    EXPECT_EQ(1001, data.m_VehicleBar.GetVehicle());
    EXPECT_EQ(CUIEquipDlg::kVehicleClosed, equip.m_nPageMode);
    EXPECT_EQ((std::vector<int>{-1}), scene.looks) << "not mounted";

    data.m_VehicleBar.SetRiding(1);
    Host().Refresh(MapView::kVehicleMount, 0);
    EXPECT_EQ((std::vector<int>{-1, 1001}), scene.looks);
    ASSERT_NE(nullptr, equip.m_pActive);
    EXPECT_EQ(1, equip.m_pActive->GetState());

    data.m_Equip.GetSlotRecord(CPlayerEquip::kMountSlot)->Clear();
    Host().Refresh(MapView::kVehicleViews, 0);
    EXPECT_EQ(-1, data.m_VehicleBar.GetVehicle());
    EXPECT_EQ(CUIEquipDlg::kNoVehicle, equip.m_nPageMode);
    EXPECT_EQ(-1, scene.looks.back());
    EXPECT_EQ(0, equip.m_pActive->GetState());
}

// New items on the account flash the little map's mail button while the
// bar is closed; arrived items only fill a shown bar.
TEST_F(MapUIViewsTest, TheAccountBarIsRefreshedWhenShownAndOtherwiseTheMailButtonFlashes) {
    wsBlinkButton* mail = ui.LittleMaps()->m_pLittleMap->m_pMail;
    ASSERT_NE(nullptr, mail);
    Host().Refresh(MapView::kAccountBar, 1);
    EXPECT_EQ(0, mail->m_bBlinking) << "the items came";
    Host().Refresh(MapView::kAccountBar, 0);
    EXPECT_EQ(1, mail->m_bBlinking) << "there are items to take";
}

// The PK button names the mode it switches to; the pet the waiting
// choice takes without a choice waiting does nothing.
TEST_F(MapUIViewsTest, ThePKButtonTellsItsModeAndAPetWithoutAWaitingChoiceDoesNothing) {
    wsControl* button = ui.m_pHeadImage->GetControl(UIHeadImage::kPKSwitchId);
    ASSERT_NE(nullptr, button);
    const struct {
        int state;
        const char* tip;
    } cases[] = {{0, "STR_PKMODE_CLOSE"}, {1, "STR_PKMODE_OPEN"}, {2, "STR_MOD_ROPDART"}};
    for (const auto& c : cases) {
        Host().Command(MapCommand::kPKModeTip, c.state);
        EXPECT_STREQ(c.tip, button->GetTipText()) << c.state;
    }
    Host().Command(MapCommand::kPickTarget, 0);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    EXPECT_TRUE(Requests().empty());
}

// The system broadcast turns the scrolling notice strip on, leaving the
// world turns it off; the own player's record ends the battle's
// automatic fighting; the titles go with a new own player.
TEST_F(MapUIViewsTest, TheBroadcastTheOwnRecordAndANewOwnPlayerReachTheirParts) {
    const std::string text = "server going down";
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_SYSTEMBROADCAST,
                        U16(int(text.size())) + text + '\0'));
    EXPECT_EQ((std::vector<int>{1}), scene.bulletin);

    int autoFightOff = 0;
    ui.SetAutoFightOff([&autoFightOff] { ++autoFightOff; });
    std::string own(302, '\0');
    own[266] = char(255);
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_PLAYERINIT, own));
    EXPECT_EQ(1, autoFightOff);

    ui.m_pPropertyDlg->SetTitleList({"hero", "STR_CLOSETITLE"});
    ui.ClearTitles();
    EXPECT_TRUE(ui.m_pPropertyDlg->m_Titles.empty());

    ui.OnControlEvent(ui.m_pSystemSet, 0, 1113, nullptr);
    EXPECT_EQ((std::vector<int>{1, 0}), scene.bulletin) << "logged out";
}

// Before Init (or after Release) the manager has no models: a record of
// a handler table is dropped with a log line and gives its handler's
// result.
TEST_F(MapUIViewsTest, AManagerWithoutModelsDropsTheRecordAndGivesItsResult) {
    clMapUIMgr bare;
    const unsigned char record[16] = {};
    EXPECT_EQ(1, bare.Dispatch(PacketType::KELGP_G_TYPE_PROFESSION, record, sizeof record));
    EXPECT_EQ(0, bare.Dispatch(PacketType::KELGP_G_TYPE_LEVELUP, record, sizeof record));
    EXPECT_TRUE(report().has("clMapUIMgr::Dispatch: packet 0x401D dropped, the map UI has no models"));
    EXPECT_EQ(0, bare.Dispatch(0x7777, record, sizeof record)) << "no row: the scene's table decides";
}

}  // namespace
