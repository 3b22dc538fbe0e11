// The twin button: stepping by mode, the part states and their images.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsTwinButton.h"

namespace {

using namespace uitest;

class TwinButtonTest : public ControlFixture {
protected:
    // At (110, 110), 40 x 20: part 1 the left half, part 2 the right half.
    void SetUp() override {
        ControlFixture::SetUp();
        twin = dlg->TCreateControl<wsTwinButton>("page", 10, 10, 40, 20, 9);
        ASSERT_NE(nullptr, twin);
        twin->SetPartRect(1, {0, 0, 20, 20});
        twin->SetPartRect(2, {20, 0, 40, 20});
        twin->SetPartRect(3, {0, 0, 1, 1});  // no such part
    }
    int Release(int part) { return twin->OnEvent(kLButtonUp, wsPackPoint(part == 1 ? 115 : 135, 115), 0); }

    wsTwinButton* twin = nullptr;
};

TEST_F(TwinButtonTest, StepsWrapClampOrRunByMode) {
    const struct {
        int mode, from, part, to;
    } cases[] = {
        {1, 0, 1, 4}, {1, 4, 2, 0}, {1, 2, 1, 1}, {1, 2, 2, 3},  // wraps
        {2, 0, 1, 0}, {2, 4, 2, 4}, {2, 3, 2, 4},                // stops at 0 and 4
        {0, 0, 1, -1}, {0, 4, 2, 5},                             // unbounded
    };
    for (const auto& c : cases) {
        ASSERT_EQ(1, twin->SetRange(4, c.mode));
        twin->m_nValue = c.from;
        log.clear();
        // A release steps without a press before it.
        EXPECT_EQ(1, Release(c.part));
        EXPECT_EQ(c.to, twin->GetValue()) << "mode " << c.mode << " from " << c.from << " part " << c.part;
        EXPECT_EQ(std::vector<int>{wsTwinButton::kNotifyStep}, log.codes());
    }
    EXPECT_EQ(0, twin->OnEvent(kLButtonUp, wsPackPoint(155, 115), 0));  // outside both parts

    // A maximum below 1 leaves the range as it was.
    EXPECT_EQ(1, twin->SetRange(0, 2));
    EXPECT_EQ(4, twin->m_nMax);
    EXPECT_EQ(0, twin->m_nMode);
}

TEST_F(TwinButtonTest, PartStatesFollowTheMouseAndTheEnabledFlag) {
    twin->SetPartImages(1, Image("n1", 20, 20, kRed).c_str(), Image("h1", 20, 20, kGreen).c_str(),
                        Image("p1", 20, 20, kBlue).c_str(), Image("d1", 20, 20, kGrey).c_str());
    twin->SetPartImages(2, Image("n2", 20, 20, kYellow).c_str(), Image("h2", 20, 20, kCyan).c_str(),
                        Image("p2", 20, 20, kMagenta).c_str(), nullptr);
    twin->SetPartImages(0, Image("x", 20, 20, kWhite).c_str(), nullptr, nullptr, nullptr);  // ignored
    Settle();
    EXPECT_EQ(kRed, Pixel(115, 115));
    EXPECT_EQ(kYellow, Pixel(135, 115));

    EXPECT_EQ(1, Mouse(kLButtonDown, 135, 115));
    EXPECT_EQ(g_pFocusCtrl, twin);
    Settle();
    EXPECT_EQ(wsTwinButton::kStatePressed, twin->GetPart(2)->state);
    EXPECT_EQ(kMagenta, Pixel(135, 115));
    EXPECT_EQ(0, Move(115, 115));  // ends the press
    Settle();
    EXPECT_EQ(kGreen, Pixel(115, 115));
    EXPECT_EQ(kYellow, Pixel(135, 115));

    twin->Enable(0);
    EXPECT_EQ(0, Release(2));
    EXPECT_EQ(0, twin->GetValue());
    Settle();
    EXPECT_EQ(kGrey, Pixel(115, 115));
    EXPECT_EQ(kBlack, Pixel(135, 115));  // no disabled image
    twin->Enable(1);
    EXPECT_EQ(wsTwinButton::kStateNormal, twin->GetPart(1)->state);
    EXPECT_EQ(nullptr, twin->GetPart(3));
}

}  // namespace
