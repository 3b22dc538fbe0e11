// The dialog base: focus and Tab cycling, hot keys, caption drags, modal
// child windows, disabled dialogs, control reports and raw messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window/WinMessage.h"
#include "tests/support/ui/UiFixture.h"
#include "tests/support/window/FakeInputMethod.h"
#include "tests/ui/core/CoreProbes.h"
#include "ui/core/wsImeContext.h"

namespace {

using uitest::ProbeCtrl;
using uitest::ProbeDialog;

class DialogTest : public uitest::UiFixture {
protected:
    ProbeCtrl* Add(ProbeDialog* dlg, int x, int focusable, int id = -1) {
        ProbeCtrl* c = dlg->TCreateControl<ProbeCtrl>("c", x, 10, 20, 20, id);
        c->focusable = focusable;
        return c;
    }
    const uint32_t kTab = wsKeyDown(kScanTab);
};

TEST_F(DialogTest, TabCyclesOverControlsThatCanFocus) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 300, 100);
    EXPECT_EQ(0, Key(kTab));  // no cycling until the dialog asks for it
    dlg->SetNoTabCycle(0);
    EXPECT_EQ(1, Key(kTab));  // nothing can focus: consumed, nothing moves
    EXPECT_EQ(nullptr, g_pFocusCtrl);

    ProbeCtrl* a = Add(dlg, 0, 1);
    Add(dlg, 30, 0);  // cannot focus
    ProbeCtrl* c = Add(dlg, 60, 1);
    ProbeCtrl* d = Add(dlg, 90, 1);
    d->Enable(0);
    ProbeCtrl* e = Add(dlg, 120, 1);
    e->Show(0);
    const struct {
        uint32_t modifiers;
        ProbeCtrl* focus;
    } steps[] = {{0, a}, {0, c}, {0, a}, {kModifierShift, c}, {kModifierShift, a}, {kModifierCtrl, a}};
    for (const auto& s : steps) {
        EXPECT_EQ(1, Key(kTab, s.modifiers));
        EXPECT_EQ(s.focus, g_pFocusCtrl);
        EXPECT_EQ(1, s.focus->m_bFocus);
    }
    EXPECT_EQ(0, c->m_bFocus);
}

TEST_F(DialogTest, HidingTakesTheFocusAndActivationGivesItBack) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 300, 100);
    ProbeCtrl* a = Add(dlg, 0, 1);
    dlg->SetFocusCtrl(a);
    ASSERT_EQ(a, g_pFocusCtrl);
    mgr().ShowWindow(dlg, 0);
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(0, a->m_bFocus);
    mgr().ShowWindow(dlg, 1);
    EXPECT_EQ(a, g_pFocusCtrl);
    EXPECT_EQ(1, a->m_bFocus);

    // Without auto-focus the control keeps its flag until it is shown again.
    mgr().SetAutoFocus(0);
    mgr().ShowWindow(dlg, 0);
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(dlg->m_pLastFocus, a);
    // A hidden dialog only remembers the control.
    ProbeCtrl* b = Add(dlg, 30, 1);
    dlg->SetFocusCtrl(b);
    EXPECT_EQ(b, dlg->m_pLastFocus);
    EXPECT_EQ(nullptr, g_pFocusCtrl);

    mgr().SetAutoFocus(1);
    dlg->m_pLastFocus = nullptr;
    mgr().ShowWindow(dlg, 1);
    dlg->SetFocusCtrl(b);
    dlg->SetFocusCtrl(nullptr);
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(0, b->m_bFocus);
}

