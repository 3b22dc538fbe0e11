// The slider: the commands its arrows, track and thumb report, the held-
// press repeat, the range and the looks of its parts.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsSlider.h"

namespace {

using namespace uitest;

// Applies every report as a dialog does, after recording it.
struct ScrollingLog : NotifyLog {
    // The base call comes first, so the report is in the log before Scroll changes the slider.
    // Scroll is what moves the position: without it a press would report its command and leave
    // GetPos as it was.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override {
        NotifyLog::OnDlgCommand(dialog, code, ctrlId, ctrl);
        if (slider)
            slider->Scroll(code);
        return 0;
    }
    // Null until MakeSlider or a test sets it; while null, reports are recorded but not applied.
    wsSlider* slider = nullptr;
};

// Sliders from MakeSlider report to scroller instead of the fixture's own log, so tests that use
// it must read scroller.codes(). A test that creates its slider by hand either installs scroller
// itself or reads log.
class SliderTest : public ControlFixture {
protected:
    // A vertical slider at (110, 110), 16 x 100: arrows of 16 at both ends,
    // a 16-pixel thumb on the 68-pixel track between them.
    wsSlider* MakeSlider(int min, int max) {
        // Placed relative to the dialog, whose corner is at (100, 100); the last argument is the
        // control id that comes back in each recorded note.
        auto* s = dlg->TCreateControl<wsSlider>("slider", 10, 10, 16, 100, 5);
        const ekRect up{0, 0, 16, 16}, down{0, 84, 16, 100}, thumb{0, 16, 16, 32}, track{0, 16, 16, 84};
        EXPECT_EQ(1, s->SetPartRects(&up, &down, &thumb, &track));
        s->SetRange(min, max);
        scroller.slider = s;
        dlg->m_pListener = &scroller;
        return s;
    }
    // Mouse positions are absolute, while the part rectangles count from the slider's corner at
    // 110. So kUpY is 5 into the slider, kDownY is 95 (the down arrow covers 84 to 100) and
    // kTrackTop is 110 + 16.
    static constexpr int kX = 118;         // the slider's middle column
    static constexpr int kUpY = 115;       // on the up arrow
    static constexpr int kDownY = 205;     // on the down arrow
    static constexpr int kTrackTop = 126;  // absolute track top
    ScrollingLog scroller;
};

// The two ends differ: a press on up at the minimum reports kTop, but on down at the maximum it
// reports kLineDown and the position stays 10. kBottom comes one step earlier, when the press at 9
// would reach 10.
TEST_F(SliderTest, ArrowsReportLinesAndTheEndsOfTheRange) {
    wsSlider* s = MakeSlider(0, 10);
    const struct {
        int pos, y, code, after;
    } cases[] = {
        {0, kUpY, wsSlider::kTop, 0},         // up at the minimum
        {5, kUpY, wsSlider::kLineUp, 4},      //
        {5, kDownY, wsSlider::kLineDown, 6},  //
        {9, kDownY, wsSlider::kBottom, 10},   // one step below the maximum
        {10, kDownY, wsSlider::kLineDown, 10},
    };
    for (const auto& c : cases) {
        s->SetPos(c.pos);
        // Cleared after SetPos and before the click, so the comparison sees the codes of this
        // click alone.
        scroller.clear();
        Click(kX, c.y);
        EXPECT_EQ(std::vector<int>{c.code}, scroller.codes()) << c.pos << " " << c.y;
        EXPECT_EQ(c.after, s->GetPos()) << c.pos << " " << c.y;
        EXPECT_EQ(s->m_nCtrlId, scroller.notes.back().id);
    }
    // Pressing an arrow also gives the slider the focus.
    EXPECT_EQ(s, g_pFocusCtrl);
}

// The side of the thumb that is pressed picks the direction. At 50 the thumb covers 42 to 58, so a
// press at 16 + 5 = 21 pages up to 40. The thumb then starts at 16 + 52 * 40 / 100 = 36 and ends
// at 52, so the press at 80 pages down, back to 50.
TEST_F(SliderTest, TrackPressesPageTowardsThePoint) {
    wsSlider* s = MakeSlider(0, 100);
    s->m_tInfo.page = 10;
    // 52 is the thumb's travel: the 68-pixel track less the 16-pixel thumb.
    s->SetPos(50);  // thumb top at 16 + 52 * 50 / 100 = 42
    EXPECT_EQ(42, s->m_tThumb.top);
    Click(kX, kTrackTop + 5);
    EXPECT_EQ(40, s->GetPos());
    Click(kX, 110 + 80);
    EXPECT_EQ((std::vector<int>{wsSlider::kPageUp, wsSlider::kPageDown}), scroller.codes());
    EXPECT_EQ(50, s->GetPos());
}

