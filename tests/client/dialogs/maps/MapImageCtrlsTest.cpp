// The area and little map image controls as they draw: a small image
// centred, the hovered marker and its label, the path cut at the control's
// edges, nothing placed without scales; the little map's exit arrows, its
// mask and its player dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/maps/AreaMapImageCtrl.h"
#include "client/dialogs/maps/MapImageCtrl.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "tests/support/ui/UiFixture.h"

namespace {

using uitest::NotifyLog;

// Draws the area and little map controls into the fixture's frame buffer and reads the result back
// as single pixels or as the bounds of one colour. Mouse messages go straight to a control, and
// the dialog's listener logs what it reports. The label, clipping and arrow calculations are also
// called on their own with tables of numbers. FixedPath hands a control a given list of waypoints
// in map units. The frame has to be cleared before a new Draw, or pixels of the previous one would
// count as well.
struct FixedPath : IMapPathSource {
    void OwnPath(std::vector<ekPointF>* out) override { *out = points; }
    std::vector<ekPointF> points;
};

class MapImageCtrlsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dlg = OpenDialog(0, 0, 400, 300);
        ASSERT_NE(nullptr, dlg);
        dlg->m_pListener = &log;
    }
    void TearDown() override {
        dlg->m_pListener = nullptr;
        UiFixture::TearDown();
    }
    void Clear() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                frame()->rows[y][x] = 0;
    }
    // Takes screen coordinates; the frame is indexed by row first.
    uint16_t At(int x, int y) { return frame()->rows[y][x]; }
    // Gives a rectangle as text so that a mismatch is readable. Right and bottom are exclusive: a
    // 100 pixel wide image from 150 reads 150 to 250.
    static std::string Box(const ekRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // A 200 x 150 control at (100, 100) on screen.
    AreaMapImageCtrl* Area() {
        auto* c = dlg->TCreateControl<AreaMapImageCtrl>("MapImagectrl", 100, 100, 200, 150, 315);
        // A gtest ASSERT can't be used in a function that returns a value, hence the non-fatal
        // check.
        EXPECT_NE(nullptr, c);
        return c;
    }

    wsDialogBase* dlg = nullptr;
    NotifyLog log;
};

TEST_F(MapImageCtrlsTest, ASmallerAreaImageIsDrawnCentredAndCannotBeDragged) {
    AreaMapImageCtrl* c = Area();
    ASSERT_EQ(1, c->SetMapImage(Image("small", 100, 80, uitest::kGreen).c_str()));
    // A missing file is refused with 0. The good image is then set again, so that the rest doesn't
    // depend on what the failed load left.
    EXPECT_EQ(0, c->SetMapImage("UIGame\\test\\missing.mgff"));
    ASSERT_EQ(1, c->SetMapImage(Image("small", 100, 80, uitest::kGreen).c_str()));
    // Centring overrides the requested point: the scroll is (100 - 200) / 2 = -50 and (80 - 150) /
    // 2 = -35. The image therefore starts at 100 + 50 = 150 and 100 + 35 = 135 on screen.
    c->CenterOn(10, 10);
    EXPECT_EQ(-50, c->ScrollX());
    EXPECT_EQ(-35, c->ScrollY());
    Clear();
    c->Draw(frame());
    EXPECT_EQ("150,135-250,215", Box(Bounds({0, 0, kWidth, kHeight}, uitest::kGreen)));
    // A drag by 10 and 5 pixels must leave the centred scroll unchanged.
    c->OnEvent(kLButtonDown, wsPackPoint(150, 150), 0);
    c->OnEvent(kLButtonDrag, wsPackPoint(140, 145), 0);
    EXPECT_EQ(-50, c->ScrollX());
    EXPECT_EQ(-35, c->ScrollY());
}