TEST_F(DialogTest, HotKeysGoToTheFirstLiveControlWithThatKey) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 300, 100);
    ProbeCtrl* hidden = Add(dlg, 0, 0);
    hidden->m_byHotKey = 0x1E;
    hidden->Show(0);
    ProbeCtrl* a = Add(dlg, 30, 0);
    a->m_byHotKey = 0x1E;
    ProbeCtrl* b = Add(dlg, 60, 0);
    b->m_byHotKey = 0x1E;
    EXPECT_EQ(1, Key(wsKeyDown(0x1E)));
    EXPECT_EQ(1, Key(wsKeyPress(0x1E)));
    EXPECT_EQ(0, Key(wsKeyUp(0x1E)));
    EXPECT_EQ(0, Key(wsKeyDown(0x1E), kModifierCtrl));
    EXPECT_EQ(0, Key(wsKeyDown(0x1F)));
    EXPECT_EQ(2, a->hotKeys);
    EXPECT_EQ(0, b->hotKeys);
    EXPECT_EQ(0, hidden->hotKeys);
}

TEST_F(DialogTest, KeysGoToTheFocusedControlFirst) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 300, 100);
    ProbeCtrl* a = Add(dlg, 0, 1);
    a->m_byHotKey = 0x1E;
    dlg->SetFocusCtrl(a);
    a->consume = 1;
    EXPECT_EQ(1, Key(wsKeyDown(0x1E)));
    EXPECT_EQ(0, a->hotKeys);
    EXPECT_EQ(std::vector<uint32_t>{wsKeyDown(0x1E)}, a->events);
}

TEST_F(DialogTest, CaptionDragMovesTheDialogAndItsControls) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 200, 100);
    ProbeCtrl* c = Add(dlg, 50, 0);
    dlg->SetCaption(0, 0, 200, 20, 0);
    EXPECT_EQ(1, Mouse(kLButtonDown, 110, 105));
    EXPECT_EQ(1, dlg->m_bDragging);
    EXPECT_EQ(1, Mouse(kLButtonDrag, 130, 115));
    EXPECT_EQ(120, dlg->m_tWndRect.left);
    EXPECT_EQ(110, dlg->m_tWndRect.top);
    EXPECT_EQ(170, c->m_tWndRect.left);
    EXPECT_EQ(120, dlg->m_tCaption.left);
    EXPECT_EQ(1, Mouse(kLButtonUp, 130, 115));
    EXPECT_EQ(1, Mouse(kLButtonDrag, 200, 200));  // a drag without a caption press moves nothing
    EXPECT_EQ(120, dlg->m_tWndRect.left);

    // Far past the right and bottom edges: one caption pixel stays inside
    // the clip rectangle {0, 0, 800, 568}.
    Mouse(kLButtonDown, 125, 112);
    Mouse(kLButtonDrag, 2000, 2000);
    EXPECT_EQ(799, dlg->m_tCaption.left);
    EXPECT_EQ(567, dlg->m_tCaption.top);
    Mouse(kLButtonDrag, 0, 0);
    EXPECT_EQ(1, dlg->m_tCaption.right);
    EXPECT_EQ(1, dlg->m_tCaption.bottom);
    Mouse(kLButtonUp, 0, 0);

    // Below the caption a press on the dialog is only consumed.
    mgr().MoveWindow(dlg, 100, 100, 200, 100, 0);
    EXPECT_EQ(1, Mouse(kLButtonDown, 110, 150));
    EXPECT_EQ(0, dlg->m_bDragging);
}

