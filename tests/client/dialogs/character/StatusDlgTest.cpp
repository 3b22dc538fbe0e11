// The special-status strip: where the cells of its statuses lie, the
// cancel question and request, and the countdown text of its tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/StatusEffectList.h"
#include "client/dialogs/character/StatusIconGrid.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// Feeds statuses into a StatusEffectList and checks how the dialog shows them, asks about them and
// sends their cancelling. SetUp writes the status table and binds the model to it before the
// dialog is made on the two. After that a change travels from the model through
// ApplyPendingChanges to the grid, and a right click travels from the grid through OnCtrlNotify to
// the confirm box. The box's answer comes back through OnDlgCommand, and Requests shows what
// reached the server. The tag for the remaining time is tested on its own, without the dialog.
class StatusDlgTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Statuses 1 to 20 stay; 1006 and 1010 may be cancelled.
        std::vector<tablestest::Columns> rows;
        for (int id = 1; id <= 20; ++id) rows.push_back({std::to_string(id), "s" + std::to_string(id), "ic", "0", "0", "d"});
        rows.push_back({"1006", "calm", "ic", "0", "1", "d"});
        rows.push_back({"1010", "haste", "ic", "0", "1", "d"});
        WriteRows("SpecialStatusLib.csv", rows);
        Load();
        PutImage("UIGame/Icon/ic", 18, 18, 0x07E0);
        effects.Bind(&tables, &context);
        Connect();
        // The size fits the grid exactly: 3 columns of 22 make the width of 66 and 15 rows of 22
        // make the height of 330.
        dlg = mgr().TCreateWindow<UIStatusDlg>("status", 0, uitest::UiFixture::kWidth - 71, 190, 66, 330);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&client, &effects, 0));
        ShowDialogWindow(dlg, 1);
    }
    // The dialog takes its changes from the model's list, so the list is emptied afterwards to
    // keep the next Add from presenting the same change again.
    void Add(int id, int ms = -1) {
        effects.SetEffect(ms, id, {});
        dlg->ApplyPendingChanges();
        effects.m_Changes.clear();
    }
    // Stores the status id directly in the grid and sends the notification by hand. No mouse
    // position is involved, so even an id that no cell holds can be clicked.
    void RightClick(int id) {
        StatusIconGrid* grid = dlg->GetGrid();
        grid->m_nRightClicked = id;
        dlg->OnCtrlNotify(StatusIconGrid::kNotifyRightClick, UIStatusDlg::kGridId, grid);
    }

    SEffectContext context;
    StatusEffectList effects;
    UIStatusDlg* dlg = nullptr;
};

TEST_F(StatusDlgTest, CellsFillTheRightColumnFirstAndTheSixteenthStartsTheMiddleOne) {
    for (int id = 1; id <= 16; ++id) Add(id);
    StatusIconGrid* grid = dlg->GetGrid();
    EXPECT_EQ(3, grid->Columns());
    EXPECT_EQ(15, grid->Rows());
    // Cell k lies in column 2 - k / 15 and row k % 15, each 22 pixels apart with a margin of 1.
    // For k = 15 that is column 1, row 0: left 22 + 1 = 23, top 1. For k = 44 it is column 0, row
    // 14: top 14 * 22 + 1 = 309.
    const struct {
        int k, left, top;
    } cells[] = {{0, 45, 1}, {1, 45, 23}, {14, 45, 309}, {15, 23, 1}, {44, 1, 309}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.k);
        ekRect r{};
        ASSERT_TRUE(grid->CellRect(c.k, &r));
        EXPECT_EQ(c.left, r.left);
        EXPECT_EQ(c.top, r.top);
        EXPECT_EQ(20, r.right - r.left);
    }
    ekRect past{};
    EXPECT_FALSE(grid->CellRect(45, &past)) << "past the grid: not shown";
    // The point 30,5 falls in cell 15 (23 to 43 across, 1 to 21 down). Cells count from 0 and the
    // ids from 1, so it holds status 16.
    EXPECT_EQ(16, grid->StatusAt(30, 5));
    EXPECT_EQ(-1, grid->StatusAt(30, 30)) << "the middle column's second cell is empty";
    // Only the cells with a status take the mouse.
    const ekRect& at = dlg->m_tWndRect;
    // StatusAt takes a point relative to the grid, HitTest one on the desktop, hence the window's
    // corner is added.
    EXPECT_TRUE(dlg->HitTest(at.left + 30, at.top + 5));
    EXPECT_FALSE(dlg->HitTest(at.left + 30, at.top + 30));
    // A status that goes leaves its place to the next.
    effects.RemoveEffect(1);
    dlg->ApplyPendingChanges();
    EXPECT_EQ(2, grid->CellStatus(0));
    EXPECT_EQ(15, grid->Count());
    Add(1);
    Render();
    DumpFrame();
}

