// The shared message box and notice box: making them, asking and
// reporting, the title, the buttons below the text, notices that expire
// or are clicked away, and a box that cannot load its images.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

using namespace uitest;

// Checks the two shared boxes, one that asks with OK and Cancel and one that lists timed notices,
// through the static calls of wsMessageBoxDlg. SetUp writes the images to disk first, since Init
// loads them from there. Each test then calls Init, shows a text or notices, and passes time with
// Render or sends mouse events. What the boxes report lands in the log when it is set as their
// listener; with none set, the boxes hide themselves. The caps and strips have colours of their
// own, so a single pixel tells which part was drawn there.
const uint16_t kTopCap = 0x1111, kStrip = 0x2222, kBottomCap = 0x3333;

class MessageBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const struct {
            const char* name;
            int h;
            uint16_t colour;
        } images[] = {{"selectcell0", 43, kTopCap},   {"selectcell1", 16, kStrip},   {"selectcell2", 20, kBottomCap},
                      {"noselectcell0", 16, kTopCap}, {"noselectcell1", 16, kStrip}, {"noselectcell2", 16, kBottomCap}};
        for (const auto& i : images)
            Put(i.name, 242, i.h, i.colour);
        Put("oknormal", 42, 18, kGreen);
        Put("okdown", 42, 18, kCyan);
        Put("cancelnormal", 42, 18, kRed);
        Put("canceldown", 42, 18, kMagenta);
    }
    void Put(const std::string& name, int w, int h, uint16_t colour) {
        ImageAt("UIGame/UIMessageBox/" + name + ".mgff", name, w, h, colour);
    }
    // The box is looked up anew on each call and no pointer is kept, so after the window is
    // destroyed this gives null and not a stale address.
    wsMessageBoxDlg* Box() { return wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox); }
    wsMessageBoxDlg* Notices() { return wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox); }
    // Reduces the notes to pairs of code and id, so one comparison checks which notices were
    // reported, how, and in what order.
    std::vector<std::pair<int, int>> Reports() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& n : log.notes)
            out.push_back({n.code, n.id});
        return out;
    }
    NotifyLog log;
};

TEST_F(MessageBoxTest, InitMakesTwoCentredTopMostBoxes) {
    EXPECT_EQ(0, wsMessageBoxDlg::Init(nullptr));
    ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
    for (wsMessageBoxDlg* box : {Box(), Notices()}) {
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(1, mgr().IsTopMost(box));
        // The images are 242 wide, so centred on the 800-pixel desktop the left edge is (800 -
        // 242) / 2 = 279. At 1024 the desktop is 224 wider and the box moves by half of that, 112.
        EXPECT_EQ(279, box->m_tWndRect.left);
        EXPECT_EQ(65, box->m_tWndRect.top);
        EXPECT_STREQ("系统信息", box->Name());
        EXPECT_EQ(kAnchorRight | kAnchorHalfWidth, box->m_nAnchor);
        EXPECT_FALSE(box->IsVisible());
    }
    EXPECT_EQ(119, Box()->Height());
    EXPECT_EQ(48, Notices()->Height());
    EXPECT_EQ(nullptr, Notices()->GetOkButton());
    // Both keep their centre on a wider desktop.
    mgr().SetDesktopSize(1024, 768);
    EXPECT_EQ(279 + 112, Box()->m_tWndRect.left);
    mgr().TDestroyWindow(Box());
    EXPECT_EQ(nullptr, Box());
}

TEST_F(MessageBoxTest, ABoxThatCannotLoadItsImagesIsGone) {
    // An empty file takes the place of the notice box's bottom image, so loading it fails. Init
    // then returns 0, yet the message box, whose images are intact, stays usable.
    dir().write("UIGame/UIMessageBox/noselectcell2.mgff", "");
    EXPECT_EQ(0, wsMessageBoxDlg::Init(&mgr()));
    EXPECT_NE(nullptr, Box());
    EXPECT_EQ(nullptr, Notices());
    EXPECT_EQ(0, wsMessageBoxDlg::ShowNotice("lost", 1000, 1));
    EXPECT_EQ(1u, mgr().GetTopMostList().size());
}

TEST_F(MessageBoxTest, TheButtonsStandBelowTheTextInWholeStrips) {
    ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
    // A line is 12 high and each further one adds 14, so three lines make 40. The drop rounds that
    // up to whole strips of 16: 12 gives 16, 26 gives 32 and 40 gives 48.
    const struct {
        const char* text;
        const char* title;
        const char* shown;
        int textHeight, drop;
    } cases[] = {
        {"one line", nullptr, "系统信息", 12, 16},
        {"a\nb\nc", "", "系统信息", 40, 48},
        {"a\nb", "Title", "Title", 26, 32},
    };
    // The same box serves all the cases. Going from three lines to two checks that the buttons
    // also move back up, and the last case leaves the two strips that the pixels below count on.
    for (const auto& c : cases) {
        wsMessageBoxDlg::ShowMessage(c.text, c.title);
        EXPECT_STREQ(c.shown, Box()->Name());
        EXPECT_EQ(c.textHeight, Box()->GetTextView()->GetTextHeight());
        EXPECT_EQ(c.textHeight, Box()->GetTextView()->Height());
        EXPECT_EQ(65 + 65 + c.drop, Box()->GetOkButton()->m_tWndRect.top) << c.text;
        EXPECT_EQ(65 + 65 + c.drop + 18, Box()->GetCancelButton()->m_tWndRect.bottom) << c.text;
        EXPECT_EQ(c.text, Box()->GetTextView()->GetText());
    }
    EXPECT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Box()->GetOkButton(), Box()->m_pLastFocus);
    // Showing the box notes OK as its last focused control but does not make the box the active
    // window.
    EXPECT_EQ(nullptr, mgr().GetActiveWindow());

    // Two strips of middle below the top cap, then the bottom cap; the
    // title in yellow.
    Render();
    // The top cap covers 43 rows from 65, the two strips run from 108 to 140, and the bottom cap
    // starts at 140. The checks at 31 and 32 fall on either side of that last seam.
    EXPECT_EQ(kTopCap, Pixel(290, 66));
    EXPECT_EQ(kStrip, Pixel(290, 65 + 43));
    EXPECT_EQ(kStrip, Pixel(290, 65 + 43 + 31));
    EXPECT_EQ(kBottomCap, Pixel(290, 65 + 43 + 32));
    EXPECT_GT(Bounds({279 + 22, 65 + 10, 279 + 80, 65 + 26}, kYellow).right, 0);
    EXPECT_EQ(kGreen, Pixel(279 + 40, 65 + 65 + 32 + 1));
}

