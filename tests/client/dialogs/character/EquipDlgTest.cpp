// The equipment dialog: bag pages and tabs for the capacity, the money and
// its cap, the requests of its buttons and of the fly menu's boxes, the
// fly cool-down tip, the battle's refusal on the equipment, and creation
// refused without the sound object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/ItemBars.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/FlyNoteDialog.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/ModelFiles.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTabCtrl.h"
#include "tools/unitdata/UnitDataWriter.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using testserver::Record;
using tooltiptest::ItemRow;

// Builds the whole data side of the equipment dialog on scratch files, then lets each case drive
// the dialog through the same entry points the controls use. SetUp writes the tables before they
// are loaded, binds bag, equipment and vehicle bar to them, and makes the two windows; the dialog
// gets its content only when a case calls Create. Cases feed OnCtrlNotify, UseFlyItem or the bag's
// own setters. They then read the outcome from the dialog's fields and from the queues of
// requests, notices and sounds, which hand over what came since they were last asked.
class EquipDlgTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The fly text needs a real format with %d, because the cool-down case checks the number
        // put into it. The other texts come out as their own keys, so a notice can be compared
        // with its key.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() + "STR_FLY_CD=%d min\r\n");
        // Item 32020 is added to the sample rows for the fly item case, which puts it into bag
        // slot 4.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(32020, 1024, "scroll")});
        // A vehicle shown as unit 0 to a male figure, as unit 1 to a female.
        WriteRows("VehicleInfo.csv", {{std::to_string(kVehicle), "7", "2", "1", "0", "1"}});
        Load();
        boxtest::WriteBoxImages(dir());
        bag.Bind(&tables, &tooltip, &player);
        equip.Init(&tables, &tooltip);
        vehicles.Bind(&tables, &tooltip);
        // The object must be published before Create runs, since the dialog refuses to be created
        // without it.
        if (publish)
            sound.Publish();
        Connect();
        // The description window is made first because Create takes it as an argument; the dialog
        // shares it and closes it when hidden.
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        dlg = mgr().TCreateWindow<CUIEquipDlg>("EquipDlg", 0, 5, 5, 55, 205);
        ASSERT_NE(nullptr, dlg);
    }
    // The scene kind is written before the dialog's own Create, so that creation already runs with
    // it. The result is 1 on success and 0 on refusal.
    int Create(int sceneKind = SceneDialogs::kMapScene) {
        dlg->m_nSceneKind = sceneKind;
        return dlg->Create(&bag, &equip, &vehicles, nullptr, desc, &mgr(), &client);
    }
    // What the label shows.
    std::string Money() const {
        // A label without text has no lines at all, so the empty case is answered before the first
        // line is read.
        return dlg->m_pMoney->m_vecLines.empty() ? "" : dlg->m_pMoney->m_vecLines[0];
    }
    // A request without arguments is its type and four zero bytes. The length is given because a
    // literal of zeros would count as an empty string.
    static Record Zero(uint16_t type) { return {type, std::string(4, '\0')}; }
    enum { kVehicle = 2001 };

    // Read once in SetUp, so a derived fixture has to change it in its constructor; a test body
    // would come too late.
    bool publish = true;
    uitest::RecordingSound sound;
    CPlayerBag bag;
    CPlayerEquip equip;
    VehicleItemBar vehicles;
    ItemDescDlg* desc = nullptr;
    CUIEquipDlg* dlg = nullptr;
};

struct EquipDlgWithoutSoundTest : EquipDlgTest {
    // gtest constructs the fixture before it calls SetUp, so the flag is already off when SetUp
    // looks at it.
    EquipDlgWithoutSoundTest() { publish = false; }
};

TEST_F(EquipDlgWithoutSoundTest, CreateFails) {
    EXPECT_EQ(0, Create());
    // The refusal comes before the controls are made: the grid pointer is still null, and nothing
    // may be done with the dialog's grids after a failed Create.
    EXPECT_EQ(nullptr, dlg->m_pEquipGrid);
}

