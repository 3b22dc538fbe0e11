// The window manager: window sets and z-order, activation and the routing
// of events and raw messages, fades, tips, caption limits, anchors, and
// the failures it catches.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/WinMessage.h"
#include "tests/support/ui/UiFixture.h"
#include "tests/ui/core/CoreProbes.h"

namespace {

using uitest::ProbeCtrl;
using uitest::ProbeDialog;

// Drives a window manager through the fixture's helpers: windows are opened, mouse, key and raw
// messages are sent in, and frames are rendered with a given number of milliseconds. Results are
// read back from the manager's lists, from what the probe windows and controls recorded, and from
// single pixels. The probes keep adding to their records, so a test clears them just before the
// step it measures. Time is passed in through Render, which lets fades and the tip delay be
// checked to the millisecond.
class WndMgrTest : public uitest::UiFixture {
protected:
    // The image name carries colour and size, so windows that differ in either get images of their
    // own: colour 31 at 10 by 10 gives "solid31_10x10". Flags come before the name here, the
    // reverse of OpenDialog.
    ProbeDialog* Solid(int x, int y, int w, int h, uint16_t colour, int flags = 0, const char* name = "dlg") {
        ProbeDialog* d = OpenDialog<ProbeDialog>(x, y, w, h, name, flags);
        d->SetBackImage(Image("solid" + std::to_string(colour) + "_" + std::to_string(w) + "x" + std::to_string(h),
                              w, h, colour)
                            .c_str());
        return d;
    }
    // Renders once more after the fade so that every window is opaque.
    void Settle() { Render(wsDialogBase::kFadeMs + 1); }
};

// A window's set and its place in a list are separate things. The child counts as topmost through
// its flag, yet it hangs in its parent's child list and is missing from the topmost list.
TEST_F(WndMgrTest, EveryWindowIsInOneSetAndTopLevelOnesInOneList) {
    ProbeDialog* normal = OpenDialog<ProbeDialog>(0, 0, 10, 10, "normal");
    ProbeDialog* top = OpenDialog<ProbeDialog>(0, 0, 10, 10, "top", kWndTopMost);
    // A parent is passed on purpose: the tip must still come out with no parent.
    wsDialogBase* tip = mgr().TCreateWindow<wsDialogBase>("tip", kWndTip, 0, 0, 10, 10, normal);
    ProbeDialog* child = OpenDialog<ProbeDialog>(0, 0, 10, 10, "child", kWndTopMost, normal);
    ProbeDialog outside;  // not a window of the manager
    ProbeDialog* orphan = mgr().TCreateWindow<ProbeDialog>("orphan", 0, 0, 0, 50, 50, &outside);
    // Shown, so that being hidden cannot be the reason why the hit test misses it. It covers 0 to
    // 50 while the other windows end at 10, so (40, 40) lies in the orphan alone.
    mgr().ShowWindow(orphan, 1);

    EXPECT_EQ(1, mgr().IsNormalWindow(normal));
    EXPECT_EQ(1, mgr().IsTopMost(top));
    EXPECT_EQ(1, mgr().IsTipWindow(tip));
    EXPECT_EQ(nullptr, tip->m_pParent);
    EXPECT_EQ(1, mgr().IsTopMost(child));
    EXPECT_EQ(1, mgr().IsWindow(orphan));
    EXPECT_EQ(0, mgr().IsWindow(&outside));
    EXPECT_EQ(0, mgr().IsWindow(nullptr));
    EXPECT_EQ((std::vector<wsDialogBase*>{normal}), mgr().GetNormalList());
    EXPECT_EQ((std::vector<wsDialogBase*>{top}), mgr().GetTopMostList());
    EXPECT_EQ(std::vector<wsDialogBase*>{child}, normal->m_vecChildWnds);
    EXPECT_EQ(normal, mgr().GetTopLevelWindow(child));
    // The orphan is in no list: never found under the mouse.
    EXPECT_EQ(nullptr, mgr().TWindowFromPoint(40, 40));
    EXPECT_EQ(orphan, mgr().GetTopLevelWindow(orphan));

    EXPECT_EQ(normal, mgr().FindWindow("normal"));
    EXPECT_EQ(tip, mgr().FindWindow("tip"));
    EXPECT_EQ(nullptr, mgr().FindWindow("none"));
    // A stored name is cut to 127 characters but the name searched for is not: all 200 characters
    // find nothing, the first 127 find the window.
    const std::string longName(200, 'w');
    wsDialogBase* named = mgr().TCreateWindow<wsDialogBase>(longName.c_str(), 0, 0, 0, 1, 1);
    EXPECT_EQ(nullptr, mgr().FindWindow(longName.c_str()));
    EXPECT_EQ(named, mgr().FindWindow(longName.substr(0, 127).c_str()));

    struct Refusing : ProbeDialog {
        // TCreateWindow makes the object itself, so the refusal has to be set in the constructor;
        // the test gets no pointer before creation has failed.
        Refusing() { createResult = 0; }
    };
    // The parent is given so that a failed creation can be seen to leave nothing behind: its child
    // list must still hold the one earlier child.
    EXPECT_EQ(nullptr, mgr().TCreateWindow<Refusing>("no", 0, 0, 0, 1, 1, normal));
    EXPECT_EQ(1u, normal->m_vecChildWnds.size());
    EXPECT_EQ(nullptr, mgr().FindWindow("no"));

    EXPECT_EQ(0, mgr().TDestroyWindow(&outside));
    EXPECT_EQ(0, mgr().ShowWindow(&outside, 1));
    // This call gives no result to check. The list compared at the end of the test would show the
    // foreign window if it had been taken in.
    mgr().TBringWindowToTop(&outside);
    EXPECT_EQ(1, mgr().TDestroyWindow(normal));  // takes its child along
    EXPECT_EQ(0, mgr().IsWindow(child));
    EXPECT_EQ((std::vector<wsDialogBase*>{named}), mgr().GetNormalList());
}

// The back of the normal list is the front of the screen. The press at (20, 20) hits rear alone,
// since front covers 50 to 150, and it turns the list from rear, front into front, rear.
TEST_F(WndMgrTest, APressBringsTheWindowUnderTheMouseToTheTopAndActivatesIt) {
    ProbeDialog* rear = OpenDialog<ProbeDialog>(0, 0, 100, 100, "rear");
    ProbeDialog* front = OpenDialog<ProbeDialog>(50, 50, 100, 100, "front");
    ProbeCtrl* key = rear->TCreateControl<ProbeCtrl>("k", 0, 0, 10, 10);
    key->m_byHotKey = 0x1E;
    EXPECT_EQ(front, mgr().GetActiveWindow());
    EXPECT_EQ(front, mgr().TWindowFromPoint(60, 60));  // the overlap belongs to the front

    // Opening the windows has already recorded activations. After clearing, one entry in each list
    // proves a single activation and a single deactivation.
    rear->activations.clear();
    front->activations.clear();
    EXPECT_EQ(1, Mouse(kLButtonDown, 20, 20));
    EXPECT_EQ((std::vector<wsDialogBase*>{front, rear}), mgr().GetNormalList());
    EXPECT_EQ(rear, mgr().GetActiveWindow());
    EXPECT_EQ(front, mgr().GetPrevActiveWindow());
    EXPECT_EQ(std::vector<int>{1}, rear->activations);
    EXPECT_EQ(std::vector<int>{0}, front->activations);
    EXPECT_EQ(rear, mgr().TWindowFromPoint(60, 60));
    EXPECT_EQ(1, Key(wsKeyDown(0x1E)));
    EXPECT_EQ(1, key->hotKeys);

    // Moves go to the window under the mouse, whichever is active.
    front->events.clear();
    // Outside rear, which ends at 100, and inside front, which ends at 150. The inactive window
    // gets the move and the active one stays active.
    Move(140, 140);
    EXPECT_EQ(std::vector<uint32_t>{kMouseMoved}, front->events);
    int x = 0, y = 0;
    mgr().GetCursorPos(&x, &y);
    EXPECT_EQ(140, x);
    EXPECT_EQ(140, y);
    EXPECT_EQ(rear, mgr().GetActiveWindow());
}

// The desktop as parent is what makes the window modal. The first click lies inside the other
// window and the second in no window at all; both are reported as handled and both reach the modal
// one.
TEST_F(WndMgrTest, AnActiveWindowOnTheDesktopIsModal) {
    ProbeDialog* other = OpenDialog<ProbeDialog>(300, 300, 100, 100, "other");
    ProbeDialog* modal = OpenDialog<ProbeDialog>(0, 0, 100, 100, "modal", 0, mgr().GetDesktop());
    EXPECT_EQ(modal, mgr().GetActiveWindow());
    EXPECT_EQ(1, Mouse(kLButtonDown, 350, 350));
    EXPECT_EQ(1, Mouse(kRButtonUp, 700, 500));
    EXPECT_EQ(modal, mgr().GetActiveWindow());
    EXPECT_EQ((std::vector<uint32_t>{kLButtonDown, kRButtonUp}), modal->events);
    EXPECT_TRUE(other->events.empty());
}

TEST_F(WndMgrTest, APressOutsideEveryWindowDeactivatesAndClearsFocusAndHover) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 100, 100);
    ProbeCtrl* c = dlg->TCreateControl<ProbeCtrl>("c", 0, 0, 50, 50);
    c->focusable = 1;
    dlg->SetFocusCtrl(c);
    Move(10, 10);
    ASSERT_EQ(c, g_pMouseOverCtrl);
    // The counter is static and so shared by all probe controls and tests; it is reset after the
    // hover is set up, so that the press alone accounts for the one leave.
    ProbeCtrl::s_nLeaves = 0;
    mgr().SetAutoFocus(0);  // so that the press itself must clear the focus
    EXPECT_EQ(0, Mouse(kLButtonDown, 500, 500));
    EXPECT_EQ(nullptr, mgr().GetActiveWindow());
    EXPECT_EQ(dlg, mgr().GetPrevActiveWindow());
    EXPECT_EQ(0, dlg->m_bActive);
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(0, c->m_bFocus);
    EXPECT_EQ(nullptr, g_pMouseOverCtrl);
    EXPECT_EQ(1, ProbeCtrl::s_nLeaves);
    EXPECT_EQ(0, Key(wsKeyDown(0x1E)));  // no window takes keys now
    // Moving off every window leaves the hovered control too.
    Move(10, 10);
    ASSERT_EQ(c, g_pMouseOverCtrl);
    EXPECT_EQ(0, Move(500, 500));
    EXPECT_EQ(nullptr, g_pMouseOverCtrl);
}

