/*
 * Drives an alert button with mouse events and update times and checks its state, its reports and
 * the pixels it draws. The fixture gives each look a colour of its own, so one pixel inside the
 * button tells which image is shown. Time for the alert image is passed to Update directly, while
 * Look renders with no time, so looking does not move the animation.
 */
#include "ui/controls/wsAlertButton.h"

#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

class AlertButtonTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        button = dlg->TCreateControl<wsAlertButton>("qq", 10, 10, 72, 20);
        ASSERT_EQ(1, button->Init());
        button->SetImages(Image("n", 72, 20, kGrey).c_str(), Image("h", 72, 20, kCyan).c_str(),
                          Image("p", 72, 20, kMagenta).c_str(), nullptr,
                          Image("alert", 72, 20, {kRed, kGreen, kBlue}).c_str());
    }
    // A frame that runs no animation step.
    uint16_t Look() {
        Render(0);
        return Pixel(kX + 1, kY + 1);
    }
    static constexpr int kX = kLeft + 10;
    static constexpr int kY = kTop + 10;
    wsAlertButton* button = nullptr;
};

TEST_F(AlertButtonTest, AClickEndsTheAlertAndReports) {
    Settle();
    button->SetAlert(1);
    EXPECT_EQ(kRed, Look());
    Move(kX + 5, kY + 5);
    EXPECT_EQ(wsAlertButton::kStateAlert, button->GetState()) << "hovering keeps the alert";
    EXPECT_TRUE(log.notes.empty());

    Mouse(kLButtonDown, kX + 5, kY + 5);
    // The press shows its own image at once, but the alert ends and the click is reported only on
    // the release.
    EXPECT_EQ(kMagenta, Look());
    EXPECT_TRUE(log.notes.empty());
    Mouse(kLButtonUp, kX + 5, kY + 5);
    EXPECT_EQ(wsAlertButton::kStateNormal, button->GetState());
    EXPECT_EQ(std::vector<int>{wsAlertButton::kNotifyClick}, log.codes());
    // The release left the state normal with the mouse still on the button; the next move brings
    // the hover look.
    Move(kX + 6, kY + 5);
    EXPECT_EQ(kCyan, Look());
    Move(kX + 100, kY + 5);
    EXPECT_EQ(kGrey, Look());
}

TEST_F(AlertButtonTest, TheAlertImagePlaysOnlyWhileAlerting) {
    Settle();
    EXPECT_EQ(kGrey, Pixel(kX + 1, kY + 1));
    button->SetAlert(1);
    EXPECT_EQ(kRed, Look());
    // Init left 100 ms on the timer: the first step comes after 1 ms.
    button->Update(1);
    EXPECT_EQ(kGreen, Look());
    // 99 ms after a step the frame still stands, and one more millisecond brings the next.
    button->Update(99);
    EXPECT_EQ(kGreen, Look());
    button->Update(1);
    EXPECT_EQ(kBlue, Look());
    button->Update(101);
    EXPECT_EQ(kRed, Look()) << "wraps to the first frame";
    button->SetAlert(0);
    button->Update(500);
    EXPECT_EQ(kGrey, Look());
}

TEST_F(AlertButtonTest, CaptionIsCentredForTwelveCharacters) {
    // The offsets follow (12 - length) / 2 * 6, halved in whole numbers before the multiplication:
    // five characters give 7 / 2 = 3 and so 18, not 21. Twelve characters fill the 72 pixels.
    struct Case {
        const char* caption;
        int offset;
    } cases[] = {{"123456789012", 0}, {"1234", 24}, {"", 36}, {"12345", 18}};
    for (const Case& c : cases) {
        button->SetCaption(c.caption);
        EXPECT_EQ(c.offset, button->GetCaptionOffset()) << c.caption;
    }
    button->SetCaption("1234");
    Settle();
    const ekRect text = Bounds({kX, kY, kX + 72, kY + 20}, kWhite);
    EXPECT_GE(text.left, kX + 24);
    EXPECT_GE(text.top, kY + 3);
}

}  // namespace
