// The area map image control's geometry: centring on the own character,
// drags stopped at the edges, hovering markers and placing their labels.
#include <gtest/gtest.h>

#include "client/dialogs/maps/AreaMapView.h"

namespace {

// A 600 x 400 control at (32, 33) on the screen. The largest scroll is the image size minus these
// dimensions, which the expected values below use.
AreaMapView View(int imageW, int imageH) {
    AreaMapView v;
    v.SetControl(32, 33, 600, 400);
    v.SetImageSize(imageW, imageH);
    return v;
}

TEST(AreaMapView, CenterOnKeepsThePointInViewWithinTheImage) {
    // The scroll is the point minus half the control: (1000, 800) gives 700 and 600. It is kept
    // from 0 to 1400 and 1600, so 1701 - 300 = 1401 becomes 1400.
    struct Case {
        int px, py, scrollX, scrollY;
        const char* what;
    } cases[] = {
        {100, 100, 0, 0, "near the top-left edge"},
        {1000, 800, 700, 600, "in the middle"},
        {1900, 1900, 1400, 1600, "near the bottom-right edge"},
        {1701, 1801, 1400, 1600, "a pixel inside the far half-view"},
    };
    for (const Case& c : cases) {
        AreaMapView v = View(2000, 2000);
        v.CenterOn(c.px, c.py);
        EXPECT_EQ(c.scrollX, v.m_nScrollX) << c.what;
        EXPECT_EQ(c.scrollY, v.m_nScrollY) << c.what;
    }
    AreaMapView small = View(500, 301);
    small.CenterOn(10, 10);
    // A negative scroll centres a small image: (500 - 600) / 2 = -50. The height gives (301 - 400)
    // / 2, which integer division cuts from -49.5 to -49.
    EXPECT_EQ(-50, small.m_nScrollX) << "a smaller image is centred";
    EXPECT_EQ(-49, small.m_nScrollY);
    small.PressAt(100, 100);
    small.DragTo(90, 90);
    EXPECT_EQ(-50, small.m_nScrollX) << "and cannot be dragged";
    EXPECT_EQ(-49, small.m_nScrollY);
}

TEST(AreaMapView, ADragStepPastAnEdgeIsDroppedWholeOnThatAxisOnly) {
    AreaMapView v = View(1000, 1000);
    v.CenterOn(0, 500);  // scroll (0, 300)
    v.PressAt(200, 200);
    // The image follows the pointer, so the scroll moves the opposite way: 10 to the left adds 10,
    // and 30 down takes 30 from 300.
    v.DragTo(190, 230);
    EXPECT_EQ(10, v.m_nScrollX);
    EXPECT_EQ(270, v.m_nScrollY);
    v.DragTo(250, 200);  // x would go to -50: stays; y goes to 300
    EXPECT_EQ(10, v.m_nScrollX);
    EXPECT_EQ(300, v.m_nScrollY);
    // The step is measured from the previous drag point, not from the press: 350 up from y 200
    // would make 300 + 350.
    v.DragTo(250, -150);  // y would reach 650 > 600
    EXPECT_EQ(300, v.m_nScrollY);
}

TEST(AreaMapView, ScreenPointsClampIntoTheImageAndTellWhetherTheyFell) {
    AreaMapView v = View(1000, 1000);
    v.CenterOn(500, 500);  // scroll (200, 300)
    int px = 0, py = 0;
    EXPECT_TRUE(v.ScreenToImage(32 + 10, 33 + 20, &px, &py));
    EXPECT_EQ(210, px);
    EXPECT_EQ(320, py);
    // This image is centred with a scroll of (-50, -50), so the control's corner maps to (-50,
    // -50) and is clamped to 0. The far corner maps to (549, 349) and stops at the last pixel,
    // (499, 299).
    AreaMapView s = View(500, 300);
    s.CenterOn(0, 0);
    EXPECT_FALSE(s.ScreenToImage(32, 33, &px, &py));
    EXPECT_EQ(0, px) << "left of a centred image";
    EXPECT_FALSE(s.ScreenToImage(32 + 599, 33 + 399, &px, &py));
    EXPECT_EQ(499, px);
    EXPECT_EQ(299, py);
    EXPECT_FALSE(s.MoreBelow());
    EXPECT_TRUE(v.MoreBelow());
    EXPECT_TRUE(v.MoreRight());
}

TEST(AreaMapView, TheFirstMarkerWhoseBoxHoldsThePointerIsHoveredBoxesLeftOfTheControlAreSkipped) {
    AreaMapView v = View(1000, 1000);
    v.m_Markers = {{1, 1, 5, 100, 1, "edge", 0}, {1, 2, 100, 100, 1, "a", 0}, {1, 3, 110, 110, 1, "b", 0}};
    // Box of (100, 100): 25 x 35 from screen (32 + 88, 33 + 83).
    EXPECT_EQ(1, v.HoverAt(32 + 88, 33 + 83));
    EXPECT_EQ(1, v.m_nHovered);
    // The far edges belong to the box: 88 + 25 = 113 and 83 + 35 = 118. The box of "b" starts at
    // (98, 93) and holds this point as well.
    EXPECT_EQ(0, v.HoverAt(32 + 113, 33 + 118)) << "inside both: the first still wins, no change";
    EXPECT_EQ(1, v.HoverAt(32 + 87, 33 + 83));
    EXPECT_EQ(-1, v.m_nHovered);
    // Its box would start at 5 - 12 = -7. Nothing was hovered before either, so there is no change
    // to return.
    EXPECT_EQ(0, v.HoverAt(32 + 5, 33 + 100)) << "the edge marker's box starts left of the control";
}

TEST(AreaMapView, LabelsGoWhereNoNeighbourIs) {
    AreaMapView v = View(1000, 1000);
    v.m_Markers = {{1, 1, 100, 100, 1, "abcd", 0}, {1, 2, 110, 100, 1, "abcd", 0}};
    v.LayoutLabels();
    // Side 1 is right, 2 left, 3 above and 4 below. Markers 10 pixels apart are close enough to
    // push each other's labels away.
    EXPECT_EQ(2, v.m_Markers[0].labelSide) << "the left one's label goes left";
    EXPECT_EQ(1, v.m_Markers[1].labelSide) << "the right one's goes right";

    v.m_Markers = {{1, 1, 100, 100, 1, "abcd", 0}, {1, 2, 110, 100, 1, "abcd", 0}, {1, 3, 120, 100, 1, "abcd", 0}};
    v.LayoutLabels();
    EXPECT_EQ(3, v.m_Markers[1].labelSide) << "neighbours on both sides: above";
    // Three pixels higher is enough to move the middle label from above to below.
    v.m_Markers[2].y = 97;
    v.LayoutLabels();
    EXPECT_EQ(4, v.m_Markers[1].labelSide) << "the right one slightly higher: below";
}

}  // namespace
