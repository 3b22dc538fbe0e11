/*
 * Checks how a progress bar turns its value and maximum into a drawn part of its image. The
 * fixture puts a bar over an image in which no two pixels share a colour, then reads the frame
 * back to see where something was drawn and which source pixel landed there. The order of calls
 * matters: the kind first, then the image, then maximum and value, because SetKind throws the
 * others away. A bar of kind 5 takes over a new length only after kRefreshMs, so its test moves
 * the clock before it looks.
 */
#include "ui/controls/wsProgressBar.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

// Every source pixel has its own colour, so the frame shows which part of
// the bar image was drawn where.
uint16_t Source(int x, int y) { return uint16_t(1 + x + 128 * y); }

// {left, top, right, bottom}
using Box = std::array<int, 4>;

class ProgressBarTest : public ControlFixture {
protected:
    // A bar at (10, 10) of the dialog over a w x h image; the kind set first.
    wsProgressBar* MakeBar(int orientation, int kind, int w, int h) {
        auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 10, 10, w, h);
        EXPECT_EQ(1, bar->SetKind(orientation, kind));
        ekSpriteBuilder b(w, h);
        for (int y = 0; y < h; ++y) {
            // Source gives 1 + x + 128 * y, so colours differ as long as the image is at most 128
            // wide; pixel (24, 7) gets 921. No source pixel may equal kBlack, because Drawn would
            // take it for background.
            std::vector<uint16_t> row;
            for (int x = 0; x < w; ++x)
                row.push_back(Source(x, y));
            b.Pixels(row.data(), w);
            b.EndRow();
        }
        const ekSpritePtr sprite = b.Finish();
        // The name carries the size, and the pixels depend on nothing else, so two bars of one
        // size use the same image content.
        EXPECT_EQ(1, bar->SetImage(Image("bar" + std::to_string(w) + "x" + std::to_string(h), {sprite.get()}).c_str()));
        return bar;
    }
    // The drawn part of the bar on the frame, relative to the bar's corner.
    Box Drawn(int w, int h) {
        // Returns the smallest box around the non-black pixels, with right and bottom one past the
        // last pixel, or four zeros if nothing was drawn. It looks 40 columns beyond the image, so
        // a bar that runs over its right end shows up in the result.
        Box box{0, 0, 0, 0};
        bool any = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w + 40; ++x)
                if (Pixel(kBarX + x, kBarY + y) != kBlack) {
                    // The first hit replaces the starting box. Without this the zeros would win
                    // each std::min, and left and top could never be above 0.
                    if (!any)
                        box = {x, y, x + 1, y + 1};
                    any = true;
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                           std::max(box[3], y + 1)};
                }
        return box;
    }
    uint16_t At(int x, int y) { return Pixel(kBarX + x, kBarY + y); }

    static constexpr int kBarX = kLeft + 10;
    static constexpr int kBarY = kTop + 10;
};

TEST_F(ProgressBarTest, KindPairsAcceptedByOrientation) {
    struct Case {
        int orientation, kind, result;
    } cases[] = {
        {1, 1, 1}, {1, 2, 1}, {1, 3, 0}, {1, 5, 1}, {1, 6, 1}, {1, 8, 0}, {2, 2, 0},
        {2, 7, 1}, {2, 1, 1}, {3, 2, 0}, {3, 4, 1}, {0, 1, 0}, {1, 0, 0},
    };
    auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 0, 0, 10, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, bar->SetKind(c.orientation, c.kind)) << c.orientation << "," << c.kind;
        // The same bar goes through the whole table, so a refused pair has to reset the kind to 0:
        // {1, 3} comes right after the accepted {1, 2} and must not leave 2 behind.
        EXPECT_EQ(c.result ? c.kind : 0, bar->m_nKind);
    }
}

TEST_F(ProgressBarTest, SetKindDropsTheImageAndMaximumUntilSetAgain) {
    wsProgressBar* bar = MakeBar(1, 6, 100, 8);
    EXPECT_EQ(100, bar->GetMax());  // the image's width
    bar->SetValueNow(100);
    Settle();
    EXPECT_EQ((Box{0, 0, 100, 8}), Drawn(100, 8));

    // Setting the very same kind again still counts as a new start: image, maximum and value are
    // all gone, and the next frame shows nothing.
    EXPECT_EQ(1, bar->SetKind(1, 6));
    EXPECT_EQ(0, bar->GetMax());
    EXPECT_EQ(0, bar->GetValue());
    EXPECT_EQ(-1, bar->m_nImage);
    Render();
    EXPECT_EQ((Box{0, 0, 0, 0}), Drawn(100, 8));
    // A maximum of 0 is raised to 1.
    bar->SetMax(0);
    EXPECT_EQ(1, bar->GetMax());
    EXPECT_EQ(0, bar->SetImage(nullptr));
    EXPECT_EQ(0, bar->SetImage("UIGame\\test\\missing.mgff"));
}