// The press itself reports at once and the timer adds to it: 8 updates of 100 ms make 800 ms, so
// repeats fall at 400 and 800. That gives three kLineDown in all and moves 50 to 53.
TEST_F(SliderTest, AHeldPressRepeatsEvery400msUntilTheMouseMovesOrIsReleased) {
    wsSlider* s = MakeSlider(0, 100);
    s->SetPos(50);
    Mouse(kLButtonDown, kX, kDownY);
    EXPECT_EQ(std::vector<int>{wsSlider::kLineDown}, scroller.codes());
    for (int i = 0; i < 8; ++i)
        s->Update(100);
    EXPECT_EQ(3u, scroller.codes().size());
    EXPECT_EQ(53, s->GetPos());

    // One pixel lower is still on the down arrow (96, within 84 to 100), so it is the movement
    // that stops the repeat, not leaving the part.
    Move(kX, kDownY + 1);
    scroller.clear();
    for (int i = 0; i < 8; ++i)
        s->Update(100);
    EXPECT_TRUE(scroller.codes().empty());

    // A held track press repeats its page; the release ends it.
    s->m_tInfo.page = 5;
    // At 53 the thumb covers 43 to 59, so 80 is below it and pages down. After the press and one
    // repeat at 400 ms the position is 63 and the thumb covers 48 to 64, still short of the held
    // point.
    Mouse(kLButtonDown, kX, 110 + 80);
    for (int i = 0; i < 4; ++i)
        s->Update(100);
    EXPECT_EQ((std::vector<int>{wsSlider::kPageDown, wsSlider::kPageDown}), scroller.codes());
    Mouse(kLButtonUp, kX, 110 + 80);
    // Cleared after the release, so anything found below could only come from a repeat that went
    // on.
    scroller.clear();
    for (int i = 0; i < 8; ++i)
        s->Update(100);
    EXPECT_TRUE(scroller.codes().empty());
}

// The thumb keeps the distance at which it was grabbed, here 4 pixels, and its top is held between
// 16 and 84 - 16 = 68. A further drag beyond the same end changes nothing and so reports nothing,
// which is why 400 and 450 give a single kBottom.
TEST_F(SliderTest, AThumbDraggedPastTheEndStopsThereAndReportsTheBottomOnce) {
    wsSlider* s = MakeSlider(0, 10);
    Mouse(kLButtonDown, kX, kTrackTop + 4);  // 4 below the thumb's top
    EXPECT_EQ(2, s->m_nThumbState);
    EXPECT_TRUE(scroller.codes().empty());
    Mouse(kLButtonDrag, kX, 400);
    Mouse(kLButtonDrag, kX, 450);
    EXPECT_EQ(std::vector<int>{wsSlider::kBottom}, scroller.codes());
    EXPECT_EQ(68, s->m_tThumb.top);  // on the track's end
    EXPECT_EQ(10, s->GetPos());

    scroller.clear();
    // The mouse is at 156; less the grab distance of 4 the thumb's top is at 152, or 42 inside the
    // slider, which is 26 along the track. 26 * 10 / 52 gives position 5, between the ends, so the
    // code is kThumbTrack. The next drag, to 0, stops at the track's start and reports kTop.
    Mouse(kLButtonDrag, kX, kTrackTop + 26 + 4);  // offset 26: 26 * 10 / 52
    Mouse(kLButtonDrag, kX, 0);
    EXPECT_EQ((std::vector<int>{wsSlider::kThumbTrack, wsSlider::kTop}), scroller.codes());
    // Back to offset 26 before the release, so the position kept is 5, not the 0 of the last drag.
    // The release at 46 inside the slider is on the thumb (42 to 58), which leaves it in state 1
    // rather than 0.
    Mouse(kLButtonDrag, kX, kTrackTop + 26 + 4);
    Mouse(kLButtonUp, kX, kTrackTop + 26 + 4);
    EXPECT_EQ(5, s->GetPos());
    EXPECT_EQ(0, s->m_bDragging);
    EXPECT_EQ(16 + 26, s->m_tThumb.top);
    EXPECT_EQ(1, s->m_nThumbState);  // released over it
}

