// The tool-tip: placement beside the cursor on the desktop, laying out
// only new texts, the plain box, the nine-frame border and its failures,
// and the window manager feeding it the tip of the control under the mouse.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/wsTip.h"

namespace {

using namespace uitest;

// Checks where the tool-tip stands, when its text is laid out anew, and how its box or border is
// drawn. The fixture makes the tip through the window manager. Most tests then move the mouse,
// call SetText, which lays out a new text and places the tip by the cursor, and show and render it
// to read pixels. The last test leaves this to the manager, which takes the text from the control
// under the mouse after a delay. Tipped is that control; it draws nothing, so the pixels found
// come from the tip.
struct Tipped : wsControl {
    void Draw(ekPixelBuffer*) override {}
    void Update(unsigned) override {}
};

class TipTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        tip = mgr().TCreateWindow<wsTip>("UITipDlg", kWndTip, 0, 0, 100, 100);
        ASSERT_NE(nullptr, tip);
    }
    wsTip* tip = nullptr;
};

TEST_F(TipTest, ItStandsBesideTheCursorAndStaysOnTheDesktop) {
    // Twenty letters at size 10: 100 pixels; one line: 10 high.
    tip->m_nTextSize = 10;
    const std::string text(20, 'x');
    // The tip is 110 x 20, the text plus 5 on each side, and stands 28 right of and below the
    // mouse. At 662 it ends at 662 + 28 + 110 = 800 and still fits; at 663 it would end at 801, so
    // it goes left of the mouse, to 663 - 110 = 553. Downwards the same happens between 552 and
    // 553, where 553 - 20 gives 533.
    const struct {
        int mouseX, mouseY, x, y;
    } cases[] = {
        {750, 300, 640, 328}, {100, 300, 128, 328}, {662, 300, 690, 328}, {663, 300, 553, 328},
        {100, 580, 128, 560}, {100, 552, 128, 580}, {100, 553, 128, 533},
    };
    for (const auto& c : cases) {
        Move(c.mouseX, c.mouseY);
        // The text is the same on every pass, so the changing position comes from placing the tip
        // again and not from a new layout.
        tip->SetText(text.c_str());
        EXPECT_EQ(c.x, tip->GetTipX()) << c.mouseX << ", " << c.mouseY;
        EXPECT_EQ(c.y, tip->GetTipY()) << c.mouseX << ", " << c.mouseY;
    }
    EXPECT_EQ(110, tip->GetTipWidth());
    EXPECT_EQ(20, tip->GetTipHeight());
}

TEST_F(TipTest, TheSameTextIsNotLaidOutAgainButFollowsTheMouse) {
    tip->SetMaxWidth(80);
    tip->SetText("abcdefghij klm");
    const int lines = int(tip->GetDocument().GetLines().size());
    EXPECT_EQ(2, lines);
    // At 400 the text would fit on one line. That it still has two lines afterwards shows the old
    // layout was kept, while the new x, 300 + 28, shows the tip was moved.
    tip->SetMaxWidth(400);
    Move(300, 200);
    tip->SetText("abcdefghij klm");
    EXPECT_EQ(lines, int(tip->GetDocument().GetLines().size()));
    EXPECT_EQ(328, tip->GetTipX());
    // A null text is ignored and the last one stays.
    tip->SetText(nullptr);
    EXPECT_EQ("abcdefghij klm", tip->GetText());
    tip->SetText("other");
    EXPECT_EQ(1u, tip->GetDocument().GetLines().size());
}

TEST_F(TipTest, WithoutABorderItDrawsADarkBoxInAWhiteOutline) {
    tip->SetBorder("UIGame\\missing.mgff");
    EXPECT_EQ(-1, tip->GetBorder());
    EXPECT_TRUE(report().has("Can't Open Border Image [UIGame\\missing.mgff] in wsTip::SetBorder"));
    Move(100, 100);
    tip->SetText("tip");
    tip->Show(1);
    Render(16, kGrey);
    // The box from (128, 128), 28 x 22: black at alpha 80 over the grey.
    const uint16_t shaded = Pixel(130, 145);
    EXPECT_NE(kGrey, shaded);
    EXPECT_LT(shaded, kGrey);
    EXPECT_EQ(kWhite, Pixel(128, 128));
    // The outline includes its far corner: 128 + 28 = 156 and 128 + 22 = 150 are still white, and
    // the next pixel both ways is outside.
    EXPECT_EQ(kWhite, Pixel(156, 150));
    EXPECT_EQ(kGrey, Pixel(157, 151));
    // The text from (128 + 5 + 5, 128 + 5 + 5).
    const ekRect text = Bounds({128, 128, 157, 151}, kWhite);
    // Between the outline and the start of the text at 138 nothing white may appear; this is the
    // margin.
    EXPECT_EQ(0, Bounds({129, 129, 138, 138}, kWhite).right);
    EXPECT_GE(text.right, 150);
}