TEST_F(DialogTest, AVisibleChildTakesEveryEventOfItsParent) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 300, 200);
    ProbeCtrl* own = Add(dlg, 0, 1);
    ProbeDialog* child = OpenDialog<ProbeDialog>(150, 150, 50, 50, "child", 0, dlg);
    ASSERT_EQ(dlg, child->m_pParent);
    ASSERT_EQ(child, dlg->GetChildWindow(-1));
    EXPECT_EQ(dlg, mgr().GetActiveWindow());

    child->events.clear();
    EXPECT_EQ(1, Mouse(kLButtonDown, 105, 115));  // on the parent, on its control
    EXPECT_EQ(std::vector<int>{0}, beeps());
    EXPECT_TRUE(own->events.empty());
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(1, Key(wsKeyDown(0x1E)));
    EXPECT_EQ(1, Mouse(kLButtonDown, 160, 160));  // on the child
    EXPECT_EQ((std::vector<uint32_t>{wsKeyDown(0x1E), kLButtonDown}), child->events);
    EXPECT_EQ(1u, beeps().size());

    // Raw messages go to the child's side too.
    ProbeCtrl* edit = Add(child, 0, 1);
    edit->consume = 1;
    child->SetFocusCtrl(edit);
    EXPECT_EQ(1, Message(platform::kWmChar, 'a', 1));
    EXPECT_EQ(std::vector<uint32_t>{platform::kWmChar}, edit->messages);
    child->Enable(0);  // the child is passed over, the focused control is not
    EXPECT_EQ(1, Message(platform::kWmChar, 'b', 1));
    EXPECT_EQ(2u, edit->messages.size());
    child->Enable(1);

    // A hidden child gives the parent its events back.
    mgr().ShowWindow(child, 0);
    EXPECT_EQ(nullptr, dlg->GetChildWindow(-1));
    Mouse(kLButtonDown, 105, 115);
    EXPECT_EQ(std::vector<uint32_t>{kLButtonDown}, own->events);
}

TEST_F(DialogTest, ADisabledDialogSwallowsKeysAndBeepsAtClicks) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 100, 100);
    ProbeCtrl* c = Add(dlg, 0, 1);
    dlg->Enable(0);
    EXPECT_EQ(1, dlg->OnEvent(wsKeyDown(0x1E), 0, 0));
    EXPECT_EQ(1, dlg->OnEvent(kLButtonDown, wsPackPoint(150, 150), 0));
    EXPECT_EQ(1, dlg->OnEvent(kRButtonUp, wsPackPoint(105, 110), 0));
    EXPECT_EQ(0, dlg->OnEvent(kLButtonDown, wsPackPoint(50, 50), 0));
    EXPECT_EQ((std::vector<int>{-1, -1}), beeps());
    EXPECT_TRUE(c->events.empty());
}

TEST_F(DialogTest, ClicksOnTheDialogNeverReachTheSceneBehind) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 100, 100);
    EXPECT_EQ(1, dlg->OnEvent(kRButtonDown, wsPackPoint(150, 150), 0));
    EXPECT_EQ(1, dlg->OnEvent(kMButtonDblClk, wsPackPoint(150, 150), 0));
    EXPECT_EQ(0, dlg->OnEvent(kRButtonDown, wsPackPoint(250, 150), 0));

    // With a background image its pixels decide: a frame with a hole.
    ekSpriteBuilder b(100, 100);
    const std::vector<uint16_t> row(100, uitest::kRed);
    for (int y = 0; y < 100; ++y) {
        if (y >= 40 && y < 60) {
            b.Pixels(row.data(), 40);
            b.Skip(20);
            b.Pixels(row.data(), 40);
        } else {
            b.Pixels(row.data(), 100);
        }
        b.EndRow();
    }
    ekSpritePtr ring = b.Finish();
    ASSERT_EQ(1, dlg->SetBackImage(Image("ring", {ring.get()}).c_str()));
    EXPECT_EQ(1, dlg->OnEvent(kRButtonDown, wsPackPoint(110, 110), 0));
    EXPECT_EQ(0, dlg->OnEvent(kRButtonDown, wsPackPoint(150, 150), 0));
    EXPECT_EQ(0, dlg->HitTest(150, 150));
    EXPECT_EQ(1, dlg->HitTest(110, 150));
    EXPECT_EQ(0, dlg->SetBackImage("UIGame\\test\\missing.mgff"));
    EXPECT_EQ(-1, dlg->m_nBackImage);
}