TEST_F(MapImageCtrlsTest, TheHoveredMarkerIsReportedBrightenedAndItsLabelOpaque) {
    AreaMapImageCtrl* c = Area();
    ASSERT_EQ(1, c->SetMapImage(Image("map", 400, 300, uitest::kBlue).c_str()));
    c->SetMarkerImage(1, Image("npc", 4, 4, uitest::kGrey).c_str());
    c->SetLabelImages(Image("l", 3, 12, uitest::kWhite).c_str(), Image("m", 5, 12, uitest::kWhite).c_str(),
                      Image("r", 3, 12, uitest::kWhite).c_str());
    // With scales of 1 and the view at the map's corner, the marker's map position (50, 50) is 50
    // pixels into the control on both axes.
    c->SetScales(1, 1);
    c->CenterOn(0, 0);
    c->AddMarker("", 7, 1, 50, 50);
    // The marker at (150, 150) on screen; its empty label's two end pieces
    // right of it, from (154, 146).
    Clear();
    c->Draw(frame());
    EXPECT_EQ(uitest::kGrey, At(151, 151));
    // The label of a marker that isn't hovered is blended with the map, so the pixel is neither
    // the label's white nor the map's blue.
    const uint16_t faded = At(155, 150);
    EXPECT_NE(uitest::kWhite, faded);
    EXPECT_NE(uitest::kBlue, faded);

    c->OnEvent(kMouseMoved, wsPackPoint(150, 150), 0);
    c->OnEvent(kMouseMoved, wsPackPoint(152, 152), 0);
    EXPECT_EQ(std::vector<int>{kMapMarkerHoverChanged}, log.codes()) << "one report per change";
    Clear();
    c->Draw(frame());
    EXPECT_NE(uitest::kGrey, At(151, 151));
    EXPECT_EQ(uitest::kWhite, At(155, 150));
    // This point is outside the control, so the marker loses the hover, and that is the second
    // change reported.
    c->OnEvent(kMouseMoved, wsPackPoint(300, 260), 0);
    EXPECT_EQ((std::vector<int>{kMapMarkerHoverChanged, kMapMarkerHoverChanged}), log.codes());

    // A map or image of no size gives no scales: nothing placed on it.
    c->SetScales(0, 0);
    c->SetPlayerImage(Image("own", 4, 4, uitest::kYellow).c_str());
    Clear();
    c->Draw(frame());
    // The first pixel is where the marker was, the second is where something placed at the map's
    // origin would appear. Both must show the bare map.
    EXPECT_EQ(uitest::kBlue, At(151, 151));
    EXPECT_EQ(uitest::kBlue, At(101, 101));
}

TEST_F(MapImageCtrlsTest, LabelsStayInsideTheBufferAndTakeTheirMiddlePieces) {
    const MapLabelMetrics m{4, 3, 10, 10, 200, 150};  // 4-byte name, label 24 + 6 wide
    // To the right, the text starts past the marker and one end piece: 50 + 10 + 3 = 63. A label
    // asked for on the left starts 24 + 6 = 30 before the marker, at 20, but one turned to the
    // left starts only 28 before it: 170 - 28 = 142. The last row takes that second way too: -10 -
    // 28 = -38. Above is 18 less than the marker's y and below is 14 more.
    struct Case {
        int side, mx, my, tx, ty;
        const char* what;
    } cases[] = {
        {1, 50, 50, 63, 50, "right: past the right piece and the marker"},
        {2, 50, 50, 20, 50, "left: two pieces and the text before it"},
        {3, 50, 50, 50, 32, "above"},
        {4, 50, 50, 50, 64, "below"},
        {1, 50, 140, 63, 122, "too low: above"},
        {3, 50, 10, 50, 24, "too high: below"},
        {1, 170, 50, 142, 50, "too wide: turned to the left"},
        {2, 5, 50, 18, 50, "left of the buffer: turned to the right"},
        {2, -10, 50, -38, 50, "a sum below zero counts as too wide"},
    };
    for (const Case& c : cases) {
        int tx = 0, ty = 0;
        PlaceMapLabel(c.side, c.mx, c.my, m, &tx, &ty);
        EXPECT_EQ(c.tx, tx) << c.what;
        EXPECT_EQ(c.ty, ty) << c.what;
    }
    // 7 x L over the middle width, one more for a remainder above 3.
    EXPECT_EQ(2, MapLabelMiddlePieces(4, 14));  // 28: no remainder
    EXPECT_EQ(2, MapLabelMiddlePieces(5, 16));  // 35 = 2 x 16 + 3
    EXPECT_EQ(3, MapLabelMiddlePieces(4, 12));  // 28 = 2 x 12 + 4
    // A middle piece without width gives no pieces instead of a division by zero.
    EXPECT_EQ(0, MapLabelMiddlePieces(4, 0));
}