// The alpha is complete after 100 ms in both directions, but the fade state lasts 200 ms: a shown
// window turns to alpha -1, and a hidden one stops being drawn, on the first frame past that.
TEST_F(WndMgrTest, WindowsFadeInOverOneHundredMillisecondsAndOutOverTwoHundred) {
    ProbeDialog* dlg = Solid(0, 0, 10, 10, uitest::kWhite);
    // OpenDialog has already shown the window, so it is hidden and its fade run out first;
    // otherwise the fade in would not start from nothing.
    mgr().ShowWindow(dlg, 0);
    Settle();
    dlg->alphas.clear();
    dlg->blends.clear();
    // The expected 5-6-5 pixel of white over black. The alpha is cut to a weight of 0 to 31 and
    // each channel is scaled by weight / 32. For 127 the weight is 15, giving 14, 29 and 14, or
    // 0x73AE; for 128 it is 16, giving 15, 31 and 15, or 0x7BEF.
    auto blend = [](int a) {
        const int w = a >> 3;
        return uint16_t((31 * w >> 5) << 11 | (63 * w >> 5) << 5 | (31 * w >> 5));
    };
    mgr().ShowWindow(dlg, 1);
    const struct {
        unsigned delta;
        int alpha;
        uint16_t pixel;
        int blend;
    } fadeIn[] = {{0, 0, uitest::kBlack, 1},   {50, 127, blend(127), 1},       {50, 255, uitest::kWhite, 1},
                  {100, 255, uitest::kWhite, 1}, {1, -1, uitest::kWhite, 1}, {1, -1, uitest::kWhite, 0}};
    // The deltas add up: 0, 50, 100, 200, 201 and 202 ms. Half way the alpha is 255 * 50 / 100,
    // cut to 127. Blending is still on in the first frame with alpha -1 and off in the next.
    for (const auto& f : fadeIn) {
        Render(f.delta);
        EXPECT_EQ(f.alpha, dlg->alphas.back()) << f.delta;
        EXPECT_EQ(f.blend, dlg->blends.back()) << f.delta;
        EXPECT_EQ(f.pixel, Pixel(5, 5)) << f.delta;
    }
    EXPECT_EQ(-1, mgr().GetAlpha());  // restored after every fade frame

    mgr().ShowWindow(dlg, 0);
    const struct {
        unsigned delta;
        int alpha;
        uint16_t pixel;
    } fadeOut[] = {{0, 255, uitest::kWhite}, {50, 128, blend(128)}, {50, 0, uitest::kBlack}, {100, 0, uitest::kBlack}};
    // Here the sums are 0, 50, 100 and 200 ms, and the alpha counts down from 255: 255 - 127 = 128
    // at 50 ms. At 200 ms the window is still drawn, though with alpha 0.
    for (const auto& f : fadeOut) {
        Render(f.delta);
        EXPECT_EQ(f.alpha, dlg->alphas.back()) << f.delta;
        EXPECT_EQ(f.pixel, Pixel(5, 5)) << f.delta;
    }
    const int updates = dlg->updates;
    const size_t draws = dlg->alphas.size();
    // One millisecond past 200: neither the update count nor the draw count may grow, so a hidden
    // window costs no work.
    Render(1);
    EXPECT_EQ(updates, dlg->updates);
    EXPECT_EQ(draws, dlg->alphas.size());

    // A window that was never shown is never drawn.
    ProbeDialog* fresh = mgr().TCreateWindow<ProbeDialog>("fresh", 0, 0, 0, 10, 10);
    Render(0);
    EXPECT_TRUE(fresh->alphas.empty());
}