// With the thumb's rectangle equal to the track's, the travel is 68 - 68 = 0 and an offset cannot
// be divided by it to give a position. The drag still counts as handled, but thumb and trackPos
// stay put. No scroller is installed here, so the reports would be in log.
TEST_F(SliderTest, AThumbAsLongAsItsTrackDragsWithoutReports) {
    wsSlider* s = dlg->TCreateControl<wsSlider>("slider", 10, 10, 16, 100);
    const ekRect up{0, 0, 16, 16}, down{0, 84, 16, 100}, track{0, 16, 16, 84};
    s->SetPartRects(&up, &down, &track, &track);
    s->SetRange(0, 10);
    Mouse(kLButtonDown, kX, kTrackTop + 10);
    EXPECT_EQ(1, Mouse(kLButtonDrag, kX, 300));
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(16, s->m_tThumb.top);
    EXPECT_EQ(0, s->m_tInfo.trackPos);
}

// The geometry is that of the vertical slider turned on its side, so the same sums hold: position
// 5 of 10 puts the thumb's left edge at 16 + 52 * 5 / 10 = 42.
TEST_F(SliderTest, AHorizontalSliderWorksAlongX) {
    auto* s = dlg->TCreateControl<wsSlider>("h", 10, 10, 100, 16);
    const ekRect left{0, 0, 16, 16}, right{84, 0, 100, 16}, thumb{16, 0, 32, 16}, track{16, 0, 84, 16};
    s->SetPartRects(&left, &right, &thumb, &track);
    s->SetOrientation(wsSlider::kHorizontal);
    s->SetRange(0, 10);
    scroller.slider = s;
    dlg->m_pListener = &scroller;
    s->SetPos(5);
    EXPECT_EQ(42, s->m_tThumb.left);
    Click(110 + 20, 118);  // left of the thumb
    Click(110 + 80, 118);  // right of it
    // Grabs the thumb 2 pixels from its left edge. This needs the two pages above to cancel out,
    // so that the thumb is back at 42.
    Mouse(kLButtonDown, 110 + 16 + 26 + 2, 118);
    Mouse(kLButtonDrag, 500, 118);
    EXPECT_EQ((std::vector<int>{wsSlider::kPageUp, wsSlider::kPageDown, wsSlider::kBottom}), scroller.codes());
    EXPECT_EQ(68, s->m_tThumb.left);
}

// The ends arrive as 10 and 0 and are stored as 0 and 10. Both positions, 15 before, are pulled to
// 10, and the thumb follows to 16 + 52 = 68. SetPos clamps too: -3 becomes 0.
TEST_F(SliderTest, SetRangeOrdersItsEndsAndPullsThePositionsIn) {
    wsSlider* s = MakeSlider(0, 20);
    s->SetPos(15);
    // Set directly, since no drag takes place here, to show that SetRange clamps it as well as the
    // position.
    s->m_tInfo.trackPos = 15;
    s->SetRange(10, 0);
    wsSliderInfo info;
    EXPECT_EQ(1, s->GetScrollInfo(&info));
    EXPECT_EQ(0, info.min);
    EXPECT_EQ(10, info.max);
    EXPECT_EQ(10, info.pos);
    EXPECT_EQ(10, info.trackPos);
    EXPECT_EQ(68, s->m_tThumb.top);
    s->SetPos(-3);
    EXPECT_EQ(0, s->GetPos());
    EXPECT_EQ(16, s->m_tThumb.top);
    EXPECT_EQ(0, s->SetPartRects(nullptr, nullptr, nullptr, nullptr));
}

