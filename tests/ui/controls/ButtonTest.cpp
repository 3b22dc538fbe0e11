// Push, toggle and blinking buttons and the animated picture, driven by
// events through the manager and checked on the frame.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsPicture.h"

namespace {

using namespace uitest;

// Gives each state of a button its own colour, so that the pixel at its corner names the state
// drawn. The last argument of the creation, 7, is the id the reports carry.
class ButtonTest : public ControlFixture {
protected:
    // At (110, 110), 60 x 20: normal red, hover green, pressed blue, disabled grey.
    wsButton* MakeButton(const char* caption = "OK") {
        wsButton* b = dlg->TCreateControl<wsButton>(caption, 10, 10, 60, 20, 7);
        b->SetImages(Image("n", 60, 20, kRed).c_str(), Image("h", 60, 20, kGreen).c_str(),
                     Image("p", 60, 20, kBlue).c_str(), Image("d", 60, 20, kGrey).c_str());
        return b;
    }
};

TEST_F(ButtonTest, StateImagesFollowTheMouseAndAClickReportsOne) {
    wsButton* b = MakeButton();
    // While pressed, the image is drawn 2 pixels to the right and down: it starts at (112, 112)
    // and leaves (111, 111) black.
    b->SetPressOffset(2);
    Settle();
    EXPECT_EQ(kRed, Pixel(110, 110));
    Move(120, 115);
    Render();
    EXPECT_EQ(kGreen, Pixel(110, 110));
    EXPECT_EQ(1, Mouse(kLButtonDown, 120, 115));
    // A press also gives the button the focus.
    EXPECT_EQ(b, g_pFocusCtrl);
    Render();
    EXPECT_EQ(kBlack, Pixel(111, 111));  // moved by the press offset
    EXPECT_EQ(kBlue, Pixel(112, 112));
    EXPECT_EQ(1, Mouse(kLButtonUp, 120, 115));
    EXPECT_EQ(std::vector<int>{wsButton::kNotifyClick}, log.codes());
    EXPECT_EQ(7, log.notes[0].id);
    Render();
    EXPECT_EQ(kGreen, Pixel(110, 110));

    // Released outside: no report, and the pressed look goes.
    log.clear();
    Mouse(kLButtonDown, 120, 115);
    Move(300, 300);
    // Sent straight to the button, which does not consume a release outside but still has to drop
    // its pressed state.
    EXPECT_EQ(0, b->OnEvent(kLButtonUp, wsPackPoint(300, 300), 0));
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(0, b->m_nPressState);
    // The press gave the button the focus, so that is taken away before the normal look is
    // checked.
    dlg->SetFocusCtrl(nullptr);
    Render();
    EXPECT_EQ(kRed, Pixel(110, 110));

    b->Disable(1);
    Render();
    EXPECT_EQ(kGrey, Pixel(110, 110));
    EXPECT_EQ(wsButton::kStateDisabled, b->GetState());
}

TEST_F(ButtonTest, SpaceClicksAFocusedButtonWithoutConsumingTheRelease) {
    wsButton* b = MakeButton();
    dlg->SetFocusCtrl(b);
    EXPECT_EQ(1, Key(wsKeyDown(kScanSpace)));
    EXPECT_EQ(wsButton::kStatePressed, b->GetState());
    // The release returns 0, yet it is what reports the click.
    EXPECT_EQ(0, b->OnEvent(wsKeyUp(kScanSpace), 0, 0));
    EXPECT_EQ(std::vector<int>{wsButton::kNotifyClick}, log.codes());
    dlg->SetFocusCtrl(nullptr);
    EXPECT_EQ(0, b->OnEvent(wsKeyDown(kScanSpace), 0, 0));  // not focused
}

TEST_F(ButtonTest, AToggleFlipsOnEveryClickAndLooksPressedWhileOn) {
    wsButton* b = MakeButton();
    // Without SetToggle the checked state cannot be set, so this call changes nothing.
    b->SetChecked(1);
    EXPECT_EQ(0, b->GetChecked());  // not a toggle button
    b->SetToggle(1);
    Click(120, 115);
    EXPECT_EQ(1, b->GetChecked());
    // With the focus and the mouse gone, the pressed image can only come from the button being on.
    dlg->SetFocusCtrl(nullptr);
    Move(300, 300);
    Settle();
    EXPECT_EQ(kBlue, Pixel(110, 110));
    EXPECT_EQ(1, b->OnEvent(kLButtonDrag, wsPackPoint(300, 300), 0));  // drags are held while on
    Click(120, 115);
    EXPECT_EQ(0, b->GetChecked());
    EXPECT_EQ((std::vector<int>{1, 1}), log.codes());
    b->SetChecked(1);
    EXPECT_EQ(1, b->GetChecked());
    // Setting the toggle mode again, even to the same value, switches the button off.
    b->SetToggle(1);
    EXPECT_EQ(0, b->GetChecked());
}

TEST_F(ButtonTest, DoubleClicksAreReportedWhenAskedForEvenWhileDisabled) {
    wsButton* b = MakeButton();
    EXPECT_EQ(0, b->OnEvent(kLButtonDblClk, wsPackPoint(120, 115), 0));
    b->SetNotifyDoubleClick(1);
    b->Disable(1);
    // A disabled button refuses the press but lets the double click through. The button ends at x
    // = 170, so the double click at 200 misses it.
    EXPECT_EQ(0, b->OnEvent(kLButtonDown, wsPackPoint(120, 115), 0));
    EXPECT_EQ(1, b->OnEvent(kLButtonDblClk, wsPackPoint(120, 115), 0));
    EXPECT_EQ(0, b->OnEvent(kLButtonDblClk, wsPackPoint(200, 115), 0));
    EXPECT_EQ(std::vector<int>{wsButton::kNotifyDoubleClick}, log.codes());
}

TEST_F(ButtonTest, TheCaptionIsCentredCountingEachByteAsHalfTheFontSize) {
    // The length counts bytes, not characters: both bytes of the second caption together make one
    // character as wide as the font size.
    struct Case {
        const char* caption;
        int bytes;
    } cases[] = {{"WWWW", 4}, {"\xD6\xD0", 2}};  // 中: one full cell
    for (const Case& c : cases) {
        wsButton* b = dlg->TCreateControl<wsButton>(c.caption, 10, 50, 100, 30);
        Settle();
        // Bounds gives a right edge of 0 when no pixel has the colour.
        EXPECT_EQ(0, Bounds({110, 150, 210, 180}, kWhite).right) << "no caption before it is asked for";
        b->SetShowCaption(1);
        Render();
        // "WWWW" is 4 * 12 / 2 = 24 wide, so it starts at 110 + (100 - 24) / 2 = 148; the two
        // bytes are 12 wide and start at 154. Both start at 150 + (30 - 12) / 2 = 159 from the
        // top. The checks leave a little room, as a glyph need not touch the edge of its cell.
        const int x = 110 + (100 - c.bytes * 12 / 2) / 2, y = 150 + (30 - 12) / 2;
        const ekRect ink = Bounds({110, 150, 210, 180}, kWhite);
        EXPECT_GE(ink.left, x) << c.caption;
        EXPECT_LE(ink.left, x + 2) << c.caption;
        EXPECT_LE(ink.right, x + c.bytes * 6 + 1) << c.caption;
        EXPECT_GE(ink.top, y) << c.caption;
        EXPECT_LE(ink.bottom, y + 12) << c.caption;
        // The next button goes to the same place, where this one's caption would spoil the bounds.
        dlg->RemoveCtrl(b);
    }
    // The pressed caption colour.
    wsButton* b = dlg->TCreateControl<wsButton>("WW", 10, 50, 100, 30);
    b->SetShowCaption(1);
    // No release follows, so the button is still held when it is drawn.
    Mouse(kLButtonDown, 150, 160);
    Render();
    EXPECT_NE(0, Bounds({110, 150, 210, 180}, b->m_wPressedColor).right);
}

TEST_F(ButtonTest, ABlinkingButtonLightsEveryOtherPeriod) {
    auto* b = dlg->TCreateControl<wsBlinkButton>("blink", 10, 10, 60, 20);
    b->SetImages(Image("n", 60, 20, kRed).c_str(), Image("h", 60, 20, kGreen).c_str(), nullptr, nullptr);
    b->SetBlink(1, 300);
    // The first change comes with the fourth update, the next one three later. This fits a timer
    // that must pass 300 and keeps the rest: 400 leaves 100, and three more updates make 400
    // again.
    const int lit[] = {0, 0, 0, 1, 1, 1, 0};  // after each 100 ms
    for (int expected : lit) {
        b->Update(100);
        EXPECT_EQ(expected ? wsButton::kStateHover : wsButton::kStateNormal, b->GetState());
    }
    b->Update(100);
    b->Update(100);
    b->Update(100);
    Settle();
    // Settling may let time pass and switch the light, so the expected colour is taken from the
    // button instead of being fixed.
    EXPECT_EQ(b->m_bLit ? kGreen : kRed, Pixel(110, 110));
    // Stopping returns the button to normal whether it was lit or not.
    b->SetBlink(0, 300);
    EXPECT_EQ(wsButton::kStateNormal, b->GetState());
}

TEST_F(ButtonTest, APictureAnimatesAndReportsEnterLeaveAndClick) {
    auto* p = dlg->TCreateControl<wsPicture>("pic", 10, 10, 20, 20, 3);
    p->SetImage(Image("anim", 20, 20, {kRed, kGreen, kBlue, kWhite}).c_str());
    EXPECT_EQ(4, p->m_nFrameCount);
    Advance(wsDialogBase::kFadeMs + 1);  // past the fade, with no animation yet
    // The picture starts on its red first frame, so the first update shows green and the fourth
    // wraps to red.
    const uint16_t frames[] = {kGreen, kBlue, kWhite, kRed};
    for (uint16_t colour : frames) {
        p->Update(250);  // one frame per update, however long it was
        Render(0);
        EXPECT_EQ(colour, Pixel(115, 115));
    }
    Move(115, 115);
    Move(300, 300);
    // The click brings no second enter report, although the mouse had left before it.
    EXPECT_EQ(1, Click(115, 115));
    EXPECT_EQ((std::vector<int>{wsPicture::kNotifyEnter, wsPicture::kNotifyLeave, wsPicture::kNotifyClick}),
              log.codes());
    // A release off the picture is not consumed.
    EXPECT_EQ(0, p->OnEvent(kLButtonUp, wsPackPoint(200, 200), 0));
}

}  // namespace