// The topmost window is opened before the normal one, so opening order alone would put it behind.
// (12, 12) lies in both, (25, 12) in the normal one alone, and (17, 17) in all three.
TEST_F(WndMgrTest, TopMostWindowsStandInFrontAndTipWindowsAboveAll) {
    ProbeDialog* top = Solid(0, 0, 20, 20, uitest::kRed, kWndTopMost, "top");
    Solid(10, 10, 20, 20, uitest::kBlue, 0, "normal");
    wsDialogBase* tip = mgr().TCreateWindow<wsDialogBase>("tip", kWndTip, 15, 15, 10, 10);
    tip->SetBackImage(Image("tipback", 10, 10, uitest::kGreen).c_str());
    tip->Show(1);
    Settle();
    EXPECT_EQ(uitest::kRed, Pixel(12, 12));
    EXPECT_EQ(uitest::kBlue, Pixel(25, 12));
    EXPECT_EQ(uitest::kGreen, Pixel(17, 17));
    EXPECT_EQ(top, mgr().TWindowFromPoint(17, 17));  // tips are never hit
    EXPECT_EQ(nullptr, mgr().TWindowFromPoint(100, 100));

    // Moving a window between the lists.
    mgr().MoveWindow(top, 0, 0, 20, 20, 0);
    EXPECT_EQ(1, mgr().IsNormalWindow(top));
    EXPECT_EQ(top, mgr().GetNormalList().back());
    Settle();
    EXPECT_EQ(uitest::kRed, Pixel(12, 12));  // now the last normal window
    mgr().MoveWindow(top, 40, 0, 30, 20, kWndTopMost);
    EXPECT_EQ(1, mgr().IsTopMost(top));
    EXPECT_EQ(40, top->m_tWndRect.left);
    EXPECT_EQ(70, top->m_tWndRect.right);
}