// The slider starts with min equal to max, which draws the background alone; the later SetRange
// makes the other parts appear. The position stays 0, so the thumb covers the track's first 16
// pixels throughout.
TEST_F(SliderTest, PartsDrawTheImagesOfTheirStates) {
    wsSlider* s = MakeSlider(0, 0);
    const std::string thumb = Image("thumb", 16, 16, kGrey);
    s->m_nImages[wsSlider::kBackground] = mgr().LoadImage(Image("back", 16, 100, kBlue).c_str(), nullptr);
    s->m_nImages[wsSlider::kTrack] = mgr().LoadImage(Image("track", 16, 68, kGreen).c_str(), nullptr);
    // Images are indexed by part plus state; offset 3 from the track is the one shown while the
    // slider is disabled.
    s->m_nImages[wsSlider::kTrack + 3] = mgr().LoadImage(Image("trackoff", 16, 68, kBlack).c_str(), nullptr);
    s->SetThumbImages(thumb.c_str(), thumb.c_str(), Image("thumbdown", 16, 16, kRed).c_str(), thumb.c_str());
    const std::string up = Image("up", 16, 16, kYellow), upDown = Image("updown", 16, 16, kMagenta);
    const std::string down = Image("down", 16, 16, kCyan);
    // Four entries for the up arrow, then four for the down arrow. The first of each four is the
    // normal image and the third the pressed one.
    const char* const arrows[8] = {up.c_str(), nullptr, upDown.c_str(), nullptr, down.c_str(), nullptr, nullptr,
                                   nullptr};
    s->SetArrowImages(arrows);

    // An empty range: the background alone.
    Settle();
    EXPECT_EQ(kBlue, Pixel(kX, kUpY));
    EXPECT_EQ(kBlue, Pixel(kX, kTrackTop + 8));

    s->SetRange(0, 10);
    Render();
    EXPECT_EQ(kYellow, Pixel(kX, kUpY));
    EXPECT_EQ(kGrey, Pixel(kX, kTrackTop + 8));
    EXPECT_EQ(kGreen, Pixel(kX, kTrackTop + 30));
    EXPECT_EQ(kCyan, Pixel(kX, kDownY));

    // Hover with one image for normal and hover: the thumb is lit by 20.
    Move(kX, kTrackTop + 8);
    Render();
    EXPECT_EQ(1, s->m_nThumbState);
    const uint16_t lit = Pixel(kX, kTrackTop + 8);
    EXPECT_GT(lit >> 11, kGrey >> 11);
    EXPECT_GT(lit & 0x1F, kGrey & 0x1F);
    Mouse(kLButtonDown, kX, kTrackTop + 8);
    // No release comes between the two presses, so the thumb is still drawn pressed while the
    // arrow is pressed too. At position 0 the arrow reports kTop, which leaves the thumb where it
    // is.
    Mouse(kLButtonDown, kX, kUpY);
    Render();
    EXPECT_EQ(kRed, Pixel(kX, kTrackTop + 8));
    EXPECT_EQ(kMagenta, Pixel(kX, kUpY));
    Mouse(kLButtonUp, kX, kUpY);

    // Disabled: the disabled track, the thumb faded over it, no arrows.
    s->Enable(0);
    Render();
    EXPECT_EQ(kBlack, Pixel(kX, kTrackTop + 30));
    // The disabled thumb is mixed in at 27 parts of 32. Over the black track only the grey counts:
    // 16 * 27 >> 5 = 13 and 32 * 27 >> 5 = 27, packed as 5, 6 and 5 bits.
    const uint16_t faded = uint16_t((16 * 27 >> 5) << 11 | (32 * 27 >> 5) << 5 | (16 * 27 >> 5));
    EXPECT_EQ(faded, Pixel(kX, kTrackTop + 8));
    EXPECT_EQ(kBlue, Pixel(kX, kUpY));
}

// The line a list shows after each command, from line 3 of 0..9 with the
// thumb tracked to 6.
TEST_F(SliderTest, LineAfterGivesTheListsNextFirstLineInItsRange) {
    wsSlider* s = MakeSlider(0, 9);
    s->m_tInfo.trackPos = 6;
    // Results are kept within 0 and last: a thumb tracked to 6 gives 4 when last is 4, and kBottom
    // with last -1, an empty list, gives 0. The two Alt commands move the line only when alt is
    // true; otherwise -1 comes back instead of a line.
    struct Case {
        int command, current, last;
        bool alt;
        int line;
    } const cases[] = {
        {wsSlider::kLineUp, 3, 9, false, 2},      {wsSlider::kPageUp, 0, 9, false, 0},
        {wsSlider::kLineDown, 3, 9, false, 4},    {wsSlider::kPageDown, 9, 9, false, 9},
        {wsSlider::kThumbTrack, 3, 9, false, 6},  {wsSlider::kThumbTrack, 3, 4, false, 4},
        {wsSlider::kTop, 3, 9, false, 0},         {wsSlider::kBottom, 3, 9, false, 9},
        {wsSlider::kBottom, 0, -1, false, 0},     {wsSlider::kLineUpAlt, 3, 9, false, -1},
        {wsSlider::kLineUpAlt, 3, 9, true, 2},    {wsSlider::kLineDownAlt, 3, 9, true, 4},
        {4, 3, 9, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, s->LineAfter(c.command, c.current, c.last, c.alt)) << c.command << " from " << c.current;
}

}  // namespace