TEST_F(StatusDlgTest, OnlyCancellableStatusesAskAndOnlyThoseStillThereAreCancelled) {
    Add(3);
    Add(1006);
    Add(1010, 5000);
    wsDialogBase* box = dlg->GetConfirm();
    ASSERT_NE(nullptr, box);
    RightClick(3);
    EXPECT_FALSE(box->IsVisible()) << "status 3 cannot be cancelled";
    RightClick(77);
    EXPECT_FALSE(box->IsVisible()) << "no such status";

    RightClick(1006);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(1006, dlg->m_nConfirming);
    // OK takes the status out of the model at once, without waiting for an answer from the server.
    dlg->OnDlgCommand(box, 1, UIConfirmBox::kOkId, nullptr);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(nullptr, effects.Find(1006));

    // Haste runs out while the box is open: OK sends nothing.
    RightClick(1010);
    // 6000 ms is past the 5000 that haste was given, so the status is gone before the answer
    // arrives.
    effects.Tick(6000);
    dlg->OnDlgCommand(box, 1, UIConfirmBox::kOkId, nullptr);
    EXPECT_EQ(-1, dlg->m_nConfirming);
    // Cancel hides the box and forgets the status.
    Add(1010);
    RightClick(1010);
    dlg->OnDlgCommand(box, 1, UIConfirmBox::kCancelId, nullptr);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_NE(nullptr, effects.Find(1010));

    // Read once, after all three answers: the single record shows that neither the expired status
    // nor Cancel sent anything.
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_CANCELSTATUS, sent[0].type);
    // The length 8 must be given, since a string made from the bare literal would end at its first
    // zero byte. The id is the second group of four bytes, low byte first.
    EXPECT_EQ(std::string("\0\0\0\0\x01\0\0\0", 8), sent[0].bytes) << "1006 is the server's 1";
}

TEST_F(StatusDlgTest, TheRemainingTimeReadsInHoursMinutesOrSeconds) {
    // The largest unit that is not zero picks the text: 3725 s = 1 h 2 min 5 s shows hours and
    // minutes and drops the 5, while 125 s = 2 min 5 s shows both.
    const struct {
        int seconds;
        const char* text;
    } rows[] = {{3725, "STR_STA_REM_TIME0 1 2"}, {125, "STR_STA_REM_TIME1 2 5"}, {59, "STR_STA_REM_TIME2 59"}};
    RemainingTimeTag tag;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.seconds);
        tag.Set(r.seconds);
        EXPECT_EQ(r.text, tag.Expand("hms"));
    }
    EXPECT_EQ("", tag.Expand("other"));
    // A second is taken off for every 1000 ms past the first.
    tag.Set(2);
    // Exactly 1000 ms takes nothing off; one more makes 1001 and the 2 becomes 1. The 5000 ms that
    // follow stop at 0 rather than going negative.
    tag.Update(1000);
    EXPECT_EQ(2, tag.Seconds());
    tag.Update(1);
    EXPECT_EQ(1, tag.Seconds());
    tag.Update(5000);
    EXPECT_EQ(0, tag.Seconds());
    wsFieldRun run;
    run.key = "hms";
    // The "hms" field counts as changed even with the time at 0; a key the tag does not know never
    // does here.
    EXPECT_TRUE(tag.IsChanged(run));
    run.key = "x";
    EXPECT_FALSE(tag.IsChanged(run));
}

}  // namespace