TEST_F(MessageBoxTest, WithoutAListenerOkAndCancelHideTheBox) {
    ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
    // The points lie 5 pixels inside OK, which starts 39 from the left of the box, and Cancel,
    // which starts at 161. A one-line text drops both buttons by 16.
    for (int x : {279 + 39 + 5, 279 + 161 + 5}) {
        wsMessageBoxDlg::ShowMessage("sure?", nullptr);
        ASSERT_TRUE(Box()->IsVisible());
        Click(x, 65 + 65 + 16 + 5);
        EXPECT_FALSE(Box()->IsVisible()) << x;
    }
    // A listener is asked instead, and the box stays until it decides.
    Box()->m_pListener = &log;
    wsMessageBoxDlg::ShowMessage("sure?", nullptr);
    Click(279 + 161 + 5, 65 + 65 + 16 + 5);
    EXPECT_TRUE(Box()->IsVisible());
    ASSERT_EQ(1u, log.notes.size());
    EXPECT_EQ(Box(), log.notes[0].dialog);
    EXPECT_EQ(wsButton::kNotifyClick, log.notes[0].code);
    EXPECT_EQ(wsMessageBoxDlg::kCancelId, log.notes[0].id);
}

TEST_F(MessageBoxTest, NoticesReportAsTheyExpireAndTheBoxHidesAfterTheLast) {
    ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
    Notices()->m_pListener = &log;
    // The three times run side by side from the moment of showing, not one after another: the
    // notices go at 2000, 5000 and 8000 in all. Code 100 stands for a notice that expired.
    EXPECT_EQ(1, wsMessageBoxDlg::ShowNotice("first", 2000, 11));
    wsMessageBoxDlg::ShowNotice("second", 5000, 22);
    wsMessageBoxDlg::ShowNotice("third", 8000, 33);
    ASSERT_TRUE(Notices()->IsVisible());
    Render(1000);
    EXPECT_EQ("first\nsecond\nthird", Notices()->GetTextView()->GetText());
    EXPECT_TRUE(log.notes.empty());
    Render(1000);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 11}}), Reports());
    EXPECT_EQ(Notices(), log.notes[0].dialog);
    EXPECT_EQ("second\nthird", Notices()->GetTextView()->GetText());
    EXPECT_EQ(26, Notices()->GetTextView()->Height());
    for (int i = 0; i < 3; ++i)
        Render(1000);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 11}, {100, 22}}), Reports());
    // This brings the total to 7999, one short of the last notice's time, so the next single
    // millisecond must both report it and hide the box.
    Render(2999);
    EXPECT_TRUE(Notices()->IsVisible());
    Render(1);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 11}, {100, 22}, {100, 33}}), Reports());
    EXPECT_FALSE(Notices()->IsVisible());
}

TEST_F(MessageBoxTest, AClickReportsEveryNoticeOnceInOrder) {
    ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
    Notices()->m_pListener = &log;
    wsMessageBoxDlg::ShowNotice("first", 2000, 11);
    wsMessageBoxDlg::ShowNotice("second", 5000, 22);
    wsMessageBoxDlg::ShowNotice("third", 8000, 33);
    // At 2500 the first notice has already expired and been reported. Clearing the log leaves the
    // click to account for the other two, with code 101 in place of 100.
    Render(2500);
    log.clear();
    EXPECT_EQ(1, Mouse(kLButtonDown, 300, 70));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{101, 22}, {101, 33}}), Reports());
    EXPECT_FALSE(Notices()->IsVisible());
    EXPECT_TRUE(Notices()->GetNotices().empty());
    log.clear();
    // More time passes than any of the notices had, which shows that clicked notices do not expire
    // a second time.
    Notices()->Update(10000);
    Render(10000);
    EXPECT_TRUE(log.notes.empty());

    // Without a listener the first report hides the box and the rest go
    // with it.
    Notices()->m_pListener = nullptr;
    wsMessageBoxDlg::ShowNotice("a", 1000, 1);
    wsMessageBoxDlg::ShowNotice("b", 9000, 2);
    // Notice "b" still has 8000 to run, but it is dropped along with the box.
    Render(1000);
    EXPECT_FALSE(Notices()->IsVisible());
    EXPECT_TRUE(Notices()->GetNotices().empty());
}

}  // namespace