TEST_F(EquipDlgTest, FortySlotsShowTwoTabsAndShrinkingBringsTabZeroBack) {
    ASSERT_EQ(1, Create());
    // A tab covers 20 slots, so 40 slots leave tabs 0 and 1 shown and hide 2 to 4. At five cells a
    // row the grid has 40 / 5 = 8 rows, of which a tab shows four.
    bag.SetCapacity(40);
    bag.SetSlot(25, 1001, 3, -1);
    dlg->RefreshBagPages();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i < 2 ? 0 : 1, dlg->m_pTab->m_tabs[size_t(i)].hidden) << i;
    EXPECT_EQ(8, dlg->m_pBagGrid->m_matrix.GetRowCount());
    // The selection is changed and then reported by hand, as the tab control would do it; the
    // dialog scrolls its grid on the report.
    dlg->m_pTab->SelectTab(1);
    dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, CUIEquipDlg::kTabId, dlg->m_pTab);
    EXPECT_EQ(std::vector<std::string>{"sound\\8050124.wav"}, sound.Take());
    // Tab 1 shows slots 20 to 39: slot 25 in its second row.
    EXPECT_EQ(20, dlg->m_pBagGrid->m_matrix.HitTest(0, 0));
    // The far corner of the page: column 4 of row 3 on a page starting at 20 gives 20 + 3 * 5 + 4
    // = 39.
    EXPECT_EQ(39, dlg->m_pBagGrid->m_matrix.HitTest(199, 159));
    EXPECT_EQ(1, dlg->m_pBagGrid->m_matrix.GetCell(25)->HasOwner());  // an icon through the manager
    EXPECT_STREQ("3", dlg->m_pBagGrid->m_matrix.GetCell(25)->GetText());

    // Shrinks the bag while tab 1 is still selected. Its slots 20 to 39 are gone, so the tab is
    // hidden and the selection and the grid must both go back to the first page.
    bag.SetCapacity(20);
    dlg->RefreshBagPages();
    EXPECT_EQ(0, dlg->m_pTab->GetCurSel());
    EXPECT_EQ(1, dlg->m_pTab->m_tabs[1].hidden);
    EXPECT_EQ(0, dlg->m_pBagGrid->m_matrix.HitTest(0, 0));
}

TEST_F(EquipDlgTest, MoneyIsCappedWithANotice) {
    ASSERT_EQ(1, Create());
    // The limit itself already raises the notice: 999999999 passes quietly, 1000000000 is shown in
    // full with the notice, and 2000000000, which still fits int32_t, is shown as 1000000000.
    const struct {
        int32_t money;
        const char* shown;
        bool notice;
    } cases[] = {{999999999, "999999999", false}, {1000000000, "1000000000", true}, {2000000000, "1000000000", true}};
    for (const auto& c : cases) {
        bag.SetMoney(c.money);
        bag.NotifyMoneyChanged();  // through the dialog's money listener
        EXPECT_EQ(c.shown, Money());
        // -1 means that no notice is up. The third case expects a single text although the second
        // raised one too, so Notices must empty its list at each call.
        EXPECT_EQ(c.notice ? 3000 : -1, NoticeMs()) << c.money;
        EXPECT_EQ(c.notice ? std::vector<std::string>{"STR_MONEY_OVERFLOW"} : std::vector<std::string>{}, Notices());
    }
}