TEST_F(WndMgrTest, TheTipShowsOnTheFirstFramePastTheDelayAtTheMouse) {
    wsDialogBase* notTip = OpenDialog<wsDialogBase>(0, 0, 10, 10, "plain");
    EXPECT_EQ(0, mgr().SetTipWindow(notTip, 100));
    wsDialogBase* tip = mgr().TCreateWindow<wsDialogBase>("tip", kWndTip, 0, 0, 40, 16);
    ASSERT_EQ(1, mgr().SetTipWindow(tip, 100));

    ProbeDialog* dlg = OpenDialog<ProbeDialog>(100, 100, 300, 100);
    dlg->TCreateControl<ProbeCtrl>("one", 0, 0, 50, 50)->SetTipText("first");
    dlg->TCreateControl<ProbeCtrl>("two", 100, 0, 50, 50)->SetTipText("second");
    dlg->TCreateControl<ProbeCtrl>("none", 200, 0, 50, 50);

    Move(110, 110);
    // 60 + 40 reaches the delay of 100 exactly, which is not enough; the next millisecond shows
    // the tip.
    Render(60);
    Render(40);
    EXPECT_EQ(0, tip->IsVisible());  // 100 ms are not past the delay
    Render(1);
    EXPECT_EQ(1, tip->IsVisible());
    EXPECT_STREQ("first", tip->Name());
    // The tip stands 16 pixels right of and below the cursor: 110 + 16 = 126, and with its width
    // of 40 it ends at 166.
    EXPECT_EQ(126, tip->m_tWndRect.left);
    EXPECT_EQ(126, tip->m_tWndRect.top);
    EXPECT_EQ(166, tip->m_tWndRect.right);

    Move(120, 130);  // the same control: the tip follows
    EXPECT_EQ(1, tip->IsVisible());
    EXPECT_EQ(136, tip->m_tWndRect.left);
    EXPECT_EQ(146, tip->m_tWndRect.top);

    Move(210, 110);  // another control: hidden, and the delay starts again
    EXPECT_EQ(0, tip->IsVisible());
    Render(100);
    EXPECT_EQ(0, tip->IsVisible());
    Render(1);
    EXPECT_STREQ("second", tip->Name());
    EXPECT_EQ(1, tip->IsVisible());

    Move(310, 110);  // no tip text: stays hidden
    Render(200);
    EXPECT_EQ(0, tip->IsVisible());
}

