// The scroll bars: loading their images, the arrows, track clicks, thumb
// drags and the wheel as they reach the target, the thumb's place, and a
// bar whose thumb cannot move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsScrollBar.h"

namespace {

using namespace uitest;

// A target that records every position it is given.
struct Target : IScrollTarget {
    int GetMaxScrollPos() override { return max; }
    int GetPageLines() override { return page; }
    void SetScrollPos(int p) override {
        pos = p;
        set.push_back(p);
    }
    int GetScrollPos() override { return pos; }
    wsControl* GetOwnerControl() override { return owner; }

    int max = 6, page = 3, pos = 0;
    wsControl* owner = nullptr;
    std::vector<int> set;
};

// Something to scroll, left of the bar.
struct Pane : wsControl {
    void Draw(ekPixelBuffer*) override {}
    void Update(unsigned) override {}
};

const uint16_t kUp = kRed, kUpDown = kYellow, kDown = kBlue, kDownDown = kCyan, kThumb = kGreen;

class ScrollBarTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        pane = dlg->TCreateControl<Pane>("pane", 10, 10, 100, 100);
        target.owner = pane;
    }
    // The bar's five images, name by name, under UIGame\UIQQ\.
    void Images(const std::string& stem, int thumbW, int thumbH, int buttonW, int buttonH) {
        const struct {
            const char* suffix;
            int w, h;
            uint16_t colour;
        } images[] = {{"", thumbW, thumbH, kThumb},          {"downbt", buttonW, buttonH, kDown},
                      {"downbtdown", buttonW, buttonH, kDownDown}, {"upbt", buttonW, buttonH, kUp},
                      {"upbtdown", buttonW, buttonH, kUpDown}};
        for (const auto& i : images) {
            const std::string name = stem + i.suffix;
            ImageAt("UIGame/UIQQ/" + name + ".mgff", name, i.w, i.h, i.colour);
        }
    }
    // At (220, 110), 10 x 100: arrows of 10 x 10, a thumb of 10 x 20, so
    // the thumb's top runs from 120 to 180.
    wsScrollBar* MakeBar() {
        Images("scrollbar", 10, 20, 10, 10);
        auto* bar = dlg->TCreateControl<wsScrollBar>("bar", 120, 10, 10, 100);
        if (bar)
            bar->SetTarget(&target);
        return bar;
    }

    Pane* pane = nullptr;
    Target target;
};

TEST_F(ScrollBarTest, CreationNeedsEveryImage) {
    Images("scrollbar", 10, 20, 10, 10);
    dir().write("UIGame/UIQQ/scrollbarupbtdown.mgff", "");
    EXPECT_EQ(nullptr, dlg->TCreateControl<wsScrollBar>("bar", 120, 10, 10, 100));
    EXPECT_EQ(nullptr, dlg->TCreateControl<wsHScrollBar>("hbar", 10, 120, 100, 10));
    // The images that did load went back (TearDown checks every handle).
    wsScrollBar* bar = MakeBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(0, bar->CanFocus());
    EXPECT_EQ(10, bar->m_nUpH);
    EXPECT_EQ(20, bar->m_nThumbH);
}

TEST_F(ScrollBarTest, TheThumbStandsForThePosition) {
    wsScrollBar* bar = MakeBar();
    ASSERT_NE(nullptr, bar);
    const struct {
        int pos, thumbTop;
    } cases[] = {{0, 120}, {-2, 120}, {1, 130}, {5, 170}, {6, 180}, {9, 180}};
    for (const auto& c : cases) {
        target.pos = c.pos;
        Settle();
        EXPECT_EQ(c.thumbTop, bar->GetThumbTop()) << c.pos;
        EXPECT_EQ(kThumb, Pixel(225, c.thumbTop)) << c.pos;
        EXPECT_EQ(kThumb, Pixel(225, c.thumbTop + 19)) << c.pos;
    }
    EXPECT_EQ(kUp, Pixel(225, 110));
    EXPECT_EQ(kDown, Pixel(225, 209));
    // Without a target nothing is drawn.
    bar->SetTarget(nullptr);
    Settle();
    EXPECT_EQ(kBlack, Pixel(225, 110));
}