TEST_F(EquipDlgTest, ButtonsAndTheFlyBoxesSendTheirRequests) {
    ASSERT_EQ(1, Create());
    bag.SetCapacity(20);
    bag.SetSlot(4, 32020, 1, -1);
    // Throws away what was sent up to here, so the list compared at the end holds only the
    // requests of this case.
    Requests();
    for (int id : {CUIEquipDlg::kBabyId, CUIEquipDlg::kAdultId, CUIEquipDlg::kTidyId})
        dlg->OnCtrlNotify(1, id, dlg->GetControl(id));
    // Three buttons were pressed but two sounds are expected, so not every button plays one,
    // though all three send a request.
    EXPECT_EQ((std::vector<std::string>{"sound\\8050127.wav", "sound\\8050128.wav"}), sound.Take());

    // Record here, then its OK; fly back, then its OK.
    dlg->OnCtrlNotify(1, CUIEquipDlg::kFlyButtonId, nullptr);
    EXPECT_TRUE(dlg->m_pFlyMenu->IsVisible());
    // Choosing to record closes the menu and opens the note box. The choice and the OK after it
    // together yield a single RECORDFLY in the list below.
    dlg->UseFlyItem(dlg->m_pFlyMenu, 1, FlyNoteDialog::kRecordId);
    EXPECT_FALSE(dlg->m_pFlyMenu->IsVisible());
    EXPECT_TRUE(dlg->m_FlyNote.m_pBox->IsVisible());
    dlg->UseFlyItem(dlg->m_FlyNote.m_pBox, 1, FlyNoteBox::kOkId);
    EXPECT_FALSE(dlg->m_FlyNote.m_pBox->IsVisible());
    // The menu is hidden by now; the handler goes by the dialog and the control id it is given, so
    // the choice still counts.
    dlg->UseFlyItem(dlg->m_pFlyMenu, 1, FlyNoteDialog::kReturnId);
    dlg->UseFlyItem(dlg->m_FlyRecord.m_pBox, 1, FlyRecordBox::kOkId);
    // With a fly item waiting in its slot the record box asks for it.
    dlg->m_bFlyItem = 1;
    // Slot 4 holds item 32020, so the OK sends FLYITEM with the slot after the four zero bytes,
    // low byte first: 04 00.
    dlg->m_nFlyItemSlot = 4;
    dlg->UseFlyItem(dlg->m_FlyNote.m_pBox, 1, FlyNoteBox::kOkId);
    // Nothing was ever put into slot 5, so the waiting item is not found there and the request
    // falls back to RECORDFLY with its zero body.
    dlg->m_nFlyItemSlot = 5;  // gone from there: the plain record
    dlg->UseFlyItem(dlg->m_FlyNote.m_pBox, 1, FlyNoteBox::kOkId);
    // The order of the records is part of the check. The FLYITEM body is built with its length of
    // 6, as its leading zeros would otherwise end the string at once.
    EXPECT_EQ((std::vector<Record>{Zero(PacketType::KELGP_C_TYPE_TOBABY),
                                   Zero(PacketType::KELGP_C_TYPE_TOADULT),
                                   Zero(PacketType::KELGP_C_TYPE_TIDYBAG),
                                   Zero(PacketType::KELGP_C_TYPE_RECORDFLY),
                                   Zero(PacketType::KELGP_C_TYPE_FLYBACK),
                                   {PacketType::KELGP_C_TYPE_FLYITEM, std::string("\0\0\0\0\x04\0", 6)},
                                   Zero(PacketType::KELGP_C_TYPE_RECORDFLY)}),
              Requests());
    // The list was emptied by Take above, so its front is the first sound after the three buttons;
    // later ones are not looked at.
    EXPECT_EQ("sound\\8050102.wav", sound.played.front());  // the menu opened
}

TEST_F(EquipDlgTest, FlyCoolDownTellsTheMinutesLeft) {
    ASSERT_EQ(1, Create());
    // Minutes are rounded down: 119999 ms is 1 and 59999 ms is 0. The button therefore stays
    // disabled while the tip reads 0 min, and only a remaining time of zero enables it.
    const struct {
        uint32_t left;
        std::string tip;
        int enabled;
    } cases[] = {{119999, "1 min", 0}, {59999, "0 min", 0}, {0, "STR_FLY_CAN_USE", 1}};
    for (const auto& c : cases) {
        dlg->m_pFlyMenu->StartCoolDown(c.left, Now());
        // Tip and button are read after an Update, which brings them in line with the time left.
        // Its 100 ms do not carry either running case over a minute's edge.
        dlg->m_pFlyMenu->Update(100);
        EXPECT_EQ(c.tip, dlg->m_pFlyMenu->m_pReturn->GetTipText()) << c.left;
        EXPECT_EQ(c.enabled, dlg->m_pFlyMenu->m_pReturn->m_bEnabled);
    }
}

TEST_F(EquipDlgTest, TheFlyMenuKeepsItsTargetingModeWhileHidden) {
    ASSERT_EQ(1, Create());
    bag.SetCapacity(10);
    bag.SetSlot(0, 1001, 1, 0);
    CursorPickState pick;
    ItemTargetContext context;
    context.bag = &bag;
    FlyNoteDialog* menu = dlg->m_pFlyMenu;
    menu->m_pPick = &pick;
    // Created with new because ownership travels: the pick state takes the mode, hiding the menu
    // moves it into m_pSavedMode, and showing the menu gives it back. The test must not delete it.
    auto* mode = new OtherPlayerTargetMode(context, 0);
    // The owner is what ties the mode to this menu. Without it the mode would be treated like the
    // unowned one at the end, which hiding leaves in place.
    mode->m_pOwner = menu;
    pick.SetOwnedObjects(mode, nullptr);
    // Shown first, so that the hide that follows acts on a visible menu.
    ShowDialogWindow(menu, 1);
    ShowDialogWindow(menu, 0);
    EXPECT_EQ(nullptr, pick.GetTargetMode());
    EXPECT_EQ(mode, menu->m_pSavedMode.get());
    EXPECT_FALSE(mode->IsActive());
    ShowDialogWindow(menu, 1);
    EXPECT_EQ(mode, pick.GetTargetMode());
    EXPECT_TRUE(mode->IsActive());
    EXPECT_EQ(nullptr, menu->m_pSavedMode);
    // A mode of someone else's stays where it is.
    auto* other = new OtherPlayerTargetMode(context, 0);
    // This mode has no owner set, so hiding the menu must neither save nor deactivate it. The
    // first mode is not touched again once it has been replaced.
    pick.SetTargetMode(other);
    ShowDialogWindow(menu, 0);
    EXPECT_EQ(other, pick.GetTargetMode());
}

