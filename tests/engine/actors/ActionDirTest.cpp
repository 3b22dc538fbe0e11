/*
 * Pins down the direction and movement arithmetic by calling free functions with fixed inputs; no
 * state passes between the tests. With eight directions, 0 points up the screen and numbers rise
 * clockwise, since y grows downward: 2 is right, 4 down, 6 left. With two, 0 is right and 1 is
 * left.
 */
#include <gtest/gtest.h>

#include "engine/actors/ekActionDir.h"
#include "engine/actors/ekMoveStep.h"

TEST(ActionDirTest, DirectionCountsPerAction) {
    const int eight[] = {0, 1, 2, 3, 5, 6};
    for (int a : eight) EXPECT_EQ(8, ekGetActionDirCount(a)) << a;
    for (int a : {4, 7, 12, 22}) EXPECT_EQ(2, ekGetActionDirCount(a)) << a;
    for (int a : {23, -1, 1000}) EXPECT_EQ(1, ekGetActionDirCount(a)) << a;
}

TEST(ActionDirTest, TurnGoesOneStepTheShorterWayClockwiseOnTies) {
    struct Case { int current, wanted, result; } cases[] = {
        {0, 4, 1}, {4, 0, 5}, {2, 6, 3}, {6, 2, 7},   // opposite: clockwise
        {0, 1, 1}, {0, 7, 7}, {3, 2, 2},              // neighbours at once
        {0, 3, 1}, {0, 5, 7}, {7, 3, 0}, {1, 6, 0},   // the shorter way
        {5, 5, 5},
        {9, 2, 2}, {2, -1, -1},                       // out of the table
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, ekTurnToward(c.current, c.wanted)) << c.current << "->" << c.wanted;
}

TEST(ActionDirTest, SectorBoundsFallAsTheTableSays) {
    // A bound belongs to one sector alone: 22.5 stays in 0 and 202.5 in 4, while the other bounds
    // tested open the next sector, as 67.5 opens 2. The .5 bounds are exact in a double, so no
    // tolerance is needed.
    struct Case { double a; int dir; } cases[] = {
        {0, 0},     {22.5, 0},  {22.6, 1},  {67.4, 1},  {67.5, 2},  {112.4, 2}, {112.5, 3},
        {157.4, 3}, {157.5, 4}, {202.5, 4}, {202.6, 5}, {247.4, 5}, {247.5, 6}, {292.4, 6},
        {292.5, 7}, {337.4, 7}, {337.5, 0}, {359.9, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.dir, ekDirectionSector(c.a)) << c.a;
}

TEST(ActionDirTest, DirectionToward) {
    // 8 directions from the origin.
    EXPECT_EQ(4, ekDirectionTo(8, 0, 0, 0, 0, 10));
    EXPECT_EQ(0, ekDirectionTo(8, 3, 0, 0, 0, -10));
    EXPECT_EQ(2, ekDirectionTo(8, 0, 0, 0, 10, 0));
    EXPECT_EQ(6, ekDirectionTo(8, 0, 0, 0, -10, 0));
    EXPECT_EQ(3, ekDirectionTo(8, 0, 0, 0, 10, 10));
    EXPECT_EQ(7, ekDirectionTo(8, 0, 0, 0, -10, -10));
    // The offset (10, -12) lies about 40 degrees clockwise from up, between 22.5 and 67.5, hence
    // 1.
    EXPECT_EQ(1, ekDirectionTo(8, 0, 0, 0, 10, -12));
    EXPECT_EQ(5, ekDirectionTo(8, 0, 3, 4, -6, 13));
    EXPECT_EQ(6, ekDirectionTo(8, 6, 1, 1, 1.00001f, 1));  // no distance: keep facing
    // 2 directions.
    EXPECT_EQ(1, ekDirectionTo(2, 0, 0, 0, -5, 5));
    EXPECT_EQ(0, ekDirectionTo(2, 1, 0, 0, 5, -5));
    EXPECT_EQ(1, ekDirectionTo(2, 0, 0, 0, -5, 0));  // 3n / 4
    EXPECT_EQ(0, ekDirectionTo(2, 1, 0, 0, 5, 0));   // n / 4
    // 1 direction, and counts below 1.
    EXPECT_EQ(0, ekDirectionTo(1, 0, 0, 0, 5, 5));
    EXPECT_EQ(0, ekDirectionTo(0, 0, 0, 0, 0, 5));
}

TEST(ActionDirTest, MoveStepCoversSpeedTimesTimeAndSnapsWithinOnePixelMore) {
    // Speed is in pixels per second and time in milliseconds, so 100 and 10 give a step of 1 px.
    // The target is 10 px away, so x gains just that step.
    float x = 0, y = 0;
    ekMoveStep(&x, &y, 10, 0, 100, 10);
    EXPECT_FLOAT_EQ(1.0f, x);
    EXPECT_FLOAT_EQ(0.0f, y);

    x = 0, y = 0;
    ekMoveStep(&x, &y, 1.5f, 0, 100, 10);  // 1.5 < 1 + 1
    EXPECT_FLOAT_EQ(1.5f, x);

    x = 0, y = 0;
    ekMoveStep(&x, &y, 0, 2.5f, 100, 10);
    EXPECT_FLOAT_EQ(1.0f, y);

    x = 0, y = 0;
    ekMoveStep(&x, &y, 30, 40, 100, 100);  // 10 px along (3, 4)
    EXPECT_FLOAT_EQ(6.0f, x);
    EXPECT_FLOAT_EQ(8.0f, y);

    x = 5, y = 5;
    ekMoveStep(&x, &y, 5.9f, 5, 0, 0);  // standing still still snaps below 1 px
    EXPECT_FLOAT_EQ(5.9f, x);
}