TEST_F(WndMgrTest, HidingTheActiveWindowActivatesTheOneBehind) {
    ProbeDialog* a = OpenDialog<ProbeDialog>(0, 0, 10, 10, "a");
    ProbeDialog* b = OpenDialog<ProbeDialog>(20, 0, 10, 10, "b");
    ASSERT_EQ(b, mgr().GetActiveWindow());
    // Hiding passes activation to a visible window, whereas destroying the active window, further
    // down, leaves none active even though b is still there.
    mgr().ShowWindow(b, 0);
    EXPECT_EQ(a, mgr().GetActiveWindow());
    EXPECT_EQ(1, a->m_bActive);
    EXPECT_EQ(0, b->m_bActive);
    EXPECT_EQ(nullptr, mgr().GetNextWindow(b, 1));  // hidden

    // With no window to fall back on the active one stays while hidden.
    mgr().ShowWindow(a, 0);
    EXPECT_EQ(a, mgr().GetActiveWindow());
    mgr().ShowWindow(b, 1);
    EXPECT_EQ(b, mgr().GetActiveWindow());
    EXPECT_EQ(nullptr, mgr().GetNextWindow(b, 1));
    mgr().ShowWindow(a, 1);
    EXPECT_EQ(a, mgr().GetNextWindow(b, 0));
    EXPECT_EQ(b, mgr().GetNextWindow(a, 1));

    // Destroying a window forgets it as the active or previous one.
    ASSERT_EQ(a, mgr().GetActiveWindow());
    ASSERT_EQ(b, mgr().GetPrevActiveWindow());
    mgr().TDestroyWindow(a);
    EXPECT_EQ(nullptr, mgr().GetActiveWindow());
    EXPECT_EQ(b, mgr().GetPrevActiveWindow());
    mgr().TDestroyWindow(b);
    EXPECT_EQ(nullptr, mgr().GetPrevActiveWindow());
}