TEST_F(ScrollBarTest, ArrowsStepByOneInsideTheRangeAndShowPressed) {
    MakeBar();
    target.pos = 0;
    EXPECT_EQ(1, Mouse(kLButtonDown, 225, 115));  // up at the top
    EXPECT_TRUE(target.set.empty());
    Settle();
    EXPECT_EQ(kUpDown, Pixel(225, 110));
    EXPECT_EQ(1, Mouse(kLButtonDown, 225, 205));
    EXPECT_EQ(std::vector<int>{1}, target.set);
    Settle();
    EXPECT_EQ(kUp, Pixel(225, 110));
    EXPECT_EQ(kDownDown, Pixel(225, 209));
    EXPECT_EQ(1, Mouse(kLButtonUp, 225, 205));
    EXPECT_EQ(kDownDown, Pixel(225, 209));  // until the mouse moves on
    EXPECT_EQ(0, Move(225, 150));
    Settle();
    EXPECT_EQ(kDown, Pixel(225, 209));
    target.pos = 6;
    target.set.clear();
    Mouse(kLButtonDown, 225, 205);  // down at the bottom
    Mouse(kLButtonDown, 225, 110);
    EXPECT_EQ(std::vector<int>{5}, target.set);
}

TEST_F(ScrollBarTest, TrackClicksPageWithinTheRange) {
    MakeBar();
    target.page = 10;
    const struct {
        int pos, y, expected;
    } cases[] = {{3, 125, 0}, {3, 195, 6}, {1, 195, 6}, {6, 125, 0}};
    for (const auto& c : cases) {
        target.pos = c.pos;
        target.set.clear();
        Settle();
        EXPECT_EQ(1, Mouse(kLButtonDown, 225, c.y));
        EXPECT_EQ(std::vector<int>{c.expected}, target.set) << c.pos << " at " << c.y;
    }
    target.page = 2;
    target.pos = 4;
    Settle();
    Mouse(kLButtonDown, 225, 121);
    EXPECT_EQ(2, target.pos);
}

TEST_F(ScrollBarTest, DraggingTheThumbFollowsTheMouseAndPinsAtTheEnds) {
    wsScrollBar* bar = MakeBar();
    target.pos = 1;
    Settle();
    // The thumb is at 130; grabbed 5 below its top.
    EXPECT_EQ(1, Mouse(kLButtonDown, 225, 135));
    EXPECT_EQ(wsScrollBar::kDragging, bar->GetState());
    EXPECT_EQ(bar, g_pFocusCtrl);
    EXPECT_TRUE(target.set.empty());
    // Outside the bar the drag still reaches it.
    EXPECT_EQ(1, Mouse(kLButtonDrag, 300, 165));
    EXPECT_EQ(3, target.pos);  // 6 x (165 - 120) / 80
    Settle();
    EXPECT_EQ(160, bar->GetThumbTop());
    Mouse(kLButtonDrag, 225, 100);
    EXPECT_EQ(0, target.pos);
    Settle();
    EXPECT_EQ(120, bar->GetThumbTop());
    Mouse(kLButtonDrag, 225, 400);
    EXPECT_EQ(6, target.pos);
    Settle();
    EXPECT_EQ(180, bar->GetThumbTop());
    EXPECT_EQ(1, Mouse(kLButtonUp, 225, 150));
    EXPECT_EQ(wsScrollBar::kIdle, bar->GetState());
    target.set.clear();
    Mouse(kLButtonDrag, 225, 150);
    EXPECT_TRUE(target.set.empty());
}

TEST_F(ScrollBarTest, TheWheelStepsOverTheBarAndOverTheScrolledControl) {
    wsScrollBar* bar = MakeBar();
    const struct {
        uint32_t code;
        int x, pos, expected;
    } cases[] = {
        {kInputWheelDown, 225, 3, 4}, {kInputWheelUp, 225, 3, 2}, {kInputWheelUp, 150, 0, 0},
        {kInputWheelDown, 150, 6, 6}, {kInputWheelDown, 150, 2, 3},
    };
    for (const auto& c : cases) {
        target.pos = c.pos;
        EXPECT_EQ(1, bar->OnEvent(c.code, wsPackPoint(c.x, 150), 0));
        EXPECT_EQ(c.expected, target.pos) << c.x << " " << c.pos;
    }
    // Elsewhere it is not the bar's.
    target.pos = 3;
    EXPECT_EQ(0, bar->OnEvent(kInputWheelDown, wsPackPoint(400, 150), 0));
    EXPECT_EQ(3, target.pos);
}