TEST_F(TipTest, ANineFrameBorderTilesAroundTheText) {
    const uint16_t colours[] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999};
    tip->SetBorder(Image("border", 16, 16, std::vector<uint16_t>(colours, colours + 9)).c_str());
    ASSERT_GT(tip->GetBorder(), 0);
    // Sixteen letters on three lines: 96 x 40, the tip 106 x 50, so
    // (106 + 21) / 16 = 7 columns and (50 + 21) / 16 = 4 rows of tiles.
    const std::string line(16, 'x');
    Move(100, 100);
    tip->SetText((line + "\n" + line + "\n" + line).c_str());
    ASSERT_EQ(106, tip->GetTipWidth());
    ASSERT_EQ(50, tip->GetTipHeight());
    tip->Show(1);
    Render();
    const int X = 128, Y = 128;
    // The 7 columns and 4 rows count the tiles before the right and bottom edges, which come on
    // top of them. The right edge is thus column 7 and the bottom edge row 4, and the whole border
    // covers 8 x 5 tiles. Frame 0 fills the centre, and frames 1 to 8 go round it row by row from
    // the top left.
    EXPECT_EQ(0x2222, Pixel(X + 1, Y + 1));            // top-left
    EXPECT_EQ(0x3333, Pixel(X + 16 * 6 + 1, Y + 1));   // last top edge
    EXPECT_EQ(0x4444, Pixel(X + 16 * 7 + 1, Y + 1));   // top-right
    EXPECT_EQ(0x5555, Pixel(X + 1, Y + 16 * 3 + 1));   // last left edge
    EXPECT_EQ(0x1111, Pixel(X + 16 * 6 + 15, Y + 16 * 3 + 15));
    EXPECT_EQ(0x6666, Pixel(X + 16 * 7 + 1, Y + 16 * 3 + 1));
    EXPECT_EQ(0x7777, Pixel(X + 1, Y + 16 * 4 + 1));   // bottom-left
    EXPECT_EQ(0x8888, Pixel(X + 16 * 6 + 1, Y + 16 * 4 + 1));
    EXPECT_EQ(0x9999, Pixel(X + 16 * 7 + 15, Y + 16 * 4 + 15));
    EXPECT_EQ(kBlack, Pixel(X + 16 * 8, Y + 1));
    EXPECT_EQ(kBlack, Pixel(X + 1, Y + 16 * 5));
    // The text from the inset of 4 and the margin of 5.
    EXPECT_EQ(X + 9, Bounds({X, Y, X + 130, Y + 80}, kWhite).left);

    // Any other frame count: no border, and the image goes back.
    tip->SetBorder(Image("three", 16, 16, {kRed, kGreen, kBlue}).c_str());
    EXPECT_EQ(-1, tip->GetBorder());
    EXPECT_TRUE(report().has("传入图像格式不符合,必须是9帧图像格式"));
}

// Counts the images drawn, for the rest it is the manager.
struct CountingSource : wsImageSource {
    // Keeps a plain pointer to the real source and does not own it, so that source must outlive
    // this object.
    explicit CountingSource(wsImageSource* to) : to(to) {}
    int LoadImage(const char* path, const ekRecolorKey* key) override { return to->LoadImage(path, key); }
    void ReleaseImage(int id) override { to->ReleaseImage(id); }
    int GetFrameCount(int id) override { return to->GetFrameCount(id); }
    void SetFrame(int id, int index) override { to->SetFrame(id, index); }
    void AdvanceFrame(int id, int backwards) override { to->AdvanceFrame(id, backwards); }
    void DrawImage(int id, int x, int y, ekPixelBuffer* surface) override {
        // DrawImage is the one call that is counted; the others are passed on unchanged.
        ++draws;
        to->DrawImage(id, x, y, surface);
    }
    ekSprite* GetFrame(int id) override { return to->GetFrame(id); }
    ekMGFFFrame* GetFrameRecord(int id) override { return to->GetFrameRecord(id); }
    int HitTestPixel(int id, int x, int y) override { return to->HitTestPixel(id, x, y); }
    void GetFrameSize(int id, int* w, int* h) override { to->GetFrameSize(id, w, h); }
    void GetFrameOffset(int id, int* x, int* y) override { to->GetFrameOffset(id, x, y); }
    int GetBlend() override { return to->GetBlend(); }
    void SetBlend(int flag) override { to->SetBlend(flag); }
    int GetAlpha() override { return to->GetAlpha(); }
    void SetAlpha(int alpha) override { to->SetAlpha(alpha); }
    ekMGFF* GetImageCache() override { return to->GetImageCache(); }
    wsImageSource* to;
    long draws = 0;
};