TEST_F(DialogTest, TitleBackgroundAndControlsAreDrawnInOrder) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 200, 100, "WWWW");
    dlg->SetBackImage(Image("back", 200, 100, {uitest::kBlue, uitest::kRed}).c_str());
    ProbeCtrl* c = Add(dlg, 150, 0);
    dlg->SetCaption(10, 0, 100, 30, 1);
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_EQ(uitest::kGreen, Pixel(255, 115));  // the control over the background
    // The title: white glyphs from x = caption left + 5, centred in the
    // caption's height ((30 - 12) / 2 + 1 = 10 below its top).
    int left = 800, top = 600, bottom = 0;
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 210; ++x)
            if (Pixel(x, y) == uitest::kWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 115);
    EXPECT_LT(left, 125);
    EXPECT_GE(top, 110);
    EXPECT_LE(bottom, 122);
    EXPECT_EQ(uitest::kBlue, Pixel(112, 105));

    // Every 100 ms the background steps one frame and the visible controls
    // get 100 ms.
    c->updated = 0;
    dlg->m_dwAnimTimer = 0;
    dlg->Update(150);
    EXPECT_EQ(100u, c->updated);
    Render(60);
    EXPECT_EQ(uitest::kBlue, Pixel(112, 105));  // two steps: back to the first frame
    EXPECT_EQ(200u, c->updated);
    c->Show(0);
    Render(100);
    EXPECT_EQ(200u, c->updated);
    EXPECT_EQ(uitest::kRed, Pixel(255, 115));  // a hidden control is not drawn
}

TEST_F(DialogTest, ControlReportsGoToTheListenerOrToTheDialog) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 100, 100);
    ProbeCtrl* c = Add(dlg, 0, 0, 42);
    EXPECT_EQ(0, dlg->Notify(1, 42, c));
    EXPECT_EQ((std::vector<ProbeDialog::Note>{{1, 42}}), dlg->notes);
    uitest::NotifyLog listener;
    listener.answer = 7;
    dlg->m_pListener = &listener;
    EXPECT_EQ(7, dlg->Notify(2, 42, c));
    ASSERT_EQ(1u, listener.notes.size());
    EXPECT_EQ(dlg, listener.notes[0].dialog);
    EXPECT_EQ(2, listener.notes[0].code);
    EXPECT_EQ(c, listener.notes[0].ctrl);
    EXPECT_EQ(1u, dlg->notes.size());
}

TEST_F(DialogTest, RawMessagesGoToTheFocusedControlUnlessComposing) {
    using namespace platform;
    FakeInputMethod ime;
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 100, 100);
    ProbeCtrl* c = Add(dlg, 0, 1);
    c->consume = 1;
    EXPECT_EQ(0, Message(kWmChar, 'a', 1));  // nobody focused
    dlg->SetFocusCtrl(c);
    EXPECT_EQ(1, Message(kWmChar, 'a', 1));
    EXPECT_EQ(0, Message(kWmKeyDown, 0x1E, 0));  // keys are not for controls
    ime.SetComposition("zhong", 5);
    wsImeContext::HandleMessage(nullptr, kWmImeComposition, 0, kGcsCompStr);
    EXPECT_EQ(1, Message(kWmKeyDown, 0x1E, 0));
    EXPECT_EQ(1, Message(kWmLButtonDown, 0, 0));
    EXPECT_EQ(std::vector<uint32_t>{kWmChar}, c->messages);

    // Edit controls switch the main window's text entry with the focus.
    mgr().EnableIme(1);
    EXPECT_NE(nullptr, ime.GetAssociated());
    mgr().EnableIme(0);
    EXPECT_EQ(nullptr, ime.GetAssociated());

    // A dialog made outside the manager beeps at raw messages.
    ProbeDialog loose;
    EXPECT_EQ(0, loose.OnWinMessage(nullptr, kWmChar, 'a', 1));
    EXPECT_EQ(std::vector<int>{0}, beeps());
}

}  // namespace