// The desktop grows by 200 and 100. By the table, bit 4 moves a window the full width change and
// bit 8 the full height change. Bits 2 and 1 hold it in place, and together with their opposite
// they halve the shift: 6 gives 100, 9 gives 50.
TEST_F(WndMgrTest, AnchorsReplaceWindowsAndControlsOnADesktopResize) {
    const struct {
        int anchor, dx, dy;
    } cases[] = {{0, 0, 0},    {4, 200, 0},   {6, 100, 0},   {2, 0, 0},    {8, 0, 100},
                 {9, 0, 50},   {1, 0, 0},     {12, 200, 100}, {15, 100, 50}};
    std::vector<ProbeDialog*> dialogs;
    for (const auto& c : cases) {
        ProbeDialog* d = OpenDialog<ProbeDialog>(10, 20, 30, 30);
        d->m_nAnchor = c.anchor;
        dialogs.push_back(d);
    }
    ProbeDialog* holder = OpenDialog<ProbeDialog>(0, 0, 100, 100, "holder", kWndTopMost);
    ProbeCtrl* ctrl = holder->TCreateControl<ProbeCtrl>("c", 10, 10, 5, 5);
    ctrl->m_nAnchor = kAnchorRight;
    ProbeDialog* child = OpenDialog<ProbeDialog>(0, 0, 10, 10, "child", 0, holder);
    child->m_nAnchor = kAnchorBottom;

    mgr().SetDesktopSize(800, 600);  // unchanged: nothing moves
    EXPECT_EQ(10, dialogs[1]->m_tWndRect.left);
    mgr().SetDesktopSize(1000, 700);
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(10 + cases[i].dx, dialogs[i]->m_tWndRect.left) << cases[i].anchor;
        EXPECT_EQ(20 + cases[i].dy, dialogs[i]->m_tWndRect.top) << cases[i].anchor;
    }
    EXPECT_EQ(0, holder->m_tWndRect.left);
    // 10 + 200: the control moves by the desktop's change although its holder, which has no anchor
    // set, stays where it was.
    EXPECT_EQ(210, ctrl->m_tWndRect.left);
    EXPECT_EQ(100, child->m_tWndRect.top);
    EXPECT_EQ(1000, mgr().GetDesktopRect().right);
    EXPECT_EQ(700, mgr().GetDesktopRect().bottom);
}

// Notes its name and gives a fixed answer; a non-zero answer ends the round of hooks. The order
// list is borrowed and must outlive the hook.
struct Hook : wsMessageHook {
    Hook(int answer, std::vector<int>* order, int name) : answer(answer), order(order), name(name) {}
    int OnMessage(wsHwnd, uint32_t, uintptr_t, intptr_t) override {
        order->push_back(name);
        return answer;
    }
    int answer;
    std::vector<int>* order;
    int name;
};

