// The effect, unit and magic code reach real MGFF files through the
// adapter: frames come out with their anchors and sprites.
#include "engine/ekMGFFImageSource.h"

#include <gtest/gtest.h>

#include "tests/engine/MgffFixture.h"

TEST(MGFFImageSource, FramesOfARealFileKeepTheirRecordAndSprite) {
    ektest::TempDir dir(true);
    ekSpritePtr first = mgfftest::SmallSprite(0xF800);
    ekSpritePtr second = mgfftest::SmallSprite(0x001F);
    // Frames hold plain pointers to the sprites, so first and second must live until both files
    // are written.
    mgff::Frame a, b;
    a.anchorX = 3, a.anchorY = 4, a.left = 1, a.top = 2, a.sprite = first.get();
    b.anchorX = 5, b.anchorY = 6, b.depth = 7, b.sprite = second.get();
    mgff::Options options;
    ASSERT_TRUE(mgff::WriteMgff(dir.file("two.mgff"), {a, b}, options));
    ASSERT_TRUE(mgff::WriteMgff(dir.file("one.mgff"), {b}, options));

    ekMGFFImageSource source;
    ASSERT_EQ(1, source.Init(1 << 20, 8));
    // Bare names open because the temporary folder is the current one.
    const int h = source.Open("two.mgff", nullptr, 0);
    const int other = source.Open("one.mgff", nullptr, 0);
    ASSERT_GE(h, 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(2, source.GetFrameCount(h));

    const ekImageFrame* f0 = source.GetCurrentFrame(h);
    const ekImageFrame* g0 = source.GetCurrentFrame(other);
    // Both frames are fetched before either is checked, so storage shared between handles would
    // show.
    ASSERT_TRUE(f0 && g0);
    EXPECT_EQ(3u, f0->anchorX);
    EXPECT_EQ(2u, f0->top);
    EXPECT_EQ(5u, g0->anchorX);  // a second image does not overwrite the first frame
    ASSERT_NE(nullptr, f0->sprite);
    EXPECT_EQ(4, f0->sprite->width);

    // Moves this handle to its second frame, b, which is recognised by its depth of 7.
    source.SetFrame(h, 1);
    const ekImageFrame* f1 = source.GetCurrentFrame(h);
    ASSERT_NE(nullptr, f1);
    EXPECT_EQ(7u, f1->depth);
    // Neither a negative number nor 99, beyond the 8 handles asked for in Init, may yield a frame.
    EXPECT_EQ(nullptr, source.GetCurrentFrame(-1));
    EXPECT_EQ(nullptr, source.GetCurrentFrame(99));

    EXPECT_EQ(0, source.Close(other));
    EXPECT_EQ(0, source.Close(h));
}
