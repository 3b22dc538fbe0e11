// Window objects and controls: rectangles, names, creation by name and
// rectangle, control ids, and the control pointers that must never outlive
// their control.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/ReportCapture.h"
#include "tests/support/ui/UiFixture.h"
#include "tests/ui/core/CoreProbes.h"

namespace {

using uitest::ProbeCtrl;
using uitest::ProbeDialog;

TEST(WindowObject, RightAndBottomEdgesAreOutside) {
    const ekRect r{10, 20, 30, 40};
    // For x from 10 to 30 the last column inside is 29, so 30 is already out.
    struct Case {
        int x, y, inside;
    } cases[] = {{10, 20, 1}, {29, 39, 1}, {30, 25, 0}, {15, 40, 0}, {9, 25, 0}, {15, 19, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, wsRect::Contains(c.x, c.y, &r)) << c.x << "," << c.y;
        // The packed form ignores the upper half of each word.
        EXPECT_EQ(c.inside, wsPtInRect(uint32_t(c.x) | 0x7FFF0000u, uint32_t(c.y) | 0x10000u, 10, 20, 30, 40));
    }
    // A null rectangle contains nothing.
    EXPECT_EQ(0, wsRect::Contains(10, 20, nullptr));
}

TEST(WindowObject, NamesKeep127CharactersAndCopyOutCut) {
    ProbeCtrl c;
    c.SetName(std::string(200, 'n').c_str());
    EXPECT_EQ(std::string(127, 'n'), c.Name());
    char buffer[10];
    // A cut copy returns the full buffer size, 10: nine characters and the terminator. A name that
    // fits returns its length without the terminator, as "ok" does with 2 below.
    EXPECT_EQ(10, c.GetName(buffer, sizeof buffer));
    EXPECT_STREQ("nnnnnnnnn", buffer);
    c.SetName("ok");
    char big[32];
    EXPECT_EQ(2, c.GetName(big, sizeof big));
    // With no buffer or no room, nothing is copied and the result is 0.
    EXPECT_EQ(0, c.GetName(nullptr, 5));
    EXPECT_EQ(0, c.GetName(big, 0));
    c.SetName(nullptr);
    EXPECT_STREQ("", c.Name());

    // Any non-zero argument is meant as on: 5 comes back as 1.
    EXPECT_EQ(1, c.Enable(5));
    EXPECT_EQ(0, c.Show(0));
    // The setter returns the value it replaces, so the first call gives the initial 0 and the next
    // gives 9.
    EXPECT_EQ(0u, c.SetUserData(9));
    EXPECT_EQ(9u, c.SetUserData(3));
    // Without an image source there are no frames.
    int x = 7, y = 7;
    // The offsets start at 7 to show that they are written as zero, not left untouched.
    c.GetImageOffset(1, &x, &y);
    EXPECT_EQ(nullptr, c.GetImageFrame(1));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    EXPECT_EQ(0x1234, c.SetTextColor(0x1234));
    EXPECT_EQ(0x1234u, c.m_dwTextColor);
}

TEST(WindowObject, NewObjectsTakeTheDefaultTextSettings) {
    wsSetDefaultFontSize(16);
    ProbeCtrl c;
    // The size is read when the object is constructed, so this later change does not reach c. It
    // also puts the shared default back for other tests.
    wsSetDefaultFontSize(12);
    EXPECT_EQ(16, c.m_nTextSize);
    EXPECT_EQ(1, c.m_nTextMode);
    EXPECT_EQ(0xFFFFu, c.m_dwTextColor);
    EXPECT_EQ(-1, c.m_nCtrlId);
    EXPECT_STREQ("", c.GetTipText());
}

TEST(WindowObject, TheDefaultFontSizeStaysUsable) {
    ektest::ReportCapture report;
    // Sizes are held to the range 6 to 72, both ends included.
    for (auto [asked, kept] : {std::pair{100000, 72}, {0, 6}, {-12, 6}, {72, 72}, {6, 6}, {20, 20}}) {
        wsSetDefaultFontSize(asked);
        EXPECT_EQ(kept, wsGetDefaultFontSize()) << asked;
    }
    wsSetDefaultFontSize(12);
    EXPECT_TRUE(report.has("wsSetDefaultFontSize(): a font size of 100000 cannot be used; 72 it is"));
    // One report for each of the three sizes that were changed: 100000, 0 and -12. Sizes kept as
    // asked, including the 12 set above, report nothing.
    EXPECT_EQ(3u, report.lines().size());
}

class ControlCreation : public uitest::UiFixture {};

TEST_F(ControlCreation, ControlsStandAtTheDialogOriginPlusTheirOffset) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 50, 300, 200);
    ProbeCtrl* c = dlg->TCreateControl<ProbeCtrl>(std::string(150, 'b').c_str(), 10, 20, 30, 40, 5);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(110, c->m_tWndRect.left);
    EXPECT_EQ(70, c->m_tWndRect.top);
    // The right edge is 100 + 10 + 30 and the bottom edge 50 + 20 + 40: the last two sizes are
    // width and height, not corners.
    EXPECT_EQ(140, c->m_tWndRect.right);
    EXPECT_EQ(110, c->m_tWndRect.bottom);
    EXPECT_EQ(127u, std::strlen(c->Name()));
    EXPECT_EQ(5, c->m_nCtrlId);
    EXPECT_EQ(dlg, c->m_pParent);
    EXPECT_EQ(&mgr(), c->m_pImageSource);
    EXPECT_EQ(c, dlg->GetControl(5));

    // Moving the dialog moves its controls.
    dlg->MoveBy(5, -5);
    EXPECT_EQ(115, c->m_tWndRect.left);
    EXPECT_EQ(65, c->m_tWndRect.top);
}