TEST_F(WndMgrTest, RawMessagesGoToTheActiveWindowThenToTheHooksLastAddedFirst) {
    std::vector<int> order;
    Hook first(1, &order, 1), second(0, &order, 2);
    mgr().AddMessageHook(&first);
    mgr().AddMessageHook(&second);
    mgr().AddMessageHook(nullptr);
    // No window is open, so the message goes straight to the hooks. The second answers 0 and lets
    // the first run, whose 1 becomes the result. The null hook leaves no trace.
    EXPECT_EQ(1, Message(platform::kWmChar, 'a', 1));
    EXPECT_EQ((std::vector<int>{2, 1}), order);

    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 10, 10);
    ProbeCtrl* c = dlg->TCreateControl<ProbeCtrl>("c", 0, 0, 5, 5);
    c->focusable = 1;
    c->consume = 1;
    dlg->SetFocusCtrl(c);
    order.clear();
    EXPECT_EQ(1, Message(platform::kWmChar, 'a', 1));
    EXPECT_TRUE(order.empty());

    dlg->Enable(0);  // a disabled active window is passed over
    EXPECT_EQ(1, mgr().RemoveMessageHook(&first));
    EXPECT_EQ(0, mgr().RemoveMessageHook(&first));
    EXPECT_EQ(0, Message(platform::kWmChar, 'a', 1));
    EXPECT_EQ(std::vector<int>{2}, order);
    // The manager holds plain pointers to hooks that are locals of this test, so both must be gone
    // from it before the test returns.
    mgr().RemoveMessageHook(&second);
}

TEST_F(WndMgrTest, FailuresInGuardedOperationsAreLoggedAndContained) {
    ProbeDialog* dlg = OpenDialog<ProbeDialog>(0, 0, 50, 50);
    dlg->throwOnHitTest = true;
    EXPECT_EQ(nullptr, mgr().TWindowFromPoint(10, 10));
    // The text is matched as it is logged, with no space before "with".
    EXPECT_TRUE(report().has("Exception occured in function:wsWndMgr::TWindowFromPointwith msg :"
                             "\"Exception In TWindowFromPoint()!!!\""));
    dlg->throwOnHitTest = false;

    ProbeDialog* other = OpenDialog<ProbeDialog>(100, 0, 50, 50);
    other->throwOnActivate = true;
    // The other window was opened last and is active, so raising this one must deactivate it, and
    // that call is what throws.
    mgr().TBringWindowToTop(dlg);
    EXPECT_TRUE(report().has("Exception occured in function:wsWndMgr::TBringWindowToTopwith msg :"
                             "\"Exception In TBringWindowToTop()!!!\""));
    other->throwOnActivate = false;
}

TEST_F(WndMgrTest, InitAgainStartsFromNothing) {
    OpenDialog<ProbeDialog>(0, 0, 50, 50)->SetBackImage(Image("back", 5, 5, uitest::kRed).c_str());
    // Left and right are swapped and the height is zero. The clip comes out as 10 to 100, with the
    // bottom moved from 50 to 51 so that it is not empty.
    const ekRect reversed{100, 50, 10, 50};
    ASSERT_EQ(1, mgr().Init(nullptr, 1u << 20, 64, nullptr, &reversed));
    EXPECT_TRUE(mgr().GetNormalList().empty());
    EXPECT_EQ(nullptr, mgr().GetActiveWindow());
    EXPECT_STREQ("wsVDesk", mgr().GetDesktop()->Name());
    EXPECT_EQ(0, mgr().GetDesktop()->IsVisible());
    const ekRect& clip = mgr().GetClipRect();
    EXPECT_EQ(10, clip.left);
    EXPECT_EQ(100, clip.right);
    EXPECT_EQ(51, clip.bottom);
    EXPECT_EQ(0, mgr().Init(nullptr, 1u << 20, 0, nullptr, nullptr));  // no handles: no cache
}

}  // namespace
