#include "ui/controls/wsNameTag.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

class NameTagTest : public ControlFixture {
protected:
    // A 20-pixel-high tag at (10, 10) of the dialog: a 3-pixel red left cap,
    // a green middle part of the given width and a 3-pixel blue right cap.
    wsNameTag* MakeTag(int middleWidth) {
        auto* tag = dlg->TCreateControl<wsNameTag>("tag", 10, 10, 200, 20);
        tag->SetImages(Image("left", 3, 20, kRed).c_str(),
                       Image("mid" + std::to_string(middleWidth), middleWidth, 20, kGreen).c_str(),
                       Image("right", 3, 20, kBlue).c_str());
        return tag;
    }
    static constexpr int kX = kLeft + 10;
    static constexpr int kY = kTop + 10;
};

TEST_F(NameTagTest, MiddlePartsFollowTheTextLength) {
    // length x (w + 1) / w, one more when the remainder is at least w / 3.
    struct Case {
        const char* text;
        int middleWidth, tiles;
    } cases[] = {{"abcd", 6, 5}, {"a", 6, 1}, {"ab", 6, 3}, {"abcdefgh", 8, 9}, {"", 6, 0}};
    for (const Case& c : cases) {
        wsNameTag* tag = MakeTag(c.middleWidth);
        tag->SetText(c.text);
        EXPECT_EQ(c.tiles, tag->MiddleTiles()) << c.text;
        dlg->RemoveCtrl(tag);
    }
}

TEST_F(NameTagTest, PlateStretchesAroundTheText) {
    wsNameTag* tag = MakeTag(6);
    tag->SetText("abcd");
    tag->SetTextColor(kYellow);
    EXPECT_TRUE(tag->AttachFont());
    Settle();
    // Row 1 lies above the 12-pixel text centred in 20 pixels.
    EXPECT_EQ(kRed, Pixel(kX + 2, kY + 1));
    EXPECT_EQ(kGreen, Pixel(kX + 3, kY + 1));
    EXPECT_EQ(kGreen, Pixel(kX + 3 + 5 * 6 - 1, kY + 1));
    EXPECT_EQ(kBlue, Pixel(kX + 3 + 5 * 6, kY + 1));
    EXPECT_EQ(kBlue, Pixel(kX + 3 + 5 * 6 + 2, kY + 1));
    EXPECT_EQ(kBlack, Pixel(kX + 3 + 5 * 6 + 3, kY + 1));
    const ekRect text = Bounds({kX, kY, kX + 200, kY + 20}, kYellow);
    EXPECT_GE(text.top, kY + 4);
    EXPECT_LE(text.bottom, kY + 16);
}

TEST_F(NameTagTest, TooLongATextKeepsTheOldTextAndLength) {
    wsNameTag* tag = MakeTag(6);
    tag->SetText("Tarn");
    tag->SetText(std::string(200, 'x').c_str());
    EXPECT_STREQ("Tarn", tag->GetText());
    EXPECT_EQ(4, tag->GetTextLength());
    tag->SetText(nullptr);
    EXPECT_EQ(4, tag->GetTextLength());
    const std::string longest(127, 'y');
    tag->SetText(longest.c_str());
    EXPECT_EQ(longest, tag->GetText());
    EXPECT_EQ(127, tag->GetTextLength());
    tag->SetText(std::string(128, 'z').c_str());
    EXPECT_EQ(127, tag->GetTextLength());
}

TEST_F(NameTagTest, WithoutAMiddlePartOnlyTheTextIsDrawn) {
    auto* tag = dlg->TCreateControl<wsNameTag>("tag", 10, 10, 200, 20);
    tag->SetImages(Image("left", 3, 20, kRed).c_str(), "UIGame\\test\\missing.mgff",
                   Image("right", 3, 20, kBlue).c_str());
    tag->SetText("abcd");
    tag->SetTextColor(kYellow);
    tag->AttachFont();
    Settle();
    EXPECT_EQ(0, tag->MiddleTiles());
    EXPECT_EQ(kBlack, Pixel(kX + 1, kY + 1));
    EXPECT_NE(0, Bounds({kX, kY, kX + 200, kY + 20}, kYellow).right);
    // A missing path leaves the images as they were.
    tag->SetImages(nullptr, "x", "y");
    EXPECT_NE(-1, tag->m_nLeftImage);
}

}  // namespace