TEST_F(MapImageCtrlsTest, ThePathIsDrawnOnlyInsideTheControl) {
    const ekRect r{100, 100, 300, 250};
    struct Case {
        ekPointF a, b;
        bool drawn;
        ekPointF ca, cb;
    } cases[] = {
        {{150, 150}, {200, 200}, true, {150, 150}, {200, 200}},
        {{0, 175}, {200, 175}, true, {100, 175}, {200, 175}},
        {{200, 50}, {200, 150}, true, {200, 100}, {200, 150}},
        {{0, 0}, {50, 50}, false, {}, {}},
        {{0, 175}, {400, 175}, false, {}, {}},  // crosses, but neither end inside
    };
    for (const Case& c : cases) {
        // The function moves an outside end onto the border in place, so it works on copies. A
        // segment is kept only if at least one end is inside the rectangle.
        ekPointF a = c.a, b = c.b;
        ASSERT_EQ(c.drawn, ClipMapPathSegment(&a, &b, r)) << c.a.x << "," << c.a.y;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(c.ca.x, a.x);
            EXPECT_FLOAT_EQ(c.ca.y, a.y);
            EXPECT_FLOAT_EQ(c.cb.x, b.x);
            EXPECT_FLOAT_EQ(c.cb.y, b.y);
        }
    }

    AreaMapImageCtrl* ctrl = Area();
    ASSERT_EQ(1, ctrl->SetMapImage(Image("map", 400, 300, uitest::kBlue).c_str()));
    ctrl->SetPointImage(Image("dot", 2, 2, uitest::kRed).c_str());
    ctrl->SetScales(2, 2);
    ctrl->CenterOn(120, 75);  // scroll (20, 0)
    FixedPath path;
    // In map units: the first waypoint left of the view, the second inside.
    path.points = {{-200, 150}, {300, 150}};
    // The second waypoint is drawn at 300 / 2 - 20 + 100 = 230 across and 150 / 2 + 100 = 175
    // down. The first comes to -200 / 2 - 20 + 100 = -20, so the line has to be cut at the
    // control's left edge, x = 100.
    ctrl->SetPathSource(&path);
    Clear();
    ctrl->Draw(frame());
    const ekRect red = Bounds({0, 0, kWidth, kHeight}, uitest::kRed);
    EXPECT_GE(red.left, 100);
    EXPECT_GE(red.right, 230) << "reaches the second waypoint at x 230";
    EXPECT_LE(red.right, 236);
    ctrl->SetScales(0, 0);
    Clear();
    ctrl->Draw(frame());
    EXPECT_EQ("0,0-0,0", Box(Bounds({0, 0, kWidth, kHeight}, uitest::kRed))) << "no scales, no path";
}

