// The range scroll bar: thumb placement, the steps its arrows, track and
// thumb report, and the part images it draws.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsRangeScrollBar.h"

namespace {

using namespace uitest;

// Drives a vertical bar with mouse input at screen positions and compares the notifications it
// logs, its thumb rectangle and its pixels. The constants kX and kTop below are the middle column
// and the top edge of the bar on the screen, and this kTop hides the one from uitest.
class RangeScrollBarTest : public ControlFixture {
protected:
    // At (110, 110), 16 x 100: arrows of 16 at both ends, a 16-pixel thumb
    // on the 68-pixel track; 21 entries with 6 to a page leave 14 steps.
    wsRangeScrollBar* MakeBar(int max = 20) {
        auto* bar = dlg->TCreateControl<wsRangeScrollBar>("Skillscroll", 10, 10, 16, 100, 9);
        const ekRect up{0, 0, 16, 16}, track{0, 16, 16, 84}, thumb{0, 16, 16, 32}, down{0, 84, 16, 100};
        EXPECT_EQ(1, bar->SetPartRects(6, &up, &track, &thumb, &down));
        bar->SetRange(max, 0);
        return bar;
    }
    static constexpr int kX = 118;
    static constexpr int kTop = 110;
};

TEST_F(RangeScrollBarTest, TheThumbStandsForThePositionAndOutsideValuesAreIgnored) {
    // The thumb can travel 68 - 16 = 52 pixels over 14 steps, so its top is 16 + pos * 52 / 14:
    // position 7 gives 42, and position 1 gives 19.7, rounded to 20. Positions 14 to 20 all stand
    // at the end, 68. The order of the table counts, since 21 and -1 are ignored and must leave
    // the thumb where 7 put it.
    wsRangeScrollBar* bar = MakeBar();
    const struct {
        int pos, top;
    } steps[] = {{7, 16 + 26}, {21, 16 + 26}, {-1, 16 + 26}, {14, 68}, {20, 68}, {1, 20}, {0, 16}};
    for (const auto& s : steps) {
        bar->SetPos(s.pos);
        EXPECT_EQ(s.top, bar->m_tThumb.top) << s.pos;
        EXPECT_EQ(s.top + 16, bar->m_tThumb.bottom) << s.pos;
    }
    EXPECT_EQ(0, bar->m_nPos);
}

TEST_F(RangeScrollBarTest, ArrowsAndTrackReportTheirSteps) {
    wsRangeScrollBar* bar = MakeBar();
    const struct {
        int pos, y, code;
    } cases[] = {
        {0, kTop + 5, wsRangeScrollBar::kNotifyTop},              // up at the minimum
        {5, kTop + 5, wsRangeScrollBar::kNotifyLineUp},           //
        {5, kTop + 95, wsRangeScrollBar::kNotifyLineDown},        //
        {20, kTop + 95, wsRangeScrollBar::kNotifyBottom},         // down at the maximum
        {7, kTop + 20, wsRangeScrollBar::kNotifyTop},             // above the thumb, before the last page
        {14, kTop + 30, wsRangeScrollBar::kNotifyPageUp},         // above it on the last page
        {7, kTop + 70, wsRangeScrollBar::kNotifyPageDown},        // below it
    };
    for (const auto& c : cases) {
        // The position decides where the thumb is and so what a click on the track means. At 7 the
        // thumb covers 42 to 58, with 20 above it and 70 below it; at 14 it starts at 68, so 30 is
        // above it. The log is cleared after SetPos so that it holds the click alone.
        bar->SetPos(c.pos);
        log.clear();
        Click(kX, c.y);
        EXPECT_EQ(std::vector<int>{c.code}, log.codes()) << c.pos << " " << c.y;
    }
    EXPECT_EQ(bar, g_pFocusCtrl);
    EXPECT_EQ(0, bar->m_nStates[wsRangeScrollBar::kUpArrow]);

    // A disabled arrow takes no press and reports nothing.
    bar->m_nStates[wsRangeScrollBar::kUpArrow] = wsRangeScrollBar::kStateDisabled;
    log.clear();
    Click(kX, kTop + 5);
    EXPECT_TRUE(log.codes().empty());
    // Moving the pointer over an arrow would normally turn it to hover, but a disabled arrow has
    // to keep its state.
    Move(kX, kTop + 5);
    EXPECT_EQ(wsRangeScrollBar::kStateDisabled, bar->m_nStates[wsRangeScrollBar::kUpArrow]);
}

TEST_F(RangeScrollBarTest, DraggingTheThumbReportsItsDirectionAndTheEnds) {
    wsRangeScrollBar* bar = MakeBar();
    // The distance between the pointer and the thumb's top is kept for the whole drag. That is why
    // the later positions are written as the wanted top plus 4.
    Mouse(kLButtonDown, kX, kTop + 20);  // 4 below the thumb's top
    EXPECT_EQ(wsRangeScrollBar::kStatePressed, bar->m_nStates[wsRangeScrollBar::kThumb]);
    // The pointer is far below the bar, so the thumb stops at 68 and the position at the last
    // step, 14.
    Mouse(kLButtonDrag, kX, 400);
    EXPECT_EQ(68, bar->m_tThumb.top);
    EXPECT_EQ(14, bar->GetPos());
    Mouse(kLButtonDrag, kX, kTop + 42 + 4);  // 26 of 52 pixels: step 7
    EXPECT_EQ(7, bar->GetPos());
    Mouse(kLButtonDrag, kX, kTop + 46 + 4);  // 30 pixels: 8.08 steps
    EXPECT_EQ(8, bar->GetPos());
    // A drag to the same point moves nothing and must add no report, which is why the list below
    // has four codes for five drags.
    Mouse(kLButtonDrag, kX, kTop + 46 + 4);
    Mouse(kLButtonDrag, kX, 0);
    EXPECT_EQ((std::vector<int>{wsRangeScrollBar::kNotifyBottom, wsRangeScrollBar::kNotifyDragUp,
                                wsRangeScrollBar::kNotifyDragDown, wsRangeScrollBar::kNotifyTop}),
              log.codes());
    // Reached after the log was compared, this last drag only serves the release: the thumb stays
    // where it was dropped, at 42, and goes back to its normal state.
    Mouse(kLButtonDrag, kX, kTop + 42 + 4);
    Mouse(kLButtonUp, kX, kTop + 42 + 4);
    EXPECT_EQ(0, bar->m_bDragging);
    EXPECT_EQ(16 + 26, bar->m_tThumb.top);
    EXPECT_EQ(wsRangeScrollBar::kStateNormal, bar->m_nStates[wsRangeScrollBar::kThumb]);
}

TEST_F(RangeScrollBarTest, AListThatFitsOnePageDragsWithoutReports) {
    // With 6 entries to a page, a maximum of 6 leaves exactly 0 steps and 3 leaves fewer than
    // none. In both cases the drag is still handled, as the result 1 shows, but the thumb and the
    // position do not move.
    for (int max : {6, 3}) {
        wsRangeScrollBar* bar = MakeBar(max);
        log.clear();
        Mouse(kLButtonDown, kX, kTop + 20);
        EXPECT_EQ(1, Mouse(kLButtonDrag, kX, 400));
        Mouse(kLButtonUp, kX, 400);
        EXPECT_TRUE(log.codes().empty()) << max;
        EXPECT_EQ(0, bar->GetPos());
        EXPECT_EQ(16, bar->m_tThumb.top);
        dlg->RemoveCtrl(bar);
    }
}

TEST_F(RangeScrollBarTest, PartsDrawTheImagesOfTheirStatesAndTheThumbOnlyWhenShown) {
    wsRangeScrollBar* bar = MakeBar();
    const std::string up = Image("up", 16, 16, kYellow), upHover = Image("uph", 16, 16, kMagenta);
    const std::string track = Image("track", 16, 68, kGreen), thumb = Image("thumb", 16, 16, kGrey);
    const std::string down = Image("down", 16, 16, kCyan);
    // Sixteen paths make four parts with four states each. Within a part the first is the normal
    // image and the second the hover image, and nullptr means no image for that state.
    const char* const paths[16] = {up.c_str(),    upHover.c_str(), nullptr, nullptr,  // up arrow
                                   track.c_str(), nullptr,         nullptr, nullptr,  // track
                                   thumb.c_str(), nullptr,         nullptr, nullptr,  // thumb
                                   down.c_str(),  nullptr,         nullptr, nullptr};
    bar->SetImages(paths);
    Settle();
    EXPECT_EQ(kYellow, Pixel(kX, kTop + 5));
    // The thumb's rectangle covers this point, but the track shows through until m_bShowThumb is
    // set.
    EXPECT_EQ(kGreen, Pixel(kX, kTop + 20));
    EXPECT_EQ(kCyan, Pixel(kX, kTop + 95));

    bar->m_bShowThumb = 1;
    Move(kX, kTop + 5);
    Render();
    EXPECT_EQ(kMagenta, Pixel(kX, kTop + 5));
    EXPECT_EQ(kGrey, Pixel(kX, kTop + 20));

    // No page, or no rectangles, frees the images.
    EXPECT_EQ(0, bar->SetPartRects(6, &bar->m_tUp, nullptr, &bar->m_tThumb, &bar->m_tDown));
    EXPECT_NE(-1, bar->m_nImages[wsRangeScrollBar::kUpArrow][0]);
    // The two refusals differ. A null rectangle with a page of 6 leaves the up arrow's image id in
    // place, while a page of 0 with all four rectangles resets it to -1, and the part is no longer
    // drawn.
    EXPECT_EQ(0, bar->SetPartRects(0, &bar->m_tUp, &bar->m_tTrack, &bar->m_tThumb, &bar->m_tDown));
    EXPECT_EQ(-1, bar->m_nImages[wsRangeScrollBar::kUpArrow][0]);
    Render();
    EXPECT_EQ(kBlack, Pixel(kX, kTop + 5));
}

}  // namespace
