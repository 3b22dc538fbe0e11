// The equipment dialog's vehicle page: the masks over the bar's empty
// rows, losing the vehicle with the bar open, moving stacks between the
// bag and the bar, and the requests of riding and of a bar not loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/ItemBars.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsPicture.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using testserver::Record;

// Works the vehicle page through the notifications its controls would send, and compares the
// dialog's state and the requests received by the test server. The bag, the equipment and the
// vehicle bar are real models that the dialog is given by pointer, so a test changes a model and
// then tells the dialog. Requests returns what was sent since its last call, so each check sees
// only the step before it. A vehicle must be set before the page can open, and the bar's contents
// come in separately through LoadBar.
enum : int { kSeven = 2001, kTwenty = 2002 };

// Holds the models, the cursor's pick state and the dialog built on them. The pick state is handed
// over in the scene links, so a test can see what the dialog put on the cursor.
class VehiclePageTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The second column is the number of rows the vehicle's bar has, 7 and 20; the masks
        // depend on it.
        WriteRows("VehicleInfo.csv", {{std::to_string(kSeven), "7", "2", "1", "1", "1"},
                                      {std::to_string(kTwenty), "20", "2", "1", "1", "1"}});
        Load();
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        player.m_Info.m_wLevel = 10;
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(20);
        equip.Init(&tables, &tooltip);
        vehicles.Bind(&tables, &tooltip);
        sound.Publish();
        Connect();
        // Made before the equipment dialog, because Create is given its pointer.
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        dlg = mgr().TCreateWindow<CUIEquipDlg>("EquipDlg", 0, 5, 5, 250, 438);
        ASSERT_EQ(1, dlg->Create(&bag, &equip, &vehicles, nullptr, desc, &mgr(), &client));
        EquipSceneLinks links;
        links.pick = &pick;
        dlg->SetSceneLinks(links);
        // Throws away what was sent during the setup, so that a test's first check starts from
        // nothing.
        Requests();
    }
    // The bar's record: each entry {item, instance, count}.
    void LoadBar(int entries) {
        // Four bytes with the number of entries in the first, then 12 bytes an entry: item 4,
        // instance 4, count 2 (low byte first) and 2 zero bytes. Three entries make 4 + 3 * 12 =
        // 40 bytes, each a stack of two of item 1001.
        std::string r(4, '\0');
        r[0] = char(entries);
        for (int i = 0; i < entries; ++i) {
            const int32_t item = 1001;
            r += std::string(reinterpret_cast<const char*>(&item), 4) + std::string(4, '\0') + '\x02' + '\0' +
                 std::string(2, '\0');
        }
        vehicles.LoadFromPacket(reinterpret_cast<const unsigned char*>(r.data()), r.size());
    }
    // Setting the state does not tell the dialog, so the click notification is sent after it, in
    // the order of a real click.
    void SetOpen(int open) {
        dlg->m_pOpen->SetState(open);
        dlg->OnCtrlNotify(wsCheckBox::kNotifyClick, CUIEquipDlg::kOpenId, dlg->m_pOpen);
    }
    // Gives the index of the one mask shown, -1 for none and 99 for more than one. Comparing it
    // with an index therefore also proves that the other masks are hidden.
    int ShownMask() {
        int shown = -1;
        for (int i = 0; i < CUIEquipDlg::kMasks; ++i)
            if (dlg->m_pMasks[i]->IsVisible())
                shown = shown == -1 ? i : 99;
        return shown;
    }
    // The grid keeps the left and the right click's cell in different fields; the one belonging to
    // the notification must be set before it is sent.
    void Grid(ItemGridCtrl* grid, int ctrlId, int cell, bool left) {
        (left ? grid->m_nSelected : grid->m_nRightSelected) = cell;
        dlg->OnCtrlNotify(left ? CellListCtrl::kNotifyClick : CellListCtrl::kNotifyRightClick, ctrlId, grid);
    }
    // An expected record: four zero bytes, then the payload.
    static Record Bytes(uint16_t type, std::string bytes) { return {type, std::string(4, '\0') + bytes}; }

    uitest::RecordingSound sound;
    CPlayerBag bag;
    CPlayerEquip equip;
    VehicleItemBar vehicles;
    CursorPickState pick;
    ItemDescDlg* desc = nullptr;
    CUIEquipDlg* dlg = nullptr;
};

