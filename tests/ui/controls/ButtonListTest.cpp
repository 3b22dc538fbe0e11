// The pop-out button list: geometry in each direction, hover, press and
// release, the keyboard while its owner gives it the focus, and tips.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsButtonList.h"

namespace {

using namespace uitest;

// Builds lists whose buttons can be told apart by colour. Only buttons 0 and 1 get images, so the
// tests with three buttons check the third by its rectangle or state, not by pixels.
class ButtonListTest : public ControlFixture {
protected:
    // Anchor at (110, 200), 40 x 20; button 0 red / green when hovered,
    // button 1 blue / white.
    wsButtonList* MakeList(int count = 2, int direction = wsButtonList::kUp) {
        // Ten and 100 are relative to the dialog; the last argument is the id the reports carry.
        auto* list = dlg->TCreateControl<wsButtonList>("list", 10, 100, 40, 20, 9);
        list->SetButtonCount(count);
        list->SetDirection(direction);
        list->SetButtonImages(0, Image("n0", 40, 20, kRed).c_str(), Image("h0", 40, 20, kGreen).c_str(), nullptr,
                              nullptr);
        list->SetButtonImages(1, Image("n1", 40, 20, kBlue).c_str(), Image("h1", 40, 20, kWhite).c_str(), nullptr,
                              nullptr);
        return list;
    }
};

TEST_F(ButtonListTest, ButtonsPopOutOneControlHeightApartAndReportTheirIndex) {
    wsButtonList* list = MakeList();
    Settle();
    EXPECT_EQ(kRed, Pixel(115, 205));
    EXPECT_EQ(kBlack, Pixel(115, 185));  // collapsed
    // A collapsed button takes no hits: the same point counts as inside only once the list has
    // popped out.
    EXPECT_EQ(0, list->PtInCtrl(115, 185));

    Move(115, 205);
    Render();
    EXPECT_EQ(kGreen, Pixel(115, 205));
    EXPECT_EQ(kBlue, Pixel(115, 185));
    // Button 1 covers rows 180 to 199, one control height above the anchor, so row 179 lies just
    // past the last of the two buttons.
    EXPECT_EQ(kBlack, Pixel(115, 179));
    EXPECT_EQ(1, list->PtInCtrl(115, 185));

    Move(115, 185);
    Render();
    EXPECT_EQ(kRed, Pixel(115, 205));
    EXPECT_EQ(kWhite, Pixel(115, 185));
    EXPECT_EQ(1, Mouse(kLButtonDown, 115, 185));
    EXPECT_EQ(1, Mouse(kLButtonUp, 115, 185));
    EXPECT_EQ(std::vector<int>{1}, log.codes());
    EXPECT_EQ(9, log.notes[0].id);
    // A click leaves no button current.
    EXPECT_EQ(-1, list->m_nCurrent);
}

TEST_F(ButtonListTest, EveryDirectionStepsByTheControlSize) {
    // Button 2 lies two steps from the anchor at (110, 200): up gives 200 - 2 * 20 = 160, left
    // gives 110 - 2 * 40 = 30.
    const struct {
        int direction;
        int left, top;
    } cases[] = {{wsButtonList::kUp, 110, 160}, {wsButtonList::kDown, 110, 240},
                 {wsButtonList::kLeft, 30, 200}, {wsButtonList::kRight, 190, 200}};
    for (const auto& c : cases) {
        wsButtonList* list = MakeList(3, c.direction);
        const ekRect r = list->ButtonRect(2);
        EXPECT_EQ(c.left, r.left) << c.direction;
        EXPECT_EQ(c.top, r.top) << c.direction;
        EXPECT_EQ(40, r.right - r.left);
        // Each list takes the same place, so it is removed before the next one is made.
        dlg->RemoveCtrl(list);
    }
    wsButtonList* list = MakeList();
    // A direction that does not exist leaves the list at kUp, and the move over its anchor is not
    // consumed.
    list->SetDirection(7);
    EXPECT_EQ(0, list->OnEvent(kMouseMoved, wsPackPoint(115, 205), 0));
    EXPECT_EQ(wsButtonList::kUp, list->m_nDirection);
}

TEST_F(ButtonListTest, ReleasingOutsideClearsEveryStateAndLeavingKeepsDisabledOnes) {
    wsButtonList* list = MakeList(3);
    list->SetButtonState(2, wsButtonList::kStateDisabled);
    Move(115, 205);
    // The events go straight to the list, so the drag and the release reach it although they lie
    // outside.
    EXPECT_EQ(1, list->OnEvent(kLButtonDown, wsPackPoint(115, 205), 0));
    EXPECT_EQ(1, list->OnEvent(kLButtonDrag, wsPackPoint(300, 300), 0));
    EXPECT_EQ(1, list->OnEvent(kLButtonUp, wsPackPoint(300, 300), 0));
    // This includes button 2, which was disabled: a release outside resets it too, so it has to be
    // disabled again below.
    for (const auto& b : list->m_buttons)
        EXPECT_EQ(0, b.state);
    EXPECT_TRUE(log.codes().empty());

    list->SetButtonState(2, wsButtonList::kStateDisabled);
    list->SetButtonState(1, wsButtonList::kStatePressed);
    // Leaving clears the pressed button 1 but keeps button 2 disabled, unlike the release above.
    Move(300, 300);  // leaves the list
    EXPECT_EQ(0, list->m_buttons[1].state);
    EXPECT_EQ(wsButtonList::kStateDisabled, list->m_buttons[2].state);
    EXPECT_EQ(-1, list->m_nHover);

    list->Enable(0);
    Settle();
    EXPECT_EQ(0, list->OnEvent(kLButtonDown, wsPackPoint(115, 205), 0));
    EXPECT_EQ(kBlack, Pixel(115, 205));  // no disabled image given
}

TEST_F(ButtonListTest, ArrowsAlongTheDirectionStepWithWrapWhileFocused) {
    wsButtonList* list = MakeList(3, wsButtonList::kDown);
    EXPECT_EQ(0, list->OnEvent(wsKeyPress(kScanDown), 0, 0));  // not focused
    list->SetFocus(1);  // its owner gives it the focus
    // With no button current the first step lands on 0. Down from 2 wraps to 0 and up from 0 wraps
    // to 2. Left lies across the direction: it is consumed but moves nothing.
    const struct {
        uint8_t scan;
        int current;
    } steps[] = {{kScanDown, 0}, {kScanDown, 1}, {kScanDown, 2}, {kScanDown, 0}, {kScanUp, 2}, {kScanLeft, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(1, list->OnEvent(wsKeyPress(s.scan), 0, 0));
        EXPECT_EQ(s.current, list->m_nCurrent);
    }
    // With Ctrl held the same key is not consumed.
    EXPECT_EQ(0, list->OnEvent(wsKeyPress(kScanLeft), 0, kModifierCtrl));
    // Space presses the current button when it goes down and reports it when it comes up; Enter
    // reports with the key press alone. The current button is set by hand in between because a
    // report clears it.
    EXPECT_EQ(1, list->OnEvent(wsKeyDown(kScanSpace), 0, 0));
    EXPECT_EQ(wsButtonList::kStatePressed, list->m_buttons[2].state);
    list->OnEvent(wsKeyUp(kScanSpace), 0, 0);
    list->m_nCurrent = 1;
    list->OnEvent(wsKeyPress(kScanEnter), 0, 0);
    EXPECT_EQ((std::vector<int>{2, 1}), log.codes());
    EXPECT_EQ(-1, list->m_nCurrent);
    EXPECT_EQ(0, list->OnEvent(wsKeyPress(kScanEnter), 0, 0));  // no current button
    list->SetFocus(0);
}

TEST_F(ButtonListTest, CountsAndTipsStayWithinTheButtons) {
    wsButtonList* list = MakeList(2);
    // Neither count is taken, so the list keeps the two buttons it had.
    list->SetButtonCount(0);
    list->SetButtonCount(9);
    EXPECT_EQ(2, list->m_nCount);
    // One line for each button: the third has no button and is dropped.
    list->SetTipText("first\nsecond\nthird");
    EXPECT_EQ("first", list->m_tips[0]);
    EXPECT_EQ("second", list->m_tips[1]);
    EXPECT_EQ("", list->m_tips[2]);
    // A new text replaces all the tips, so the old "second" does not survive.
    list->SetTipText("only\n");
    EXPECT_EQ("only", list->m_tips[0]);
    EXPECT_EQ("", list->m_tips[1]);
    // The list answers with the tip of the hovered button, and so with an empty one until the
    // mouse is on it.
    EXPECT_STREQ("", list->GetTipText());
    Move(115, 205);
    EXPECT_STREQ("only", list->GetTipText());
    // A label of 200 characters is cut to 127.
    list->SetButtonText(0, std::string(200, 'x').c_str());
    EXPECT_EQ(127u, std::string(list->m_buttons[0].label).size());
    // There is no button 8; the call only has to return without harm.
    list->SetButtonText(8, "ignored");
}

}  // namespace
