// The map windows' small controls: the blinking label's colours, the
// notice animation's delay, frames, sound and stop, the offset picture and
// the world map image's drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/maps/MapWidgets.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"

namespace {

using uitest::RecordingSound;

// Runs the map windows' small controls by hand: time passes only through the milliseconds given to
// Update, so a colour or frame change can be pinned to an exact step. The dialog is at (100, 100),
// and expected screen positions add that to the control's own place. Drawing goes into the
// fixture's frame, which is cleared first so that a control that draws nothing reads as black. The
// published recorder collects the sounds played.
class MapWidgetsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        sound.Publish();
        dlg = OpenDialog(100, 100, 300, 200);
        ASSERT_NE(nullptr, dlg);
    }
    uint16_t At(int x, int y) { return frame()->rows[y][x]; }
    void Clear() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                frame()->rows[y][x] = 0;
    }

    RecordingSound sound;
    wsDialogBase* dlg = nullptr;
};

TEST_F(MapWidgetsTest, ABlinkingLabelTurnsWhiteAfter300MsThenAlternatesEvery300) {
    auto* label = dlg->TCreateControl<BlinkLabel>("msg", 10, 10, 96, 10);
    ASSERT_NE(nullptr, label);
    label->SetTextColor(0x1234);
    std::vector<uint16_t> seen;
    for (int step = 0; step < 10; ++step) {
        // The first flip comes at 400 ms, the first step above 300. The 100 ms left over count
        // towards the next one, so the later flips follow at 700 and 1000. After that first flip
        // the colours alternate between 0xFFFF and 0x9751 and the label's own 0x1234 doesn't
        // return.
        label->Update(100);
        seen.push_back(uint16_t(label->m_dwTextColor & 0xFFFF));
    }
    // Steps of 100 ms: the colour flips once more than 300 ms have gathered.
    const std::vector<uint16_t> expected = {0x1234, 0x1234, 0x1234, 0xFFFF, 0xFFFF,
                                            0xFFFF, 0x9751, 0x9751, 0x9751, 0xFFFF};
    EXPECT_EQ(expected, seen);
}

TEST_F(MapWidgetsTest, ANoticeWaitsItsDelayPlaysItsFramesOnceWithOneSoundAndGoes) {
    auto* notice = dlg->TCreateControl<NoticeAnimPicture>("notice", 0, 0, 40, 40);
    ASSERT_NE(nullptr, notice);
    // The point lies inside the notice's rectangle, yet the notice doesn't claim it, so it takes
    // no mouse input.
    EXPECT_EQ(0, notice->PtInCtrl(120, 120));
    notice->SetImage(Image("notice", 10, 10, {uitest::kRed, uitest::kGreen, uitest::kBlue}).c_str());
    // Nothing before a start.
    Clear();
    notice->Draw(frame());
    EXPECT_EQ(uitest::kBlack, At(120, 120));

    notice->Start(1500);
    std::vector<std::pair<unsigned, uint16_t>> changes;  // time, colour at the centre
    uint16_t last = uitest::kBlack;
    for (unsigned t = 10; t <= 2000; t += 10) {
        notice->Update(10);
        Clear();
        notice->Draw(frame());
        const uint16_t c = At(120, 120);
        // Only changes are noted, so the list holds the moment each frame appears and the moment
        // the picture goes.
        if (c != last)
            changes.push_back({t, c});
        last = c;
    }
    // Red appears exactly when the delay ends and lasts 60 ms; green and blue last 50 ms each.
    const std::vector<std::pair<unsigned, uint16_t>> expected = {
        {1500, uitest::kRed}, {1560, uitest::kGreen}, {1610, uitest::kBlue}, {1660, uitest::kBlack}};
    EXPECT_EQ(expected, changes);
    // Take also empties the recorder, which lets the count after the second start begin at zero.
    EXPECT_EQ(std::vector<std::string>{NoticeAnimPicture::kSound}, sound.Take());

    // Started again it sounds again; Stop hides it at once.
    notice->Start(0);
    // Even without a delay the first frame and the sound need an Update after Start.
    notice->Update(10);
    Clear();
    notice->Draw(frame());
    EXPECT_EQ(uitest::kRed, At(120, 120));
    EXPECT_EQ(1u, sound.Take().size());
    notice->Stop();
    EXPECT_EQ(-1, notice->m_nRestartDelay);
    Clear();
    notice->Draw(frame());
    EXPECT_EQ(uitest::kBlack, At(120, 120));
    // Time passing after Stop must not bring the notice back.
    notice->Update(100);
    EXPECT_TRUE(sound.Take().empty());
}

