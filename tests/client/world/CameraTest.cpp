/*
 * Checks how the camera limits its target, glides towards it and tracks map regions, and which map
 * ids count as PK zones. The map size is set first, because targets, positions and region counts
 * depend on it. SetView stores a target, and Step carries the current position towards it, so the
 * two are checked separately. UpdateRegion works from the coordinates passed to it and remembers
 * the region before the current one.
 */
#include <gtest/gtest.h>

#include "client/world/clGameCamera.h"
#include "client/world/clGameMap.h"

namespace {

clGameCamera Camera(int width, int height) {
    clGameCamera camera;
    camera.SetMapSize(width, height);
    return camera;
}

TEST(CameraTest, TargetsKeepTheViewOnePixelInsideTheMap) {
    clGameCamera camera = Camera(2560, 1920);
    camera.SetView(2400, 1800, 800, 600);
    EXPECT_FLOAT_EQ(2560 - 800 - 1, camera.GetTargetX());
    EXPECT_FLOAT_EQ(1920 - 600 - 1, camera.GetTargetY());
    EXPECT_EQ(800, camera.GetViewWidth());
    // Not only negative values: a tiny positive one also becomes exactly 0, hence the exact
    // comparison.
    camera.SetView(-5, 0.00005f, 800, 600);
    EXPECT_EQ(0.0f, camera.GetTargetX());
    EXPECT_EQ(0.0f, camera.GetTargetY());

    // A map narrower than the view: the clamp goes negative, then to 0.
    clGameCamera narrow = Camera(640, 480);
    narrow.SetView(100, 100, 800, 600);
    EXPECT_EQ(0.0f, narrow.GetTargetX());
    EXPECT_EQ(0.0f, narrow.GetTargetY());

    // The current position is only kept below the map size.
    camera.SetPosition(5000, 1900);
    EXPECT_FLOAT_EQ(2559, camera.GetX());
    EXPECT_FLOAT_EQ(1900, camera.GetY());
}

TEST(CameraTest, StepMovesAtTheSpeedAndLandsOnACloseTarget) {
    clGameCamera camera = Camera(2560, 1920);
    camera.SetSpeedRange(160, 160);
    // The offset (300, 400) has length 500, so the direction is (0.6, 0.8). At 160 pixels a
    // second, 100 ms cover 16 pixels.
    camera.SetView(300, 400, 800, 600);  // 500 pixels away
    camera.Step(100, 800, 600);          // 16 pixels
    EXPECT_NEAR(16.0f * 0.6f, camera.GetX(), 1e-3);
    EXPECT_NEAR(16.0f * 0.8f, camera.GetY(), 1e-3);
    // This is the distance measured before the move, not the 484 pixels left.
    EXPECT_FLOAT_EQ(500.0f, camera.GetDistance());

    clGameCamera fast = Camera(2560, 1920);
    // Speed starts at the minimum: one second at 2, one at 4, and 8 stands ready for the third
    // step.
    fast.SetSpeedRange(2, 50);
    fast.SetAcceleration(2.0f);
    fast.SetView(1000, 0, 800, 600);
    fast.Step(1000, 800, 600);
    fast.Step(1000, 800, 600);
    EXPECT_FLOAT_EQ(8.0f, fast.GetSpeed());  // doubled after each step
    EXPECT_FLOAT_EQ(2.0f + 4.0f, fast.GetX());
    // Only 3 pixels remain, so the step lands on the target instead of overshooting, and the speed
    // falls back to the minimum.
    fast.SetView(fast.GetX() + 3, 0, 800, 600);  // closer than one step of 8
    fast.Step(1000, 800, 600);
    EXPECT_FLOAT_EQ(9.0f, fast.GetX());
    EXPECT_FLOAT_EQ(2.0f, fast.GetSpeed());
}

TEST(CameraTest, StepKeepsAViewLargerThanTheMapAtZero) {
    clGameCamera camera = Camera(640, 480);
    camera.SetPosition(300, 200);
    camera.SetView(0, 0, 800, 600);
    camera.Step(10, 800, 600);
    EXPECT_EQ(0.0f, camera.GetX());
    EXPECT_EQ(0.0f, camera.GetY());
}

TEST(CameraTest, RegionsAndTheirWindow) {
    clGameCamera camera = Camera(2560, 1920);
    // Regions are 600 by 450, and the count is the quotient plus one: 2560 / 600 gives 4, so 5. An
    // exact fit also gets the extra one, as the width of 600 below shows.
    EXPECT_EQ(5, camera.GetRegionsAcross());
    EXPECT_EQ(5, camera.GetRegionsDown());
    EXPECT_EQ(-1, camera.GetRegionId());
    camera.UpdateRegion(0, 0);
    EXPECT_EQ(0, camera.GetRegionId());
    EXPECT_EQ(-1, camera.GetPreviousRegionId());
    // The window spans three regions each way, the current one and a neighbour on either side, so
    // at the map's corner it starts at negative coordinates.
    EXPECT_EQ(-600, camera.GetWindowX());
    EXPECT_EQ(-450, camera.GetWindowY());
    EXPECT_EQ(1200, camera.GetWindowRight());
    EXPECT_EQ(900, camera.GetWindowBottom());

    camera.UpdateRegion(1299.6f, 900);  // rounds to 1300: column 2, row 2
    EXPECT_EQ(2 << 16 | 2, camera.GetRegionId());
    EXPECT_EQ(0, camera.GetPreviousRegionId());
    EXPECT_EQ(600, camera.GetWindowX());
    camera.UpdateRegion(1250, 950);  // same region: nothing moves
    EXPECT_EQ(0, camera.GetPreviousRegionId());

    camera.SetMapSize(600, 449);
    EXPECT_EQ(2, camera.GetRegionsAcross());
    EXPECT_EQ(1, camera.GetRegionsDown());
    // A new map size forgets the current region, whose id would mean nothing on the new grid.
    EXPECT_EQ(-1, camera.GetRegionId());
    EXPECT_EQ(1800, camera.GetWindowRight());
}

TEST(CameraTest, PkZoneMaps) {
    // The two checks differ: 28 and 26 pass IsPkZoneMap but not clGameMap::IsPkZone, so one cannot
    // replace the other.
    const struct {
        int id;
        bool listed, pk;
    } cases[] = {{0, true, true},   {42, false, false}, {4244, true, true}, {41, true, true},
                 {28, false, true}, {26, false, true},  {31, true, true},   {300, true, true},
                 {2, false, false}, {-1, false, false}, {25, true, true},   {301, false, false}};
    clGameMap map;
    for (const auto& c : cases) {
        EXPECT_EQ(c.pk, IsPkZoneMap(c.id)) << c.id;
        map.SetMapId(c.id);
        EXPECT_EQ(c.listed, map.IsPkZone()) << c.id;
    }
}

}  // namespace
