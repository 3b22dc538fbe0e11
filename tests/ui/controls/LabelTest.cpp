// The label: lines placed by the alignment flags, each byte measured as
// half the font size, in a block n (s + 1) - 1 high.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsLabel.h"

namespace {

using namespace uitest;

// Labels are created in the fixture's dialog, drawn into its frame, and judged by the bounding box
// of the pixels in the text colour. Positions are therefore checked in frame coordinates, where a
// control at (10, 10) starts at 110. The second test also reads the label's line list and counters
// directly.
class LabelTest : public ControlFixture {};

TEST_F(LabelTest, AlignmentPlacesTheBlockAndEachLine) {
    // A 120 x 60 label at (110, 110); three lines of 4 bytes in size 12:
    // a block 38 high, lines 24 wide.
    const struct {
        // Vertical centring needs kAlignBottom beside it and horizontal centring needs
        // kAlignRight; either centre flag alone leaves the text at the top left.
        int flags;
        int dx, dy;
    } cases[] = {
        {0, 0, 0},
        {wsLabel::kAlignBottom, 0, 60 - 38},
        {wsLabel::kAlignVCentre | wsLabel::kAlignBottom, 0, (60 - 38) / 2},
        {wsLabel::kAlignVCentre, 0, 0},
        {wsLabel::kAlignRight, 120 - 24, 0},
        {wsLabel::kAlignHCentre | wsLabel::kAlignRight, (120 - 24) / 2, 0},
        {wsLabel::kAlignHCentre, 0, 0},
        {15, (120 - 24) / 2, (60 - 38) / 2},
    };
    for (const auto& c : cases) {
        auto* label = dlg->TCreateControl<wsLabel>("HHHH", 10, 10, 120, 60);
        label->AddLine("HHHH");
        label->AddLine("\xD6\xD0\xCE\xC4");  // two GBK characters: also 24 wide
        label->SetAlign(c.flags);
        Settle();
        const ekRect ink = Bounds({100, 100, 300, 200}, kWhite);
        const int x = 110 + c.dx, y = 110 + c.dy;
        // Glyphs do not fill their cells, so the ink may begin a few pixels inside the block but
        // must not leave it by more than a pixel.
        EXPECT_GE(ink.left, x) << c.flags;
        EXPECT_LE(ink.left, x + 2) << c.flags;
        EXPECT_LE(ink.right, x + 25) << c.flags;
        EXPECT_GE(ink.top, y) << c.flags;
        EXPECT_LE(ink.top, y + 3) << c.flags;
        EXPECT_LE(ink.bottom, y + 38) << c.flags;
        EXPECT_GE(ink.bottom, y + 38 - 3) << c.flags;
        // Without this the next case would measure this label's white ink as well.
        dlg->RemoveCtrl(label);
    }
}

TEST_F(LabelTest, OffsetsColourAndTheNameAsText) {
    auto* label = dlg->TCreateControl<wsLabel>("first", 10, 10, 120, 60);
    ASSERT_EQ(1u, label->m_vecLines.size());
    EXPECT_EQ("first", label->m_vecLines[0]);
    // A null line is not added, so the count below is 2, and the longest line is the 13 bytes of
    // the next one.
    label->AddLine(nullptr);
    label->AddLine("a longer line");
    EXPECT_EQ(2, label->m_nLineCount);
    EXPECT_EQ(13, label->m_nLongest);

    // The vertical offset comes first: the ink starts from y 110 + 7 = 117 and x 110 + 30 = 140.
    label->SetTextOffset(7, 30);
    label->SetTextColor(kYellow);
    Settle();
    const ekRect ink = Bounds({100, 100, 300, 200}, kYellow);
    EXPECT_GE(ink.left, 140);
    EXPECT_LE(ink.left, 142);
    EXPECT_GE(ink.top, 117);
    int v = 0, h = 0;
    label->GetTextOffset(&v, &h);
    EXPECT_EQ(7, v);
    EXPECT_EQ(30, h);

    label->SetName("again");
    label->GetTextOffset(&v, &h);
    EXPECT_EQ(0, v);
    EXPECT_EQ(0, h);
    EXPECT_EQ(1u, label->m_vecLines.size());

    label->Clear();
    Render();
    EXPECT_EQ(0, Bounds({100, 100, 300, 200}, kYellow).right);  // an empty label draws nothing

    label->Update(0);
    EXPECT_EQ(60 / 13, label->m_nRows);
    EXPECT_EQ(120 / 12, label->m_nCols);
    // A text size of 0 must still give one row and one column.
    label->m_nTextSize = 0;
    label->Update(0);
    EXPECT_EQ(1, label->m_nRows);
    EXPECT_EQ(1, label->m_nCols);
}

}  // namespace
