// The item description window: the nine-frame image it needs, the tiles
// its content takes, where it lands near the screen edges and its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using namespace uitest;

// Frame i of the test frame image has colour kFrameColour[i].
const std::vector<uint16_t> kFrameColour = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999};

std::string Box(const ekRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class ItemDescDlgTest : public UiFixture {
protected:
    // Writes the frame image with the first n colours (repeated past 9).
    void WriteFrames(int n) {
        std::vector<uint16_t> colours;
        for (int i = 0; i < n; ++i)
            colours.push_back(kFrameColour[size_t(i) % kFrameColour.size()]);
        ImageAt("UIGame/AssembleDlgBK.mgff", "frames", 16, 16, colours);
    }
    ItemDescDlg* Make() {
        auto* dlg = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        if (dlg)
            mgr().ShowWindow(dlg, 1);
        return dlg;
    }
    // Content of widest x lines at font size 12 and spacing 4, anchored at (x, y).
    void Content(ItemDescDlg* dlg, int widest, int lines, int x, int y,
                 const std::vector<wsTextLayoutItem>& items = {{wsTextLayoutItem::kChar, "a", 0, 0, 0, 0}}) {
        const wsTextExtent extent{widest, lines};
        const wsTextMetrics metrics{12, 12};
        const wsTextWrap wrap{192, 4};
        ASSERT_EQ(1, dlg->SetContent(&items, &extent, &metrics, &wrap, x, y));
    }
};

TEST_F(ItemDescDlgTest, InitNeedsExactlyNineFrames) {
    for (int n : {8, 10, 9}) {
        WriteFrames(n);
        ItemDescDlg* dlg = Make();
        ASSERT_NE(nullptr, dlg);
        EXPECT_EQ(n == 9 ? 1 : 0, dlg->Init()) << n << " frames";
        mgr().TDestroyWindow(dlg);
    }
}

TEST_F(ItemDescDlgTest, ContentTakesWholeTiles) {
    WriteFrames(9);
    ItemDescDlg* dlg = Make();
    ASSERT_EQ(1, dlg->Init());
    Content(dlg, 100, 3, 40, 50);
    EXPECT_EQ(7, dlg->GetColumns());
    EXPECT_EQ(3, dlg->GetRows());  // 3 x (12 + 4) = 48
    EXPECT_EQ(40, dlg->m_tWndRect.left);
    EXPECT_EQ(50, dlg->m_tWndRect.top);
    Content(dlg, 96, 1, 40, 50);
    EXPECT_EQ(6, dlg->GetColumns());
    EXPECT_EQ(1, dlg->GetRows());

    const wsTextExtent extent{10, 1};
    EXPECT_EQ(0, dlg->SetContent(nullptr, &extent, nullptr, nullptr, 0, 0));
    EXPECT_EQ(6, dlg->GetColumns());  // untouched
    dlg->ClearContent();
    EXPECT_FALSE(dlg->HasContent());
    Render();
    EXPECT_EQ(0, Bounds({0, 0, kWidth, kHeight}, kFrameColour[1]).right);  // no content: nothing drawn
}

TEST_F(ItemDescDlgTest, NearAnEdgeItFlipsToTheOtherSideOfItsAnchor) {
    WriteFrames(9);
    ItemDescDlg* dlg = Make();
    ASSERT_EQ(1, dlg->Init());
    // 7 x 3 tiles of content: 144 x 80 with the border.
    const struct {
        int x, y, left, top;
    } cases[] = {
        {100, 100, 100, 100},  // room enough
        {700, 100, 536, 100},  // right edge: 700 - 144 - 20
        {100, 580, 100, 480},  // bottom edge: 580 - 48 - 52
        {700, 580, 536, 480},
    };
    for (const auto& c : cases) {
        Content(dlg, 100, 3, c.x, c.y);
        Render();
        const ekRect all{0, 0, kWidth, kHeight};
        EXPECT_EQ(Box({c.left, c.top, c.left + 16, c.top + 16}), Box(Bounds(all, kFrameColour[1]))) << c.x << "," << c.y;
        EXPECT_EQ(Box({c.left + 128, c.top + 64, c.left + 144, c.top + 80}), Box(Bounds(all, kFrameColour[8])));
        EXPECT_EQ(Box({c.left + 16, c.top, c.left + 128, c.top + 16}), Box(Bounds(all, kFrameColour[2])));
        EXPECT_EQ(Box({c.left, c.top + 16, c.left + 16, c.top + 64}), Box(Bounds(all, kFrameColour[4])));
        if (c.left != c.x) {
            EXPECT_EQ(c.x - 20, c.left + 144);  // 20 pixels clear of the anchor
        }
    }
}

TEST_F(ItemDescDlgTest, TextStandsInsideTheBorderInItsColours) {
    WriteFrames(9);
    ItemDescDlg* dlg = Make();
    ASSERT_EQ(1, dlg->Init());
    wsTextLayout layout;
    layout.InitDefaults();
    layout.SetText("\xB0\xA1#2016\xB0\xA1");  // white, then green
    dlg->SetLayout(layout, 200, 200);
    Render();
    EXPECT_GT(ektest::CountIn(*frame(), 216, 216, 228, 228, kWhite), 0);
    EXPECT_EQ(0, ektest::CountIn(*frame(), 216, 216, 228, 228, kGreen));
    EXPECT_GT(ektest::CountIn(*frame(), 228, 216, 240, 228, kGreen), 0);
}

}  // namespace
