// The credits: where they start, one step per 20 ms and at most one a
// frame, where they stop, and the black bars drawn over the screen.
#include <gtest/gtest.h>

#include "client/login/CreditsScroller.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"

namespace {

// Runs a CreditsScroller on a small image written to a temporary folder and reads its position,
// state and drawn pixels. Init loads the image, Start makes the credits run, Update takes the
// milliseconds passed and moves them, Draw paints them with the bars, and Stop hides them again.
// The three pixel values used here differ, so a sample tells a bar (0), the untouched screen and
// the image apart.
constexpr uint16_t kImage = 0x07E0;
constexpr uint16_t kScreen = 0xFFFF;
constexpr int kImageHeight = 300;

class CreditsScrollerTest : public ::testing::Test {
protected:
    // The picture is 295 rows high and sits 5 rows down, which gives the 300 of kImageHeight. The
    // frame holds a bare pointer, so the sprite must live until the file is written.
    void SetUp() override {
        ekSpritePtr sprite = uitest::SolidSprite(10, kImageHeight - 5, kImage);
        mgff::Frame frame;
        frame.sprite = sprite.get();
        frame.left = 3;
        frame.top = 5;  // the height counts the offset
        ASSERT_TRUE(mgff::WriteMgff(dir.file("credits.mgff"), {frame}, mgff::Options()));
        ASSERT_EQ(1, scroller.Init(0, 0, 800, 600, 1.0f, "credits.mgff", CreditsScroller::kUp));
    }

    // Declared before the scroller, so the folder is removed after the scroller is gone.
    ektest::TempDir dir{true};
    CreditsScroller scroller;
};

TEST_F(CreditsScrollerTest, StartsAtTheBottomStepsOncePerFrameAndStops) {
    EXPECT_EQ(kImageHeight, scroller.GetImageHeight());
    EXPECT_EQ(CreditsScroller::kHidden, scroller.GetState());
    scroller.Start();
    scroller.Update(20);  // 20 ms is not yet a step
    EXPECT_EQ(CreditsScroller::kNotStarted, scroller.GetPosition());
    scroller.Update(1);
    // The 20 ms from before still count: 20 + 1 is over the limit, so the step comes now.
    EXPECT_FLOAT_EQ(599.0f, scroller.GetPosition());  // from 600, one step up
    scroller.Update(500);  // a long frame still moves one step
    EXPECT_FLOAT_EQ(598.0f, scroller.GetPosition());
    scroller.Update(21);
    EXPECT_FLOAT_EQ(597.0f, scroller.GetPosition());

    int frames = 0;
    // About 547 steps remain from 597 down to 50; the limit of 2000 ends the loop if the credits
    // never stop.
    while (scroller.GetState() == CreditsScroller::kRunning && frames++ < 2000)
        scroller.Update(21);
    EXPECT_EQ(CreditsScroller::kFinished, scroller.GetState());
    // Stopped once position + height reached 350.
    EXPECT_FLOAT_EQ(50.0f, scroller.GetPosition());
    scroller.Update(21);
    EXPECT_FLOAT_EQ(50.0f, scroller.GetPosition());

    scroller.Stop();
    EXPECT_EQ(CreditsScroller::kHidden, scroller.GetState());
    EXPECT_EQ(CreditsScroller::kNotStarted, scroller.GetPosition());
}

TEST_F(CreditsScrollerTest, DrawsTheImageBetweenBlackBars) {
    ektest::Surface16 screen(800, 600, kScreen);
    scroller.Draw(screen.get());
    EXPECT_EQ(0, screen.count(0)) << "hidden credits draw nothing";
    scroller.Start();
    scroller.Draw(screen.get());
    EXPECT_EQ(0, screen.count(0)) << "credits not started lie below the area";

    // Every update is long enough for one step, so 300 of them take the position from 600 to 300.
    for (int i = 0; i < 300; ++i)
        scroller.Update(21);
    const int p = int(scroller.GetPosition());  // 300
    scroller.Draw(screen.get());
    // Each bar is 70 rows high: rows 0 to 69 and 530 to 599.
    EXPECT_EQ(0, screen.at(0, 0));
    EXPECT_EQ(0, screen.at(799, 69));
    EXPECT_EQ(kScreen, screen.at(799, 70));
    EXPECT_EQ(kScreen, screen.at(799, 529));
    EXPECT_EQ(0, screen.at(0, 530));
    // The frame's offset of (3, 5) puts the image's first pixel at (3, 305); the pixels above and
    // to the left stay screen.
    EXPECT_EQ(kImage, screen.at(3, p + 5));
    EXPECT_EQ(kScreen, screen.at(3, p + 4));
    EXPECT_EQ(kScreen, screen.at(2, p + 5));

    // The same credits on a larger surface get bars of 90 rows, so the bar height follows the
    // surface.
    ektest::Surface16 wide(1024, 768, kScreen);
    scroller.Draw(wide.get());
    EXPECT_EQ(0, wide.at(1023, 89));
    EXPECT_EQ(kScreen, wide.at(1023, 90));
    EXPECT_EQ(0, wide.at(0, 768 - 90));
    EXPECT_EQ(kScreen, wide.at(0, 768 - 91));
}

TEST_F(CreditsScrollerTest, AMissingImageStillScrolls) {
    CreditsScroller other;
    // Init succeeds without the file. The height is then 0, so one step of 2.0 downwards ends at
    // 2.
    ASSERT_EQ(1, other.Init(0, 0, 800, 600, 2.0f, "missing.mgff", CreditsScroller::kDown));
    EXPECT_EQ(0, other.GetImageHeight());
    other.Start();
    other.Update(25);
    EXPECT_FLOAT_EQ(2.0f, other.GetPosition());  // downwards from the image height
}

}  // namespace
