// The effect, unit and magic code reach real MGFF files through the
// adapter: frames come out with their anchors and sprites, and a unit
// built on it draws them.
#include "engine/image/ekMGFFImageSource.h"

#include <gtest/gtest.h>

#include "engine/actors/ekUnitImageMgr.h"
#include "engine/actors/ekUnitObj.h"
#include "tests/engine/MgffFixture.h"
#include "tests/support/Surface16.h"
#include "tools/unitdata/UnitDataWriter.h"

TEST(MGFFImageSource, FramesOfARealFileKeepTheirRecordAndSprite) {
    ektest::TempDir dir(true);
    ekSpritePtr first = mgfftest::SmallSprite(0xF800);
    ekSpritePtr second = mgfftest::SmallSprite(0x001F);
    mgff::Frame a, b;
    a.anchorX = 3, a.anchorY = 4, a.left = 1, a.top = 2, a.sprite = first.get();
    b.anchorX = 5, b.anchorY = 6, b.depth = 7, b.sprite = second.get();
    mgff::Options options;
    ASSERT_TRUE(mgff::WriteMgff(dir.file("two.mgff"), {a, b}, options));
    ASSERT_TRUE(mgff::WriteMgff(dir.file("one.mgff"), {b}, options));

    ekMGFFImageSource source;
    ASSERT_EQ(1, source.Init(1 << 20, 8));
    const int h = source.Open("two.mgff", nullptr, 0);
    const int other = source.Open("one.mgff", nullptr, 0);
    ASSERT_GE(h, 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(2, source.GetFrameCount(h));

    const ekImageFrame* f0 = source.GetCurrentFrame(h);
    const ekImageFrame* g0 = source.GetCurrentFrame(other);
    ASSERT_TRUE(f0 && g0);
    EXPECT_EQ(3u, f0->anchorX);
    EXPECT_EQ(2u, f0->top);
    EXPECT_EQ(5u, g0->anchorX);  // a second image does not overwrite the first frame
    ASSERT_NE(nullptr, f0->sprite);
    EXPECT_EQ(4, f0->sprite->width);

    source.SetFrame(h, 1);
    const ekImageFrame* f1 = source.GetCurrentFrame(h);
    ASSERT_NE(nullptr, f1);
    EXPECT_EQ(7u, f1->depth);
    EXPECT_EQ(nullptr, source.GetCurrentFrame(-1));
    EXPECT_EQ(nullptr, source.GetCurrentFrame(99));

    EXPECT_EQ(0, source.Close(other));
    EXPECT_EQ(0, source.Close(h));
}

namespace {

}  // namespace

// A unit keeps a table of frame pointers for all its directions at once,
// so every frame of one image must stay distinct behind the adapter.
TEST(MGFFImageSource, UnitDrawsEachFrameOfARealFile) {
    ektest::TempDir dir(true);
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> frames;
    for (int i = 0; i < 16; ++i) {  // 8 directions x 2 frames
        sprites.push_back(SolidSprite(2, 3, uint16_t(0x1000 + i)));
        mgff::Frame f;
        f.anchorX = 1, f.anchorY = 3, f.sprite = sprites.back().get();
        frames.push_back(f);
    }
    mgff::Options palette8;
    palette8.version = kMGFFPalette8;
    dir.write("NPC/body.mgff", mgfftest::Bytes(frames, palette8));
    std::vector<std::string> names(23);
    names[0] = "body";
    ASSERT_TRUE(unitdata::WriteFile(dir.file("NPC/UnitIndex.ini"), unitdata::UnitIndexRecord(0, names)));
    ASSERT_TRUE(unitdata::WriteFile(dir.file("NPC/UnitFrameTime.csv"), unitdata::FrameTimeRecord(0, {120})));

    ekMGFFImageSource source;
    ekUnitImageMgr units(&source);
    ASSERT_EQ(1, units.Init("NPC", 1 << 20));
    ekUnitObj unit;
    ASSERT_EQ(1, unit.Initialize(&units, 0));
    ASSERT_EQ(8, unit.GetDirCount());
    ASSERT_EQ(2, unit.GetFramesPerDir());
    unit.SetPosition(10, 10);
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(std::to_string(d) + "/" + std::to_string(f));
            ektest::Surface16 screen(20, 20);
            unit.SetDirection(d);
            unit.SetFrame(f);
            unit.Draw(0, 0, 0, 0, screen.get());
            // Anchor (1, 3) on (10, 10): the block covers x 9..10, y 7..9.
            EXPECT_EQ(ektest::Points({{9, 7}, {10, 7}, {9, 8}, {10, 8}, {9, 9}, {10, 9}}), screen.marked());
            EXPECT_EQ(6, screen.count(uint16_t(0x1000 + d * 2 + f)));
        }
    unit.Release();
}
