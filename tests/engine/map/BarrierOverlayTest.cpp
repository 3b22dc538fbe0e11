/*
 * Runs ekDrawBarrierOverlay against a graphics object that records calls instead of drawing, and
 * checks the rectangles it is sent. The fixture builds a small grid with a few marked cells; the
 * tests draw it from different camera positions or with one argument spoiled, then read the
 * colour, target counts and rectangles out of the recorder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/map/ekBarrierOverlay.h"

namespace {

struct RectCall {
    float left, top, right, bottom;
};

class RecordingGraphicx : public IGraphicx {
public:
    ekPixelBuffer* target = nullptr;
    int targetsSet = 0, targetsReleased = 0;
    uint32_t color = 0;
    std::vector<RectCall> rects;

    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int GetRefCount() override { return 1; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    void SetTarget(ekPixelBuffer* t) override {
        target = t;
        ++targetsSet;
    }
    void ReleaseTarget() override {
        target = nullptr;
        ++targetsReleased;
    }
    void SetColor(uint32_t c) override { color = c; }
    uint32_t GetColor() override { return color; }
    void SetAlpha(int, int) override {}
    void SetBlend(uint32_t) override {}
    uint32_t GetBlend() override { return 0; }
    void SetParam(int32_t) override {}
    int32_t GetParam() override { return 0; }
    void PutPixel(float, float) override {}
    void DrawLine(float, float, float, float) override {}
    void Blt(float, float, ekPixelBuffer*) override {}
    void BltRect(float, float, float, float, ekPixelBuffer*) override {}
    void DrawRect(float l, float t, float r, float b) override {
        // Holds only between SetTarget and ReleaseTarget, so a rectangle sent outside that pair
        // fails the test.
        EXPECT_NE(nullptr, target);
        rects.push_back({l, t, r, b});
    }
    void FillRectInt(int, int, int, int) override {}
    void FillRect(float, float, float, float) override {}
};

class BarrierOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cells are 8 high and 16 wide, 4 columns by 3 rows; ekCreateBarrierCells makes the row
        // table that starts out null.
        grid = {8, 16, 4, 3, 0, nullptr};
        ASSERT_EQ(1, ekCreateBarrierCells(&grid));
        grid.rowTable[0][1] = 0x80;
        // 0xC0 holds the 0x80 bit that gets a cell outlined along with the 0x40 bit that alone
        // does not.
        grid.rowTable[2][3] = 0xC0;
        grid.rowTable[1][2] = 0x40;  // player-killing area only: not outlined
    }
    void TearDown() override { ekFreeBarrierCells(&grid); }

    ekBarrierGrid grid;
    ekPixelBuffer dest = {800, 600, 1600, nullptr};
    RecordingGraphicx gfx;
};

TEST_F(BarrierOverlayTest, OutlinesBlockedCellsInsetByOnePixel) {
    ekDrawBarrierOverlay(0, 0, 800, 600, &dest, &grid, &gfx);
    EXPECT_EQ(0xF800u, gfx.color);
    EXPECT_EQ(1, gfx.targetsSet);
    EXPECT_EQ(1, gfx.targetsReleased);
    ASSERT_EQ(2u, gfx.rects.size());
    // Row 0, column 1 covers x 16 to 32 and y 0 to 8; one pixel in on each side gives 17, 1, 31,
    // 7.
    EXPECT_EQ(17.f, gfx.rects[0].left);
    EXPECT_EQ(1.f, gfx.rects[0].top);
    EXPECT_EQ(31.f, gfx.rects[0].right);
    EXPECT_EQ(7.f, gfx.rects[0].bottom);
    EXPECT_EQ(49.f, gfx.rects[1].left);
    EXPECT_EQ(17.f, gfx.rects[1].top);
}

TEST_F(BarrierOverlayTest, StartsAtTheCameraCell) {
    // The camera stands at column 1, row 1, so the marked cell in row 0 drops out and the one in
    // row 2, column 3 moves from 49, 17 to 33, 9.
    ekDrawBarrierOverlay(16, 8, 800, 600, &dest, &grid, &gfx);
    ASSERT_EQ(1u, gfx.rects.size());
    EXPECT_EQ(33.f, gfx.rects[0].left);
    EXPECT_EQ(9.f, gfx.rects[0].top);
    EXPECT_EQ(47.f, gfx.rects[0].right);
    EXPECT_EQ(15.f, gfx.rects[0].bottom);
}

TEST_F(BarrierOverlayTest, DrawsNothingForSmallCellsOrMissingArguments) {
    // A shallow copy that shares the fixture's row table, so only the original is freed.
    ekBarrierGrid narrow = grid;
    narrow.cellWidth = 8;
    ekBarrierGrid low = grid;
    low.cellHeight = 7;
    ekDrawBarrierOverlay(0, 0, 800, 600, &dest, &narrow, &gfx);
    ekDrawBarrierOverlay(0, 0, 800, 600, &dest, &low, &gfx);
    ekDrawBarrierOverlay(0, 0, 800, 600, nullptr, &grid, &gfx);
    ekDrawBarrierOverlay(0, 0, 800, 600, &dest, nullptr, &gfx);
    ekDrawBarrierOverlay(0, 0, 800, 600, &dest, &grid, nullptr);
    // The refusal comes before SetTarget, so there is no target to release.
    EXPECT_EQ(0, gfx.targetsSet);
    EXPECT_TRUE(gfx.rects.empty());
}

}  // namespace
