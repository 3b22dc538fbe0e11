// The animated image: frames advanced from the update time, the end of a
// single run reported once, looping, and the frame it draws.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsAnimImage.h"

namespace {

using namespace uitest;

class AnimImageTest : public ControlFixture {
protected:
    // Ten frames of 10 x 10 at (110, 110), started.
    wsAnimImage* MakePlaying() {
        auto* anim = dlg->TCreateControl<wsAnimImage>("play", 10, 10, 10, 10, 4);
        std::vector<uint16_t> colours;
        for (int i = 0; i < 10; ++i)
            colours.push_back(uint16_t(0x0800 * (i + 1)));
        anim->SetImage(Image("RepairPlay", 10, 10, colours).c_str());
        anim->m_bPlaying = 1;
        return anim;
    }
};

TEST_F(AnimImageTest, ASingleRunStopsOnItsLastFrameAndReportsOnce) {
    wsAnimImage* anim = MakePlaying();
    ASSERT_EQ(10, anim->m_nFrameCount);
    for (int i = 0; i < 9; ++i)
        anim->Update(100);
    anim->Update(50);
    EXPECT_EQ(9, anim->m_nCurFrame);
    EXPECT_TRUE(log.codes().empty());
    anim->Update(50);
    EXPECT_EQ(9, anim->m_nCurFrame);
    EXPECT_EQ(0, anim->m_bPlaying);
    EXPECT_EQ(std::vector<int>{wsAnimImage::kNotifyRunEnd}, log.codes());
    EXPECT_EQ(4, log.notes[0].id);
    for (int i = 0; i < 5; ++i)
        anim->Update(100);
    EXPECT_EQ(9, anim->m_nCurFrame);
    EXPECT_EQ(1u, log.codes().size());

    // Restarted by its owner, it runs again from the start.
    anim->Rewind();
    anim->m_bPlaying = 1;
    anim->Update(1000);
    EXPECT_EQ(9, anim->m_nCurFrame);
    EXPECT_EQ(2u, log.codes().size());
}

TEST_F(AnimImageTest, OneUpdateMayPassSeveralFramesAndKeepsTheRest) {
    wsAnimImage* anim = MakePlaying();
    anim->Update(350);
    EXPECT_EQ(3, anim->m_nCurFrame);
    EXPECT_EQ(50, anim->m_nTimer);
    anim->Update(50);
    EXPECT_EQ(4, anim->m_nCurFrame);
    EXPECT_EQ(0, anim->m_nTimer);

    anim->m_bLoop = 1;
    anim->Update(730);  // 4 + 7 frames: frame 1 of the next run
    EXPECT_EQ(1, anim->m_nCurFrame);
    EXPECT_EQ(30, anim->m_nTimer);
    EXPECT_EQ(1, anim->m_bPlaying);
    EXPECT_TRUE(log.codes().empty());
}

TEST_F(AnimImageTest, ItDrawsTheCurrentFrameAndNothingWithoutFramesOrTime) {
    wsAnimImage* anim = MakePlaying();
    anim->m_bPlaying = 0;  // the dialog's own updates must not move it
    anim->m_nCurFrame = 2;
    Settle();
    EXPECT_EQ(uint16_t(0x0800 * 3), Pixel(115, 115));

    // No frame time: nothing advances.
    anim->m_bPlaying = 1;
    anim->m_nFrameTime = 0;
    anim->Update(500);
    EXPECT_EQ(2, anim->m_nCurFrame);

    anim->SetImage("UIGame\\test\\missing.mgff");
    EXPECT_EQ(0, anim->m_nFrameCount);
    anim->m_nFrameTime = 100;
    anim->Update(500);
    Render();
    EXPECT_EQ(kBlack, Pixel(115, 115));
    EXPECT_TRUE(log.codes().empty());
}

}  // namespace
