// The numeric spin: wrap-around stepping, one step per click on one part,
// the clamped setter and the part images by state.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/NumScrollCtrl.h"

namespace {

using namespace uitest;

class NumScrollTest : public ControlFixture {
protected:
    // At (110, 110): the up part over the down part, 13 x 11 each.
    void SetUp() override {
        ControlFixture::SetUp();
        spin = dlg->TCreateControl<NumScrollCtrl>("NumScroll", 10, 10, 13, 22, 7);
        ASSERT_NE(nullptr, spin);
        spin->SetLayout(0, 0, 0, 11, 13, 11);
    }
    // Press and release, each on a part (true: up).
    int Click(bool pressUp, bool releaseUp) {
        spin->OnEvent(kLButtonDown, wsPackPoint(115, pressUp ? 115 : 126), 0);
        return spin->OnEvent(kLButtonUp, wsPackPoint(115, releaseUp ? 115 : 126), 0);
    }

    NumScrollCtrl* spin = nullptr;
};

TEST_F(NumScrollTest, StepsWrapAtBothEnds) {
    const struct {
        int max, value;
        bool up;
        int after;
    } cases[] = {
        {10, 10, true, 0}, {10, 0, false, 10}, {10, 4, true, 5}, {10, 4, false, 3},
        {0, 0, true, 0},   {0, 0, false, 0},  // still one report each
    };
    for (const auto& c : cases) {
        spin->SetMax(c.max);
        spin->SetValue(c.value);
        log.clear();
        EXPECT_EQ(1, Click(c.up, c.up));
        EXPECT_EQ(c.after, spin->GetValue()) << c.max << " " << c.value << (c.up ? " up" : " down");
        EXPECT_EQ(std::vector<int>{NumScrollCtrl::kNotifyStep}, log.codes());
    }
}

TEST_F(NumScrollTest, PressAndReleaseOnDifferentPartsDoesNotStep) {
    spin->SetMax(10);
    spin->SetValue(5);
    EXPECT_EQ(0, Click(true, false));
    EXPECT_EQ(5, spin->GetValue());
    EXPECT_EQ(NumScrollCtrl::kStatePressed, spin->GetUpState());
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(0, spin->OnEvent(kMouseMoved, wsPackPoint(115, 126), 0));
    EXPECT_EQ(NumScrollCtrl::kStateNormal, spin->GetUpState());
    EXPECT_EQ(NumScrollCtrl::kStateHover, spin->GetDownState());

    // A move while held ends the press: the release does not step either.
    spin->OnEvent(kLButtonDown, wsPackPoint(115, 115), 0);
    spin->OnEvent(kMouseMoved, wsPackPoint(115, 116), 0);
    EXPECT_EQ(0, spin->OnEvent(kLButtonUp, wsPackPoint(115, 116), 0));
    EXPECT_EQ(5, spin->GetValue());
    EXPECT_EQ(0, spin->OnEvent(kLButtonDown, wsPackPoint(140, 140), 0));  // outside both parts
}

TEST_F(NumScrollTest, SetValueClampsToTheRange) {
    spin->SetMax(20);
    const int cases[][2] = {{25, 20}, {-3, 0}, {7, 7}, {20, 20}};
    for (const auto& c : cases) {
        spin->SetValue(c[0]);
        EXPECT_EQ(c[1], spin->GetValue()) << c[0];
    }
    spin->SetMax(5);  // the value stays until the next step or set
    EXPECT_EQ(20, spin->GetValue());
}

TEST_F(NumScrollTest, EachPartShowsTheImageOfItsState) {
    spin->SetImages(Image("un", 13, 11, kRed).c_str(), Image("uh", 13, 11, kGreen).c_str(),
                    Image("up", 13, 11, kBlue).c_str(), nullptr, Image("dn", 13, 11, kYellow).c_str(),
                    Image("dh", 13, 11, kCyan).c_str(), Image("dp", 13, 11, kMagenta).c_str(), nullptr);
    Settle();
    EXPECT_EQ(kBlack, Pixel(115, 115));  // nothing before the first mouse event
    Move(115, 126);
    Settle();
    EXPECT_EQ(kRed, Pixel(115, 115));
    EXPECT_EQ(kCyan, Pixel(115, 126));
    Mouse(kLButtonDown, 115, 115);
    Settle();
    EXPECT_EQ(kBlue, Pixel(115, 115));
    EXPECT_EQ(kCyan, Pixel(115, 126));
}

}  // namespace
