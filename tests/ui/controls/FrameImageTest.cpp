/*
 * Checks wsFrameImage, which builds a frame from nine tiles around an inner area, by its reported
 * sizes and by the pixels it draws. The drawing tests write a tile image, pass its path to DrawAt,
 * then read single pixels back from the fixture's frame. Because each tile has its own colour, a
 * pixel tells which tile was drawn there last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/controls/wsFrameImage.h"

namespace {

// One colour per tile, by frame index: centre, top-left, top, top-right,
// left, right, bottom-left, bottom, bottom-right.
const std::vector<uint16_t> kTiles = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555,
                                       0x6666, 0x7777, 0x8888, 0x9999};

class FrameImageTest : public uitest::UiFixture {
protected:
    int Count(uint16_t colour) { return ektest::CountIn(*frame(), 0, 0, kWidth, kHeight, colour); }
    // Draws a frame of 16 x 16 tiles around 100 x 30 at (10, 20).
    int DrawAt(const std::string& path) {
        wsFrameImage f;
        f.SetTileSize(16, 16);
        f.Load(&mgr(), path.c_str());
        f.SetInnerSize(100, 30);
        const int drawn = f.Draw(frame(), 10, 20);
        DumpFrame();
        return drawn;
    }
};

TEST_F(FrameImageTest, SizeRoundsUpToWholeTiles) {
    wsFrameImage f;
    f.SetTileSize(16, 16);
    // 100 needs seven 16-pixel tiles (112) and 30 needs two (32). The outer size adds one tile on
    // each side: 112 + 32 = 144 and 32 + 32 = 64.
    f.SetInnerSize(100, 30);
    EXPECT_EQ(112, f.GetInnerWidth());
    EXPECT_EQ(32, f.GetInnerHeight());
    EXPECT_EQ(144, f.GetWidth());
    EXPECT_EQ(64, f.GetHeight());
    // An exact multiple gains no extra tile, and zero stays zero.
    f.SetInnerSize(32, 0);
    EXPECT_EQ(32, f.GetInnerWidth());
    EXPECT_EQ(0, f.GetInnerHeight());
}

TEST_F(FrameImageTest, TilesCoverTheFrame) {
    ASSERT_EQ(1, DrawAt(Image("frame", 16, 16, kTiles)));
    // The frame covers (10, 20) to (154, 84): 9 x 4 tiles.
    struct Case {
        int x, y;
        uint16_t colour;
    } cases[] = {
        {10, 20, kTiles[1]},  {25, 35, kTiles[1]},  {26, 20, kTiles[2]},   {137, 35, kTiles[2]},
        {138, 20, kTiles[3]}, {153, 35, kTiles[3]}, {138, 36, kTiles[5]},  {153, 67, kTiles[5]},
        {138, 68, kTiles[8]}, {153, 83, kTiles[8]}, {26, 68, kTiles[7]},   {137, 83, kTiles[7]},
        {10, 68, kTiles[6]},  {25, 83, kTiles[6]},  {10, 36, kTiles[4]},   {25, 67, kTiles[4]},
        {26, 36, kTiles[0]},  {137, 67, kTiles[0]}, {154, 20, uitest::kBlack}, {9, 20, uitest::kBlack},
        {10, 84, uitest::kBlack}, {10, 19, uitest::kBlack},
    };
    // The cases pair the first and last pixel of each region, so a border shifted by one pixel
    // fails; the last four points lie just outside the frame.
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, Pixel(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(800 * 600 - 144 * 64, Count(uitest::kBlack));
}

TEST_F(FrameImageTest, TilesDrawInTheirOrder) {
    // 20 x 20 sprites on 16 x 16 tiles overlap: each later one covers the
    // one drawn before it.
    ASSERT_EQ(1, DrawAt(Image("big", 20, 20, kTiles)));
    // Each point lies where two or more sprites overlap. The top-left sprite reaches x = 29 and
    // the top edge starts at x = 26, so (27, 21) shows which of them came later.
    struct Case {
        int x, y;
        uint16_t colour;
        const char* why;
    } cases[] = {
        {27, 21, kTiles[2], "top edge after the top-left corner"},
        {145, 37, kTiles[5], "right edge after the top-right corner"},
        {145, 69, kTiles[8], "bottom-right corner after the right edge"},
        {139, 75, kTiles[7], "bottom edge after the bottom-right corner"},
        {27, 75, kTiles[6], "bottom-left corner after the bottom edge"},
        {11, 69, kTiles[4], "left edge after the bottom-left corner"},
        {27, 37, kTiles[0], "centre last"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, Pixel(c.x, c.y)) << c.why;
}

TEST_F(FrameImageTest, MissingTilesAndOffsets) {
    // Five frames: centre, top-left, top, top-right, left. The centre's
    // record puts its sprite 2 right and 3 down.
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> frames;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(uitest::SolidSprite(16, 16, kTiles[i]));
        mgff::Frame f;
        // The frame holds only a raw pointer, so the sprites vector must keep the sprites alive
        // until BuildMgff has run.
        f.sprite = sprites.back().get();
        if (i == 0) {
            f.left = 2;
            f.top = 3;
        }
        frames.push_back(f);
    }
    std::string bytes;
    ASSERT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
    dir().write("UIGame/test/five.mgff", bytes);
    // Draw still returns 1 although four of the nine tiles have no frame.
    ASSERT_EQ(1, DrawAt("UIGame\\test\\five.mgff"));
    EXPECT_EQ(kTiles[4], Pixel(10, 50));          // left edge
    EXPECT_EQ(uitest::kBlack, Pixel(140, 50));     // no right edge
    EXPECT_EQ(uitest::kBlack, Pixel(140, 70));     // no bottom-right corner
    EXPECT_EQ(uitest::kBlack, Pixel(60, 75));      // no bottom edge
    // Unshifted, the centre would start at (10 + 16, 20 + 16) = (26, 36) and cover this pixel.
    EXPECT_EQ(uitest::kBlack, Pixel(27, 38));      // the centre starts at (28, 39)
    EXPECT_EQ(kTiles[0], Pixel(28, 39));
}

TEST_F(FrameImageTest, NothingToDraw) {
    const std::string path = Image("frame", 16, 16, kTiles);
    wsFrameImage f;
    f.SetTileSize(16, 16);
    f.Load(&mgr(), path.c_str());
    EXPECT_GE(f.GetImage(), 1);
    EXPECT_EQ(0, f.Draw(frame(), 0, 0));  // no inner size yet
    f.Load(nullptr, path.c_str());        // gives the image back
    EXPECT_EQ(-1, f.GetImage());
    // With an inner size set, the next zero can only come from the missing image.
    f.SetInnerSize(16, 16);
    EXPECT_EQ(0, f.Draw(frame(), 0, 0));
    f.Load(&mgr(), "");
    EXPECT_EQ(-1, f.GetImage());
    f.Load(&mgr(), "UIGame\\test\\none.mgff");
    EXPECT_EQ(0, f.Draw(frame(), 0, 0));
    // A drawn frame would have put its top-left tile on this pixel.
    EXPECT_EQ(0, int(frame()->rows[0][0]));
}

}  // namespace