TEST_F(ScrollBarTest, AThumbThatCannotMoveDoesNothing) {
    wsScrollBar* bar = MakeBar();
    for (int max : {0, -3}) {
        target.max = max;
        target.pos = 0;
        target.set.clear();
        Settle();
        EXPECT_EQ(kBlack, Pixel(225, 125)) << "no thumb";
        EXPECT_EQ(kUp, Pixel(225, 110));
        EXPECT_EQ(kDown, Pixel(225, 209));
        for (int y : {112, 125, 150, 205})
            EXPECT_EQ(1, Mouse(kLButtonDown, 225, y));
        Move(225, 150);
        EXPECT_NE(wsScrollBar::kDragging, bar->GetState());
        bar->OnEvent(kInputWheelDown, wsPackPoint(225, 150), 0);
        bar->OnEvent(kInputWheelUp, wsPackPoint(150, 150), 0);
        EXPECT_TRUE(target.set.empty()) << max;
    }
    // A bar too short for its thumb: the track has no room to move in.
    Images("scrollbar", 10, 20, 10, 10);
    auto* shortBar = dlg->TCreateControl<wsScrollBar>("short", 150, 10, 10, 40);
    ASSERT_NE(nullptr, shortBar);
    shortBar->SetTarget(&target);
    target.max = 6;
    target.pos = 3;
    Settle();
    EXPECT_EQ(kBlack, Pixel(255, 125));
    EXPECT_EQ(1, Mouse(kLButtonDown, 255, 130));
    EXPECT_EQ(1, Mouse(kLButtonDrag, 255, 131));
    EXPECT_TRUE(target.set.empty());
}

TEST_F(ScrollBarTest, TheHorizontalBarWorksAlongX) {
    // At (110, 230), 100 x 10: arrows of 10 x 10, a thumb of 20 x 10, so
    // the thumb's left runs from 120 to 180.
    Images("scrollbarh", 20, 10, 10, 10);
    auto* bar = dlg->TCreateControl<wsHScrollBar>("hbar", 10, 130, 100, 10);
    ASSERT_NE(nullptr, bar);
    bar->SetTarget(&target);
    target.pos = 1;
    Settle();
    EXPECT_EQ(130, bar->GetThumbLeft());
    EXPECT_EQ(kThumb, Pixel(130, 235));
    EXPECT_EQ(kUp, Pixel(110, 235));
    EXPECT_EQ(kDown, Pixel(209, 235));

    Mouse(kLButtonDown, 115, 235);  // left arrow
    EXPECT_EQ(0, target.pos);
    Settle();
    EXPECT_EQ(kUpDown, Pixel(110, 235));
    Mouse(kLButtonDown, 205, 235);  // right arrow
    EXPECT_EQ(1, target.pos);
    Settle();
    EXPECT_EQ(kUp, Pixel(110, 235));
    EXPECT_EQ(kDownDown, Pixel(209, 235));
    target.page = 10;
    Mouse(kLButtonDown, 180, 235);
    EXPECT_EQ(6, target.pos);

    // The drag follows the mouse itself, not the grab point.
    Settle();
    EXPECT_EQ(1, Mouse(kLButtonDown, 185, 235));
    EXPECT_EQ(wsHScrollBar::kDragging, bar->GetState());
    const struct {
        int x, pos;
    } drags[] = {{165, 3}, {119, 0}, {201, 6}, {120, 0}, {200, 6}};
    for (const auto& d : drags) {
        Mouse(kLButtonDrag, d.x, 300);
        EXPECT_EQ(d.pos, target.pos) << d.x;  // 6 x (x - 120) / 80
    }
    Mouse(kLButtonUp, 150, 235);

    // Other images, one of them missing.
    bar->SetImages(Image("t2", 30, 10, kMagenta).c_str(), nullptr, nullptr, Image("l2", 5, 10, kWhite).c_str(),
                   nullptr);
    target.pos = 0;
    Settle();
    EXPECT_EQ(kWhite, Pixel(110, 235));
    EXPECT_EQ(kMagenta, Pixel(115, 235));
    EXPECT_EQ(kBlack, Pixel(209, 235));
}

}  // namespace