TEST_F(MapWidgetsTest, AHotSpotPictureDrawsAtItsFramesOffset) {
    ekSpritePtr red = uitest::SolidSprite(4, 4, uitest::kRed);
    mgff::Frame f;
    // The frame holds a plain pointer, so the sprite has to live until the file is written.
    f.sprite = red.get();
    f.left = 7;
    f.top = 5;
    dir().write("UIGame/test/arrow.mgff", "");  // the folder
    ASSERT_TRUE(mgff::WriteMgff("UIGame/test/arrow.mgff", {f}, mgff::Options()));
    auto* pic = dlg->TCreateControl<HotSpotPicture>("moretop", 20, 30, 25, 20);
    ASSERT_NE(nullptr, pic);
    pic->SetImage("UIGame\\test\\arrow.mgff");
    Clear();
    pic->Draw(frame());
    const ekRect r = Bounds({0, 0, kWidth, kHeight}, uitest::kRed);
    // Dialog, control and frame offset add up: 100 + 20 + 7 = 127 across and 100 + 30 + 5 = 135
    // down, with a 4 x 4 picture from there.
    EXPECT_EQ((std::vector<int>{127, 135, 131, 139}), (std::vector<int>{r.left, r.top, r.right, r.bottom}));
}

TEST_F(MapWidgetsTest, AWorldImageDragPastAnEdgeKeepsThatAxis) {
    auto* image = dlg->TCreateControl<WorldMapImageCtrl>("WorldImage", 0, 0, 100, 80);
    ASSERT_NE(nullptr, image);
    image->SetImage(Image("world", 300, 200, uitest::kGreen).c_str());
    uitest::NotifyLog log;
    dlg->m_pListener = &log;
    Mouse(kLButtonDown, 150, 150);
    EXPECT_EQ(image, g_pFocusCtrl);
    struct Step {
        int x, y, scrollX, scrollY;
    } steps[] = {
        {140, 130, 10, 20},   // both axes move the other way
        {160, 140, 10, 10},   // x would go to -10: kept; y moves
        {0, 30, 170, 120},    // both to their last place, 300 - 100 and 200 - 80
        {0, 29, 170, 120},    // one more pixel past the bottom: kept
    };
    for (const Step& s : steps) {
        // Each step is measured from the previous mouse point, even where an axis was kept. After
        // the refused move to x = 160, going to 0 adds 160 to the kept 10 and gives 170; y goes
        // from 10 by 110 to its limit of 120. Events go directly to the control, since the last
        // two points are outside the dialog.
        image->OnEvent(kLButtonDrag, (uint32_t(s.y) << 16) | (uint32_t(s.x) & 0xFFFF), 0);
        EXPECT_EQ(s.scrollX, image->m_nScrollX) << s.x << "," << s.y;
        EXPECT_EQ(s.scrollY, image->m_nScrollY) << s.x << "," << s.y;
    }
    image->OnMouseEnter();
    image->OnMouseLeave();
    // The log was attached before the drag, so this also shows that dragging reports nothing.
    EXPECT_EQ((std::vector<int>{kMapImageEntered, kMapImageLeft}), log.codes());
    // The log is local to this test while the dialog lives on, so the pointer must be cleared
    // before the log goes.
    dlg->m_pListener = nullptr;
}

}  // namespace