TEST_F(ControlCreation, IdsAreCheckedAndCountedProcessWide) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 100, 100);
    // Explicit ids run from 1 to 0x1000000 inclusive; the values just outside are refused without
    // creating a control.
    EXPECT_EQ(nullptr, dlg->TCreateControl<ProbeCtrl>("zero", 0, 0, 1, 1, 0));
    EXPECT_EQ(nullptr, dlg->TCreateControl<ProbeCtrl>("big", 0, 0, 1, 1, 0x1000001));
    EXPECT_NE(nullptr, dlg->TCreateControl<ProbeCtrl>("max", 0, 0, 1, 1, 0x1000000));
    // Without an id argument the control gets one from the running counter. The test compares
    // differences, because the starting value depends on what ran earlier in the process.
    const int first = dlg->TCreateControl<ProbeCtrl>("a", 0, 0, 1, 1)->m_nCtrlId;
    const int second = dlg->TCreateControl<ProbeCtrl>("b", 0, 0, 1, 1)->m_nCtrlId;
    EXPECT_EQ(first + 1, second);
    // Generated ids lie above the explicit range, so the two kinds cannot collide. The comparison
    // is unsigned, so an id with the top bit set still counts as large.
    EXPECT_GT(uint32_t(first), uint32_t(wsDialogBase::kMaxCtrlId));
    dlg->TCreateControl<ProbeCtrl>("explicit", 0, 0, 1, 1, 77);
    // The control with explicit id 77 advanced the counter too, hence a step of two.
    EXPECT_EQ(second + 2, dlg->TCreateControl<ProbeCtrl>("c", 0, 0, 1, 1)->m_nCtrlId);
    // These are "max", "a", "b", "explicit" and "c"; the two refused ids left nothing behind.
    EXPECT_EQ(5, dlg->GetControlCount());

    // A control whose OnCreate fails is not kept.
    struct Refusing : ProbeCtrl {
        // Set in the constructor so that it is in place before TCreateControl runs OnCreate.
        Refusing() { createResult = 0; }
    };
    EXPECT_EQ(nullptr, dlg->TCreateControl<Refusing>("no", 0, 0, 1, 1));
    EXPECT_EQ(5, dlg->GetControlCount());
}

TEST_F(ControlCreation, DestroyingAControlClearsEveryPointerToIt) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 200, 100);
    auto make = [&](int id) {
        ProbeCtrl* c = dlg->TCreateControl<ProbeCtrl>("c", 10 * id, 0, 10, 10, id);
        c->focusable = 1;
        c->SetTipText("tip");
        return c;
    };
    wsDialogBase* tip = mgr().TCreateWindow<wsDialogBase>("tip", kWndTip, 0, 0, 10, 10);
    ASSERT_EQ(1, mgr().SetTipWindow(tip, 100));
    // Each round sets all four pointers to a new control and then destroys it by a different
    // route. Id 1 can be used again because the previous control is gone.
    for (int round = 0; round < 4; ++round) {
        ProbeCtrl* c = make(1);
        dlg->SetFocusCtrl(c);
        // The control covers x from 10 to 20 and y from 0 to 10, so this point is inside it.
        Move(15, 5);  // hovered
        Render(150);  // and the tip's control
        ASSERT_EQ(c, g_pFocusCtrl);
        ASSERT_EQ(c, g_pMouseOverCtrl);
        ASSERT_EQ(c, mgr().GetTipControl());
        // Set directly, as no button press is simulated here.
        g_pPressedCtrl = c;
        // The count is static because the control can no longer be read after it is destroyed.
        ProbeCtrl::s_nLeaves = 0;
        switch (round) {
        case 0: dlg->DestroyCtrl(1); break;
        case 1: dlg->RemoveCtrl(c); break;
        case 2: dlg->DestroyAllCtrl(); break;
        // This ends the dialog itself, so it has to be the last round; dlg is given a new dialog
        // before it is used again.
        case 3: mgr().TDestroyWindow(dlg); break;
        }
        EXPECT_EQ(nullptr, g_pFocusCtrl) << round;
        EXPECT_EQ(nullptr, g_pMouseOverCtrl) << round;
        EXPECT_EQ(nullptr, g_pPressedCtrl) << round;
        EXPECT_EQ(nullptr, mgr().GetTipControl()) << round;
        // Told it was left, except while its dialog is going away.
        EXPECT_EQ(round < 3 ? 1 : 0, ProbeCtrl::s_nLeaves) << round;
    }
    // A control of another dialog is not removed.
    ProbeDialog* other = OpenDialog<ProbeDialog>(300, 0, 50, 50);
    ProbeCtrl* stranger = other->TCreateControl<ProbeCtrl>("s", 0, 0, 5, 5);
    dlg = OpenDialog<ProbeDialog>(0, 0, 200, 100);
    dlg->RemoveCtrl(stranger);
    // Looked up through its own dialog, which must still hold it after the other dialog was asked
    // to remove it.
    EXPECT_EQ(stranger, other->GetControl(stranger->m_nCtrlId));
}

}  // namespace