TEST_F(EquipDlgTest, InBattleARightClickOnTheEquipmentIsRefused) {
    ASSERT_EQ(1, Create(SceneDialogs::kFightScene));
    Requests();
    // The selection is set by hand as a click would leave it; in battle the dialog takes it back
    // to -1.
    dlg->m_pEquipGrid->m_nSelected = 2;
    dlg->OnCtrlNotify(CellListCtrl::kNotifyClick, CUIEquipDlg::kEquipGridId, dlg->m_pEquipGrid);
    EXPECT_EQ(-1, dlg->m_pEquipGrid->m_nSelected);
    dlg->OnCtrlNotify(CellListCtrl::kNotifyRightClick, CUIEquipDlg::kEquipGridId, dlg->m_pEquipGrid);
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_DISABLE_EQUID"}, Notices());
    dlg->OnCtrlNotify(1, CUIEquipDlg::kTidyId, nullptr);
    // Covers all three actions: neither click on the equipment nor the tidy button may send
    // anything in battle.
    EXPECT_TRUE(Requests().empty());
}

// Both model views take the model of the role's sex: the portrait stands
// facing 4, the second view takes action 0 facing 3; the own look goes on
// the view shown, and the view mode shows one or the other.
TEST_F(EquipDlgTest, TheModelViewsLoadTheSexsModelAndShowTheOwnLook) {
    ASSERT_EQ(1, Create());
    FakeImages images;
    modelfiles::WriteModel(dir(), &images, 0, 8, 8);
    modelfiles::WriteModel(dir(), &images, 1, 8, 8);
    ASSERT_EQ(1, modelfiles::WritePartTable(dir()));
    ekPlayerModel models[2] = {ekPlayerModel(&images), ekPlayerModel(&images)};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(1, models[i].Initialize(1 << 20, ("NPC\\MLib00" + std::to_string(i)).c_str(), 5, i));
    // Before the links are set there is nothing to load from, so the call has to fail with 0 and
    // not reach for a model.
    EXPECT_EQ(0, dlg->SetPlayerModel(1)) << "no models bound";

    std::vector<std::pair<int, ekPlayerObj*>> looks;
    EquipSceneLinks links;
    // The captured array decays to a pointer to its first element. The dialog picks the entry by
    // sex, so sex 2 lies outside the two models and is refused.
    links.playerModels = [&models] { return models; };
    links.applyOwnLook = [&looks](int mode, ekPlayerObj* model) { looks.emplace_back(mode, model); };
    dlg->SetSceneLinks(links);
    EXPECT_EQ(0, dlg->SetPlayerModel(2)) << "no such sex";
    ASSERT_EQ(1, dlg->SetPlayerModel(1));
    ekPlayerObj* portrait = dlg->m_pModelView->GetModel();
    ekPlayerObj* second = dlg->m_pVehicleView->GetModel();
    EXPECT_EQ(1, portrait->GetModelKind());
    EXPECT_EQ(PlayerModelView::kStandAction, portrait->GetAction());
    EXPECT_EQ(4, portrait->GetDirection());
    EXPECT_EQ(0, second->GetAction());
    EXPECT_EQ(3, second->GetDirection());

    // Three modes are tried but only two looks are recorded, so not every mode applies one. The
    // first goes to the portrait and the second to the other view.
    for (int mode : {1, 2, 3}) dlg->SyncModelAppearance(mode);
    EXPECT_EQ((std::vector<std::pair<int, ekPlayerObj*>>{{CUIEquipDlg::kLookChosen, portrait},
                                                         {CUIEquipDlg::kLookEquipment, second}}),
              looks);

    dlg->SetModelView(2);
    EXPECT_FALSE(dlg->m_pModelView->IsVisible());
    EXPECT_TRUE(dlg->m_pVehicleView->IsVisible());
    dlg->SetModelView(1);
    EXPECT_TRUE(dlg->m_pModelView->IsVisible());
    EXPECT_FALSE(dlg->m_pVehicleView->IsVisible()) << "no vehicle page";
    // An unknown view mode is ignored and leaves the last valid one, 1, in force.
    dlg->SetModelView(7);
    EXPECT_EQ(1, dlg->m_nModelView);

    // The vehicle shows as its unit for the figure: a male one its first.
    unitdata::WriteFile(dir().file("NPC/UnitIndex.ini"),
                        unitdata::UnitIndexRecord(0, {"horse"}) + unitdata::UnitIndexRecord(1, {"mule"}));
    unitdata::WriteFile(dir().file("NPC/UnitFrameTime.csv"), unitdata::FrameTimeRecord(0, {90}));
    FakeImages unitImages;
    for (const char* unit : {"NPC\\horse.mgff", "NPC\\mule.mgff"})
        unitImages.Add(unit, 16, FakeFrame{3, 2, 0x7000, 1, 2, 0, 0});
    ekUnitImageMgr units(&unitImages);
    ASSERT_EQ(1, units.Init("NPC", 1 << 20));
    // The same links object is extended and set again, so the player models and the look callback
    // bound earlier stay in it.
    links.units = [&units] { return &units; };
    dlg->SetSceneLinks(links);
    dlg->ShowVehicleOnModel();
    EXPECT_EQ(-1, second->GetUnit()) << "no vehicle";
    vehicles.SetVehicle(kVehicle);
    dlg->ShowVehicleOnModel();
    // The vehicle's row ends in units 0 and 1. Sex 1 gets unit 0 here, and sex 0 gets unit 1
    // further down, so the unit number is not the sex number.
    EXPECT_EQ(0, second->GetUnit());
    ASSERT_EQ(1, dlg->SetPlayerModel(0));
    dlg->ShowVehicleOnModel();
    // The figure is fetched from the view again, since the pointer kept in second was taken for
    // the other sex.
    EXPECT_EQ(1, dlg->m_pVehicleView->GetModel()->GetUnit());
    vehicles.SetVehicle(-1);
    dlg->ShowVehicleOnModel();
    EXPECT_EQ(ekPlayerObj::kModelMode, dlg->m_pVehicleView->GetModel()->GetAppearanceMode()) << "the figure back";
    // The dialog belongs to the fixture and outlives the models, images and units of this body, so
    // the figure is released while they still exist.
    dlg->m_pVehicleView->GetModel()->Release();
}