TEST_F(MapImageCtrlsTest, ExitArrowsPointFromTheRimAndChangeFrameEvery200Ms) {
    // The cells number a 3 x 3 grid by rows, so 7 is below, 5 right and 2 the upper right. An
    // arrow needs a distance of at least half of 128: (45, -45) is about 63.6 away and gets none,
    // (46, -46) is about 65.1 away and gets cell 2.
    struct Case {
        int dx, dy, cell;
    } cases[] = {
        {0, 63, -1}, {0, 64, 7}, {0, 500, 7}, {64, 0, 5}, {-64, 0, 3},
        {45, -45, -1}, {46, -46, 2}, {-300, -300, 0}, {300, 300, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell, MapExitArrowCell(c.dx, c.dy, 128)) << c.dx << "," << c.dy;

    auto* ctrl = dlg->TCreateControl<MapImageCtrl>("MapImagectrl", 10, 10, 128, 124, 324);
    ASSERT_NE(nullptr, ctrl);
    const std::string arrow = Image("arrow", 4, 4, {uitest::kRed, uitest::kGreen, uitest::kBlue});
    // Entry 4 is the grid's centre, which has no direction and so no arrow image.
    const char* paths[9] = {arrow.c_str(), arrow.c_str(), arrow.c_str(), arrow.c_str(), nullptr,
                            arrow.c_str(), arrow.c_str(), arrow.c_str(), arrow.c_str()};
    ctrl->SetExitImages(paths);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        // Frame 1 comes with the third step at 300 ms, frame 2 with the fifth at 500, and the
        // seventh at 700 wraps round to frame 0.
        ctrl->Update(100);
        frames.push_back(ctrl->m_nArrowFrame);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2, 2, 0}), frames);

    // An exit straight below draws the "down" arrow at (62, 111).
    ctrl->m_Exits.push_back({0, 100, 17});
    Clear();
    ctrl->Draw(frame());
    // The control is at (10, 10), so the arrow at (62, 111) appears from (72, 121) on screen. Red
    // is the arrow's first frame, to which the seven updates have returned.
    EXPECT_EQ("72,121-76,125", Box(Bounds({0, 0, kWidth, kHeight}, uitest::kRed)));
}

TEST_F(MapImageCtrlsTest, TheLittleMapHoversOnlyOnTheMaskAndShowsPlayersOnlyWhenAsked) {
    auto* ctrl = dlg->TCreateControl<MapImageCtrl>("MapImagectrl", 10, 10, 128, 124, 324);
    ASSERT_NE(nullptr, ctrl);
    ctrl->m_Markers.Add("a", 1, 1, 30, 50);
    ctrl->m_Markers.Add("b", 2, 1, 80, 50);
    // Screen (90, 60) is (80, 50) inside the control, which is marker b's position.
    ctrl->OnEvent(kMouseMoved, wsPackPoint(90, 60), 0);
    EXPECT_STREQ("b", ctrl->GetHoveredMarkerName()) << "without a mask every marker hovers";

    // The mask's opaque part is its left 60 columns.
    ctrl->SetMask(Image("mask", 60, 124, uitest::kWhite).c_str());
    // Column 80 is beyond the mask's 60 columns, so b loses the hover although the mouse hasn't
    // moved. Marker a at column 30 is still within the mask.
    ctrl->OnEvent(kMouseMoved, wsPackPoint(90, 60), 0);
    EXPECT_FALSE(ctrl->HasHoveredMarker());
    ctrl->OnEvent(kMouseMoved, wsPackPoint(40, 60), 0);
    EXPECT_STREQ("a", ctrl->GetHoveredMarkerName());
    // One report each for b gained, b lost and a gained.
    EXPECT_EQ((std::vector<int>{51, 51, 51}), log.codes());

    // Removing an id that isn't in the list changes nothing.
    ctrl->m_Markers.Remove(99);
    EXPECT_EQ(2u, ctrl->m_Markers.m_Markers.size());
    ctrl->m_Markers.Remove(1);
    ASSERT_EQ(1u, ctrl->m_Markers.m_Markers.size());
    EXPECT_EQ(2, ctrl->m_Markers.m_Markers[0].objectId);

    ctrl->SetDotImages(Image("friend", 2, 2, uitest::kYellow).c_str(), Image("other", 2, 2, uitest::kCyan).c_str());
    // The last value picks the dot: 1 draws the friend's image, 0 the other. In screen terms the
    // two players are at (30, 30) and (40, 40).
    ctrl->m_Players.push_back({20, 20, 5, 0, 1});
    ctrl->m_Players.push_back({30, 30, 6, 0, 0});
    Clear();
    ctrl->Draw(frame());
    // The players are in the list but stay undrawn until ToggleShowPlayers is called.
    EXPECT_EQ(uitest::kBlack, At(30, 30));
    ctrl->ToggleShowPlayers();
    Clear();
    ctrl->Draw(frame());
    EXPECT_EQ(uitest::kYellow, At(30, 30));
    EXPECT_EQ(uitest::kCyan, At(40, 40));
}

}  // namespace
