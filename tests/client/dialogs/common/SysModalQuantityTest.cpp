// The modal quantity and money box a dialog keeps, and the throw-away
// question: building, showing, the number in the edit, the close key and
// the record's state after each step.
#include <gtest/gtest.h>

#include "client/dialogs/common/UISysModalQuantity.h"
#include "client/dialogs/common/WindowHolders.h"
#include "tests/client/dialogs/common/BoxFixture.h"
#include "tests/support/FrameDump.h"

namespace {

// Exercises the records through which a dialog keeps a modal box: one class for both the count and
// the money box, which differ in build method and control ids, and one for the throw-away
// question. A record builds its dialog hidden, holds pointers to it and its controls, and gives
// them up in Destroy. For the count box the order is Create, the spin's maximum, Show, then
// GetValue, which moves the edit's number into the record. The owner log is the listener that gets
// the button notes.
class SysModalQuantityTest : public boxtest::BoxFixture {
protected:
    void TearDown() override {
        // A test builds only some of the three boxes, so Destroy also runs on records that hold
        // none.
        box.Destroy();
        moneyBox.Destroy();
        throwAway.Destroy();
        BoxFixture::TearDown();
    }

    UISysModalQuantity box;
    UISysModalQuantity moneyBox;
    UIThrowAwayItem throwAway;
    uitest::NotifyLog owner;
};

TEST_F(SysModalQuantityTest, TheCountBoxIsBuiltCentredWithTheRecordsNumber) {
    box.m_nValue = 42;
    ASSERT_EQ(1, box.Create(&mgr(), &owner, nullptr));
    wsDialogBase* dlg = box.m_pWindow;
    // The record's pointer is of the base type, so the cast is what proves which dialog class was
    // built.
    ASSERT_NE(nullptr, dynamic_cast<UISysModalQuantityDlg*>(dlg));
    EXPECT_STREQ("Quantity", dlg->Name());
    EXPECT_EQ(&owner, dlg->m_pListener);
    EXPECT_EQ(box.m_pEdit, dlg->GetControl(UISysModalQuantity::kEditId));
    EXPECT_EQ(box.m_pSpin, dlg->GetControl(UISysModalQuantity::kNumScrollId));
    EXPECT_STREQ("42", box.m_pEdit->GetText()) << "the record's value is written in";
    EXPECT_EQ(1, box.m_pEdit->m_bDigitsOnly);
    EXPECT_EQ(0, box.m_pEdit->m_bAllowDbcs);
    EXPECT_EQ(0, static_cast<wsButton*>(dlg->GetControl(UISysModalQuantity::kOkId))->m_nPressOffset);
    EXPECT_TRUE(box.IsHidden()) << "made hidden";

    // The spin control's parts: up at (0, 0), down at (0, 12), 15 x 15.
    box.Show(1);
    const int left = box.m_pSpin->m_tWndRect.left, top = box.m_pSpin->m_tWndRect.top;
    box.m_pSpin->SetMax(5);
    box.m_pSpin->SetValue(2);
    // The parts overlap in rows 12 to 14. Row 20 belongs to the down part alone and row 3 to the
    // up part alone, so each click has one possible target.
    Click(left + 7, top + 20);  // below the up part's 15 rows
    EXPECT_EQ(1, box.m_pSpin->GetValue());
    Click(left + 7, top + 3);
    EXPECT_EQ(2, box.m_pSpin->GetValue());

    // Building again first destroys the box the record holds.
    box.m_pWindow->m_dwUserData = 99;
    ASSERT_EQ(1, box.BuildQuantityBox());
    EXPECT_NE(99u, box.m_pWindow->m_dwUserData);
    EXPECT_EQ(1u, mgr().GetNormalList().size()) << "the first box went";
    EXPECT_EQ(0, box.m_nValue) << "the record starts again";
}

TEST_F(SysModalQuantityTest, ShowingWritesOneAndTheValueStaysUntilRead) {
    ASSERT_EQ(1, box.Create(&mgr(), &owner, nullptr));
    box.SetValue(30);
    EXPECT_STREQ("30", box.m_pEdit->GetText());
    // A colour other than the default, so that the check below shows Show putting 0xFFFF back.
    box.m_pEdit->m_dwTextColor = 0x1234;
    box.m_pSpin->SetMax(50);  // the owner's maximum comes first
    box.Show(1);
    EXPECT_FALSE(box.IsHidden());
    EXPECT_STREQ("1", box.m_pEdit->GetText());
    EXPECT_EQ(1, box.m_pSpin->GetValue());
    EXPECT_EQ(0xFFFFu, box.m_pEdit->m_dwTextColor);
    EXPECT_EQ(box.m_pEdit, g_pFocusCtrl);
    EXPECT_EQ(30, box.m_nValue) << "showing leaves the value";
    Render();
    ektest::DumpFrame(*frame(), "SysModalQuantity-shown");

    struct Case {
        const char* text;
        int32_t read;
        int32_t kept;
    } cases[] = {
        {"", -1, 30},                   // empty: the value stays
        {"0", 0, 0},
        {"17", 17, 17},
        {"99999999999", 2147483647, 2147483647},  // saturated, never undefined
    };
    // The rows run in order: the empty text comes first because it relies on the 30 still held. It
    // reads as -1, which keeps it apart from a typed 0, and the later rows each overwrite the
    // value.
    for (const Case& c : cases) {
        box.m_pEdit->SetText(c.text);
        EXPECT_EQ(c.read, box.GetValue()) << "\"" << c.text << "\"";
        EXPECT_EQ(c.kept, box.m_nValue) << "\"" << c.text << "\"";
    }
    box.Show(0);
    EXPECT_TRUE(box.IsHidden());
    // Destroy returns 1 for a record that held a box.
    EXPECT_EQ(0, box.Destroy() - 1);
    EXPECT_TRUE(box.IsHidden()) << "no box is hidden";
}

TEST_F(SysModalQuantityTest, TheMoneyBoxHasItsOwnIdsAndBackground) {
    // BuildMoneyBox takes no arguments, so the manager has to be in the record before the call.
    moneyBox.m_pManager = &mgr();
    ASSERT_EQ(1, moneyBox.BuildMoneyBox());
    wsDialogBase* dlg = moneyBox.m_pWindow;
    ASSERT_NE(nullptr, dynamic_cast<UISysModalQuantityMoney*>(dlg));
    for (int id = 620; id <= 624; ++id)
        EXPECT_NE(nullptr, dlg->GetControl(id)) << id;
    EXPECT_EQ(nullptr, dlg->m_pListener) << "the caller sets the listener";
    dlg->m_pListener = &owner;
    moneyBox.Show(1);
    Render();
    ektest::DumpFrame(*frame(), "SysModalQuantity-money");
}

// The close key is a click on Cancel for either box; without its Cancel
// a box leaves the key alone.
TEST_F(SysModalQuantityTest, TheCloseKeyReportsCancel) {
    ASSERT_EQ(1, box.Create(&mgr(), &owner, nullptr));
    moneyBox.m_pManager = &mgr();
    ASSERT_EQ(1, moneyBox.BuildMoneyBox());
    moneyBox.m_pWindow->m_pListener = &owner;
    for (UISysModalQuantity* record : {&box, &moneyBox}) {
        record->Show(1);
        owner.clear();
        EXPECT_EQ(1, Key(wsKeyDown(kScanEscape)));
        ASSERT_EQ(1u, owner.notes.size());
        // Cancel has id 1 in the count box and 620 in the money box.
        const int cancel = record == &box ? 1 : 620;
        EXPECT_EQ(cancel, owner.notes[0].id);
        EXPECT_EQ(1, owner.notes[0].code);
        EXPECT_EQ(record->m_pWindow->GetControl(cancel), owner.notes[0].ctrl);
        // Hidden before the next record is shown, so that the key meets one box at a time.
        record->Show(0);
    }
    owner.clear();
    box.m_pWindow->DestroyCtrl(1);
    // The event goes straight to the dialog, which is hidden by now, so the 0 is its own answer.
    EXPECT_EQ(0, box.m_pWindow->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_TRUE(owner.notes.empty());
}

TEST_F(SysModalQuantityTest, CreateNeedsAManagerAndAListenerAndLeavesNothingBehind) {
    wsDialogBase* parent = OpenDialog(0, 0, 300, 300, "owner");
    // A refused call has to leave no trace: no window in the record, no child on the parent and no
    // dialog in the manager's list.
    EXPECT_EQ(0, box.Create(&mgr(), nullptr, parent));
    EXPECT_EQ(0, box.Create(nullptr, &owner, parent));
    EXPECT_EQ(nullptr, box.m_pWindow);
    EXPECT_EQ(0, parent->GetChildWindowCount());
    EXPECT_EQ(1u, mgr().GetNormalList().size()) << "only the owner";

    ASSERT_EQ(1, box.Create(&mgr(), &owner, parent));
    EXPECT_EQ(parent, box.m_pParent);
    EXPECT_EQ(1, parent->GetChildWindowCount());
    ASSERT_EQ(1, box.Create(&mgr(), &owner, parent)) << "made again";
    EXPECT_EQ(parent, box.m_pParent);
    // Still one child: the second Create detached the first box from the parent as well as
    // destroying it.
    EXPECT_EQ(1, parent->GetChildWindowCount()) << "the first box went";

    EXPECT_EQ(0, throwAway.Create(&mgr(), nullptr, parent));
    EXPECT_EQ(nullptr, throwAway.m_pDialog);
    // A refused Create does not even keep the manager it was given.
    EXPECT_EQ(nullptr, throwAway.m_pManager);
}

TEST_F(SysModalQuantityTest, TheThrowAwayQuestionKeepsToTheBottomRight) {
    ASSERT_EQ(1, throwAway.Create(&mgr(), &owner, nullptr));
    UISysModalQuantityDlg* dlg = throwAway.m_pDialog;
    ASSERT_NE(nullptr, dlg);
    EXPECT_STREQ("ModalThrowAwayItem", dlg->Name());
    EXPECT_EQ(&owner, dlg->m_pListener);
    EXPECT_EQ(12, throwAway.m_pCueInfo->m_nTextSize);
    EXPECT_EQ(throwAway.m_pOk, dlg->GetControl(2));
    EXPECT_EQ(throwAway.m_pCancel, dlg->GetControl(1));
    throwAway.m_pCueInfo->Clear();
    throwAway.m_pCueInfo->AppendText("确定要丢弃这件物品吗?");
    mgr().ShowWindow(dlg, 1);
    owner.clear();
    EXPECT_EQ(1, Key(wsKeyDown(kScanEscape)));
    ASSERT_EQ(1u, owner.notes.size());
    EXPECT_EQ(1, owner.notes[0].id) << "the close key is Cancel";
    // The resize comes after the box is placed and shown, so the new position, (809, 618), shows
    // that it follows the corner and is not just placed there once.
    mgr().SetDesktopSize(1024, 768);
    EXPECT_EQ(1024 - 215, dlg->m_tWndRect.left) << "kept at the bottom-right corner";
    EXPECT_EQ(768 - 150, dlg->m_tWndRect.top);
    Render();
    ektest::DumpFrame(*frame(), "SysModalQuantity-throw-away");
    mgr().SetDesktopSize(800, 600);
}

}  // namespace