TEST_F(TipTest, ATipLargerThanTheScreenDrawsOnlyTheTilesOnIt) {
    const uint16_t colours[] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999};
    tip->SetBorder(Image("border", 16, 16, std::vector<uint16_t>(colours, colours + 9)).c_str());
    ASSERT_GT(tip->GetBorder(), 0);
    // 40,000 pixels wide and 14,000 high: 2,500 x 1,000 tiles, up and left
    // of the cursor, its bottom-right corner on the screen.
    std::string text(6666, 'x');
    for (int i = 0; i < 999; ++i)
        text += "\n.";
    // With a maximum width of 0 the long line is not broken: 6666 letters of 6 pixels make 39,996,
    // and the margins bring the tip to 40,006.
    tip->SetMaxWidth(0);
    Move(300, 300);
    tip->SetText(text.c_str());
    ASSERT_GT(tip->GetTipWidth(), 40000);
    CountingSource counting(tip->m_pImageSource);
    // The source is a local object, so the tip's own pointer is put back right after rendering. No
    // assertion that could leave the test early stands between the two steps.
    tip->m_pImageSource = &counting;
    tip->Show(1);
    Render();
    tip->m_pImageSource = counting.to;
    const int n = (tip->GetTipWidth() + 21) / 16, m = (tip->GetTipHeight() + 21) / 16;
    const int right = tip->GetTipX() + 16 * n, bottom = tip->GetTipY() + 16 * m;
    ASSERT_GT(right, 16);
    ASSERT_GT(bottom, 16);
    // The limit is 52 x 39 = 2028 draws, the tiles that fit on the screen with two to spare each
    // way. Drawing the whole border would take over two million.
    EXPECT_LT(counting.draws, (800 / 16 + 2) * (600 / 16 + 2));
    EXPECT_EQ(0x1111, Pixel(right - 2, bottom - 2));   // the last centre tile
    EXPECT_EQ(0x6666, Pixel(right + 1, bottom - 2));   // the right edge
    EXPECT_EQ(0x8888, Pixel(right - 2, bottom + 1));   // the bottom edge
    EXPECT_EQ(0x9999, Pixel(right + 15, bottom + 15));  // bottom-right
    EXPECT_EQ(kBlack, Pixel(right + 16, bottom + 1));
}

TEST_F(TipTest, TheManagerShowsTheTipOfTheControlUnderTheMouse) {
    // The delay is 100: after 50 the tip is still hidden, and the next 60 bring the total to 110
    // and show it.
    ASSERT_EQ(1, mgr().SetTipWindow(tip, 100));
    wsDialogBase* dlg = OpenDialog(100, 100, 300, 200);
    auto* ctrl = dlg->TCreateControl<Tipped>("c", 10, 10, 50, 20);
    ctrl->SetTipText("#FF0000#red tip");
    Move(120, 115);
    Render(50);
    EXPECT_FALSE(tip->IsVisible());
    Render(60);
    ASSERT_TRUE(tip->IsVisible());
    // The tip keeps the text with its colour code, while the letters are drawn in red.
    EXPECT_EQ("#FF0000#red tip", tip->GetText());
    EXPECT_EQ(148, tip->GetTipX());
    EXPECT_EQ(143, tip->GetTipY());
    Render();
    const ekRect red = Bounds({148, 143, 220, 180}, kRed);
    EXPECT_EQ(158, red.left);
    // The new point is still inside the dialog but off the control. The tip hides on the move
    // itself, with no frame rendered in between.
    Move(300, 250);
    EXPECT_FALSE(tip->IsVisible());
}

}  // namespace