// Showing the dialog closes every box it left open; hiding closes the use
// confirmation with the item description.
TEST_F(EquipDlgTest, ShowingAndHidingCloseTheBoxes) {
    ASSERT_EQ(1, Create());
    wsDialogBase* use = dlg->m_pUseConfirm->m_pDialog;
    wsDialogBase* discard = dlg->m_pDiscardConfirm->m_pDialog;
    // The cast gives the braced list one element type; without it the loop would not compile.
    for (wsDialogBase* box : {use, discard, static_cast<wsDialogBase*>(desc)}) ShowDialogWindow(box, 1);
    CUIEquipDlg::Show(dlg, 0);
    EXPECT_FALSE(use->IsVisible());
    EXPECT_TRUE(discard->IsVisible()) << "hiding leaves the discard question";
    EXPECT_FALSE(desc->IsVisible());
    // Opens the use question again while the discard question is still up, so the showing below
    // meets three open boxes.
    ShowDialogWindow(use, 1);
    dlg->m_FlyNote.m_pBox->Show(1);
    CUIEquipDlg::Show(dlg, 1);
    for (wsDialogBase* box : {use, discard, dlg->m_FlyNote.m_pBox}) EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(dlg->IsVisible());
}

// A tip's slot whose detail came loses its hover: -1 both grids', a slot
// the equipment cell that shows it.
TEST_F(EquipDlgTest, ClearingTheHoverOfASlot) {
    ASSERT_EQ(1, Create());
    const int cell = equip.GetPositionCodes()[3];
    // Both grids hover number 3 in their own terms. Slot 3 clears only the equipment cell that
    // stands for it and leaves the bag's hover 3 alone; 4 and 42 match nothing and change nothing.
    const struct {
        int slot;
        int equipHover, bagHover;
    } cases[] = {{-1, -1, -1}, {3, -1, 3}, {4, cell, 3}, {42, cell, 3}};
    for (const auto& c : cases) {
        // Set anew for each case, because the case before may have cleared them.
        dlg->m_pEquipGrid->m_nHover = cell;
        dlg->m_pBagGrid->m_nHover = 3;
        dlg->ClearHoverIfSlot(c.slot);
        EXPECT_EQ(c.equipHover, dlg->m_pEquipGrid->m_nHover) << c.slot;
        EXPECT_EQ(c.bagHover, dlg->m_pBagGrid->m_nHover) << c.slot;
    }
}

}  // namespace