TEST_F(ProgressBarTest, ValuesStayInsideTheMaximum) {
    auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 0, 0, 10, 10);
    bar->SetMax(100);
    // AddValue ignores a negative amount and stops at the maximum, so 30 + 500 gives 100. The two
    // setters clamp instead: -3 becomes 0 and 150 becomes 100.
    bar->AddValue(30);
    EXPECT_EQ(30, bar->GetValue());
    bar->AddValue(-5);
    EXPECT_EQ(30, bar->GetValue());
    bar->AddValue(500);
    EXPECT_EQ(100, bar->GetValue());
    bar->SetValueNow(-3);
    EXPECT_EQ(0, bar->GetValue());
    bar->SetValue(150);
    EXPECT_EQ(100, bar->GetValue());
    bar->SetValueNow(40);
    bar->AddValue(10);  // from the value set last
    EXPECT_EQ(50, bar->GetValue());
}

TEST_F(ProgressBarTest, FillFromTheLeftClipsAtTheImageWidth) {
    wsProgressBar* bar = MakeBar(1, 6, 100, 8);
    // 50 of 200 is a quarter, which makes 25 of the 100 columns.
    bar->SetMax(200);
    bar->SetValue(50);
    Settle();
    EXPECT_EQ((Box{0, 0, 25, 8}), Drawn(100, 8));
    EXPECT_EQ(Source(0, 0), At(0, 0));
    EXPECT_EQ(Source(24, 7), At(24, 7));

    // The value stays when the maximum drops below it.
    bar->SetMax(300);
    // The maximum is 300 at this point so that 250 is accepted. With the maximum back at 200 the
    // length would be 125 columns, and it has to be cut at the image's 100.
    bar->SetValue(250);
    bar->SetMax(200);
    Render();
    EXPECT_EQ((Box{0, 0, 100, 8}), Drawn(100, 8));
}

TEST_F(ProgressBarTest, RightHandPartFollowsTheValueWithinHalfASecond) {
    wsProgressBar* bar = MakeBar(1, 5, 100, 8);
    bar->SetMax(100);
    // 25 of 100 fills the last 25 columns, from 75 on, and they are drawn at their own place in
    // the bar.
    bar->SetValueNow(25);
    Advance(wsProgressBar::kRefreshMs + 1);
    Settle();
    EXPECT_EQ((Box{75, 0, 100, 8}), Drawn(100, 8));
    EXPECT_EQ(Source(75, 0), At(75, 0));

    bar->SetValueNow(50);
    Render(100);
    EXPECT_EQ((Box{75, 0, 100, 8}), Drawn(100, 8)) << "kept until the half second is over";
    Render(wsProgressBar::kRefreshMs);
    EXPECT_EQ((Box{50, 0, 100, 8}), Drawn(100, 8));
}

TEST_F(ProgressBarTest, EveryKindDrawsItsPart) {
    // A 20 x 10 image, M 10, V 4: f x W = 8, g x W = 12, f x H = 4, g x H = 6.
    struct Case {
        int orientation, kind;
        Box source;
    } cases[] = {
        {1, 1, {0, 0, 12, 10}}, {1, 2, {8, 0, 20, 10}}, {2, 3, {0, 0, 20, 6}},
        {2, 4, {0, 4, 20, 10}}, {2, 7, {0, 6, 20, 10}}, {2, 8, {0, 0, 4, 10}},
    };
    // The expected box begins at (0, 0) because these kinds move the cut-out part to the bar's
    // corner. Kind 2 takes the source from column 8 on and draws it 12 wide. Each bar is removed
    // before the next one is made at the same place.
    for (const Case& c : cases) {
        wsProgressBar* bar = MakeBar(c.orientation, c.kind, 20, 10);
        bar->SetMax(10);
        bar->SetValue(4);
        Settle();
        const Box& r = c.source;
        EXPECT_EQ((Box{0, 0, r[2] - r[0], r[3] - r[1]}), Drawn(20, 10)) << "kind " << c.kind;
        EXPECT_EQ(Source(r[0], r[1]), At(0, 0)) << "kind " << c.kind;
        dlg->RemoveCtrl(bar);
    }
}

TEST_F(ProgressBarTest, AnAnimatedBarStepsEvery100Ms) {
    auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 10, 10, 20, 4);
    bar->SetKind(1, 6);
    ASSERT_EQ(1, bar->SetImage(Image("anim", 20, 4, {kRed, kGreen}).c_str()));
    EXPECT_EQ(2, bar->m_nAnimated);
    bar->SetValueNow(20);
    Settle();
    // The test does not assume which frame shows first. It only asks that 150 ms, longer than one
    // step, bring up a different one.
    const uint16_t first = At(0, 0);
    bar->Update(150);
    Render();
    EXPECT_NE(first, At(0, 0));
    EXPECT_TRUE(At(0, 0) == kRed || At(0, 0) == kGreen);
}

}  // namespace