TEST_F(VehiclePageTest, MasksHideTheEmptyRowsAndLosingTheVehicleClosesThePage) {
    // Seven rows open need mask 2, a bar of twenty leaves no empty rows to cover, and a closed bar
    // shows mask 0.
    const struct {
        int vehicle, open, mask;
    } cases[] = {{kSeven, 1, 2}, {kTwenty, 1, -1}, {kSeven, 0, 0}};
    for (const auto& c : cases) {
        vehicles.SetVehicle(c.vehicle);
        dlg->UpdateVehiclePageMode();
        SetOpen(c.open);
        EXPECT_EQ(c.mask, ShownMask()) << c.vehicle << " open " << c.open;
        EXPECT_EQ(CUIEquipDlg::kVehicleWidth, dlg->m_tWndRect.right - dlg->m_tWndRect.left);
        // The vehicle is taken away after each case, so that the next one enters the page afresh.
        vehicles.SetVehicle(-1);
        dlg->UpdateVehiclePageMode();
    }
    // Lost with the bar open: "Open" back to 0, the equipment's layout.
    vehicles.SetVehicle(kSeven);
    SetOpen(1);
    ASSERT_EQ(CUIEquipDlg::kVehicleOpen, dlg->m_nPageMode);
    // Changing the model alone is not enough: the page follows at UpdateVehiclePageMode.
    vehicles.SetVehicle(-1);
    dlg->UpdateVehiclePageMode();
    EXPECT_EQ(0, dlg->m_pOpen->GetState());
    EXPECT_FALSE(dlg->m_pVehicleBar->IsVisible());
    EXPECT_FALSE(dlg->m_pOpen->IsVisible());
    // 250 x 438 is the size the dialog was created with.
    EXPECT_EQ(250, dlg->m_tWndRect.right - dlg->m_tWndRect.left);
    EXPECT_EQ(438, dlg->m_tWndRect.bottom - dlg->m_tWndRect.top);
}

TEST_F(VehiclePageTest, StacksMoveBetweenTheBagAndTheBar) {
    vehicles.SetVehicle(kSeven);
    SetOpen(1);
    // Opening a bar that has not been loaded asks the server for it, with an empty payload.
    // LoadBar then plays the answer.
    EXPECT_EQ(std::vector<Record>{Bytes(90, "")}, Requests()) << "the bar is fetched";
    LoadBar(3);
    bag.SetSlot(4, 1001, 15, 0);
    // A right click puts the whole stack in; a left click asks the count.
    Grid(dlg->m_pBagGrid, CUIEquipDlg::kBagGridId, 4, false);
    // The payload is the bag slot, 4, and the count, 15, one byte each.
    EXPECT_EQ(std::vector<Record>{Bytes(375, std::string("\x04\x0F", 2))}, Requests());
    Grid(dlg->m_pBagGrid, CUIEquipDlg::kBagGridId, 4, true);
    ASSERT_TRUE(dlg->m_pStackBox->IsVisible());
    // The box may go up to the whole stack and starts at 1.
    EXPECT_EQ(15, dlg->m_pStackBox->m_Spin.maximum);
    EXPECT_EQ(1, dlg->m_pStackBox->GetValue());
    // Six of them held, dropped on the bar.
    UIQuantityBox::SetLimit(dlg->m_pStackBox, 15, 6);
    dlg->OnDlgCommand(dlg->m_pStackBox, 1, UIQuantityBox::kOkId, nullptr);
    EXPECT_EQ(CUIEquipDlg::kPickBagStack, pick.m_nKind);
    // The count sits above the low 16 bits and the slot in them: 6 held from slot 4 is 6 * 65536 +
    // 4 = 393220.
    EXPECT_EQ(6 * 65536 + 4, pick.m_Source.value);
    // The drop sends the slot and the count held, not the bar cell it landed on, and empties the
    // cursor.
    Grid(dlg->m_pVehicleBar, CUIEquipDlg::kVehicleBarId, 0, true);
    EXPECT_EQ(std::vector<Record>{Bytes(375, std::string("\x04\x06", 2))}, Requests());
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    // A click on a bar entry takes it out.
    Grid(dlg->m_pVehicleBar, CUIEquipDlg::kVehicleBarId, 1, false);
    // Taking out names only the bar's entry, here 1, counted from 0.
    EXPECT_EQ(std::vector<Record>{Bytes(374, std::string("\x01", 1))}, Requests());
}

TEST_F(VehiclePageTest, RidingSendsItsRequestAndFollowsTheModel) {
    vehicles.SetVehicle(kSeven);
    dlg->UpdateVehiclePageMode();
    // The box has already turned itself on when the click is told; the dialog must put it back to
    // what the model says.
    dlg->m_pActive->SetState(1);
    dlg->OnCtrlNotify(wsCheckBox::kNotifyClick, CUIEquipDlg::kActiveId, dlg->m_pActive);
    EXPECT_EQ(0, dlg->m_pActive->GetState()) << "until the server says so";
    // Takes the place of the server's answer. From here a click asks to get off, and the box stays
    // on until the model changes again.
    vehicles.SetRiding(1);
    dlg->m_pActive->SetState(0);
    dlg->OnCtrlNotify(wsCheckBox::kNotifyClick, CUIEquipDlg::kActiveId, dlg->m_pActive);
    EXPECT_EQ(1, dlg->m_pActive->GetState());
    // Both requests in the order of the clicks. The extra parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ((std::vector<Record>{Bytes(379, ""), Bytes(380, "")}), Requests());
    // The page with its bar of seven open, three of them filled.
    SetOpen(1);
    LoadBar(3);
    // Brings the grid up to the entries just loaded before it is drawn.
    dlg->RefreshVehicleList();
    ShowDialogWindow(dlg, 1);
    Render();
    DumpFrame();
    // Cell 2 is the third and last filled entry; its text is the stack count that LoadBar wrote.
    EXPECT_STREQ("2", dlg->m_pVehicleBar->m_matrix.GetCell(2)->GetText());
}

}  // namespace
