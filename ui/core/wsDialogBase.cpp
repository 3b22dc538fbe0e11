/*
 * Implements a dialog that owns its controls, draws them, and routes input to them and to child
 * dialogs. Input goes first to a visible child, then to the focused control, then to hot keys or
 * the control under the mouse, and last to OnUnhandled, which drags the window and cycles the
 * focus. The focus, hover and pressed pointers are shared by all dialogs, so hiding, deactivating
 * or destroying must release them here. Other windows are checked with IsLive before they are
 * used.
 */
#include "ui/core/wsDialogBase.h"

#include <algorithm>

#include "base/ekClock.h"
#include "include/IWinFont.h"
#include "platform/MessageBox.h"
#include "platform/window/WinMessage.h"
#include "ui/core/wsImeContext.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsReportException.h"
#include "ui/core/wsWndMgr.h"

namespace {

uint32_t g_nNextAutoId = wsDialogBase::kFirstAutoId;

// Every creation takes a value, also one with an explicit id, so automatic
// ids never repeat while the counter runs.
uint32_t TakeAutoId() {
    const uint32_t id = g_nNextAutoId;
    // Restarts before the counter can reach 0xFFFFFFFF, which is -1 as an int and asks AddControl
    // for an automatic id.
    g_nNextAutoId = id > 0xFFFFFFF0u ? uint32_t(wsDialogBase::kFirstAutoId) : id + 1;
    return id;
}

// Character and input method messages are not matched, so OnWinMessage still passes them to the
// focused control.
bool IsKeyOrMouseMessage(uint32_t message) {
    using namespace platform;
    return message == kWmKeyDown || message == kWmKeyUp || message == kWmSysKeyDown || message == kWmSysKeyUp ||
           (message >= kWmMouseFirst && message <= kWmMouseLast);
}

}  // namespace

wsDialogBase::wsDialogBase()
    : m_pManager(nullptr),
      m_pListener(nullptr),
      m_pFont(nullptr),
      m_dwShowTime(0),
      m_bNoTabCycle(1),
      m_bTipWindow(0),
      m_bActive(0),
      m_bShowTitle(0),
      m_tCaption{0, 0, 0, 0},
      m_nBackImage(-1),
      m_dwAnimTimer(0),
      m_nDragAnchorX(0),
      m_nDragAnchorY(0),
      m_nDragX(0),
      m_nDragY(0),
      m_bDragging(0),
      m_bFadeFlag(0),
      m_pLastFocus(nullptr) {}

wsDialogBase::~wsDialogBase() {
    // The controls' own reports must not reach a dialog half destroyed:
    // the pointers go first, without telling the hovered control.
    for (wsControl* c : m_vecCtrls) {
        if (g_pFocusCtrl == c)
            g_pFocusCtrl = nullptr;
        if (g_pPressedCtrl == c)
            g_pPressedCtrl = nullptr;
        if (g_pMouseOverCtrl == c)
            g_pMouseOverCtrl = nullptr;
    }
    DestroyAllCtrl();
    // The parent may already be gone, so it is only touched while the manager still knows it.
    if (m_pParent && IsLive(m_pParent))
        m_pParent->RemoveChildWindow(this);
    m_pParent = nullptr;
    std::vector<wsDialogBase*> children;
    // The list is emptied first, so nothing that runs during the loop can alter the vector being
    // walked.
    children.swap(m_vecChildWnds);
    try {
        for (wsDialogBase* child : children) {
            // Tested again on each turn, because destroying one child may have taken another with
            // it.
            if (!IsLive(child))
                continue;
            // With no parent set, the child's destructor does not call back into this dialog.
            child->m_pParent = nullptr;
            m_pManager->TDestroyWindow(child);
        }
    } catch (...) {
        // An exception leaving a destructor would end the program, so it is reported and stopped
        // here.
        wsReportException("wsDialogBase::~wsDialogBase", "Unexpected Exception!");
    }
    if (m_pImageSource)
        m_pImageSource->ReleaseImage(m_nBackImage);
    if (m_pFont)
        m_pFont->Release();
}

// Without a manager no window counts as live.
bool wsDialogBase::IsLive(wsDialogBase* w) const { return w && m_pManager && m_pManager->IsWindow(w); }

// Takes ownership of ctrl, also on failure: when OnCreate returns 0 the control is deleted and the
// caller must drop its pointer. The position is relative to the dialog but stored in screen
// coordinates: a dialog at 100, 50 with x 10, y 20, w 30, h 12 gives the rectangle 110, 70, 140,
// 82.
bool wsDialogBase::AddControl(wsControl* ctrl, const char* name, int x, int y, int w, int h, int id) {
    ctrl->m_pImageSource = m_pImageSource;
    ctrl->m_pParent = this;
    const int left = m_tWndRect.left + x, top = m_tWndRect.top + y;
    ctrl->m_tWndRect = ekRect{left, top, left + w, top + h};
    ctrl->SetName(name);
    const uint32_t autoId = TakeAutoId();
    ctrl->m_nCtrlId = id == -1 ? int(autoId) : id;
    ctrl->Show(1);
    if (!ctrl->OnCreate()) {
        DeleteControl(ctrl);
        return false;
    }
    // The control joins the list only after OnCreate, so GetControl cannot find it while it is
    // being created.
    m_vecCtrls.push_back(ctrl);
    return true;
}

// Clears every pointer to the control that the dialog and the manager keep, then deletes it. It
// does not touch m_vecCtrls, so callers take the control out of the list first.
void wsDialogBase::DeleteControl(wsControl* ctrl) {
    if (g_pMouseOverCtrl == ctrl) {
        ctrl->OnMouseLeave();
        g_pMouseOverCtrl = nullptr;
    }
    if (g_pFocusCtrl == ctrl)
        g_pFocusCtrl = nullptr;
    if (g_pPressedCtrl == ctrl)
        g_pPressedCtrl = nullptr;
    if (m_pLastFocus == ctrl)
        m_pLastFocus = nullptr;
    if (m_pManager)
        m_pManager->ForgetControl(ctrl);
    delete ctrl;
}

// Returns the resulting visibility. The show time and OnShow follow real changes only; showing a
// visible dialog again does nothing.
int wsDialogBase::Show(int flag) {
    if (flag) {
        if (!m_bVisible) {
            m_bVisible = 1;
            m_dwShowTime = ekGetTime();
            OnShow(1);
        }
        return 1;
    }
    if (!m_bVisible)
        return 0;
    m_bVisible = 0;
    if (Owns(g_pMouseOverCtrl)) {
        g_pMouseOverCtrl->OnMouseLeave();
        g_pMouseOverCtrl = nullptr;
    }
    // Has to come before the focus is stored below, because deactivating clears m_pLastFocus.
    Activate(0);
    if (Owns(g_pFocusCtrl)) {
        // With auto focus on, Activate has already put an active dialog's focus away; otherwise
        // the control is remembered here.
        if (!(m_pManager && m_pManager->GetAutoFocus())) {
            g_pFocusCtrl->SetFocus(0);
            m_pLastFocus = g_pFocusCtrl;
        }
        g_pFocusCtrl = nullptr;
    }
    m_dwShowTime = ekGetTime();
    OnShow(0);
    return 0;
}

// Hands the keyboard focus over when the dialog becomes active or inactive. With the manager's
// auto focus on, deactivating stores the focused control in m_pLastFocus and activating gives the
// focus back to it.
void wsDialogBase::Activate(int flag) {
    // Reduced to 0 or 1 so that the comparison with m_bActive holds for any non-zero flag.
    flag = flag != 0;
    if (flag == m_bActive)
        return;
    const bool autoFocus = m_pManager && m_pManager->GetAutoFocus();
    m_bActive = flag;
    if (flag) {
        if (m_pLastFocus) {
            // A focus already inside this dialog is left where it is.
            if (autoFocus && !Owns(g_pFocusCtrl)) {
                if (g_pFocusCtrl)
                    g_pFocusCtrl->SetFocus(0);
                g_pFocusCtrl = m_pLastFocus;
                m_pLastFocus->SetFocus(1);
            }
            m_pLastFocus = nullptr;
        }
    } else {
        m_pLastFocus = nullptr;
        if (autoFocus && Owns(g_pFocusCtrl)) {
            g_pFocusCtrl->SetFocus(0);
            m_pLastFocus = g_pFocusCtrl;
            g_pFocusCtrl = nullptr;
        }
    }
    OnActivate(flag);
}

// Adds the CanFocus test to SetKeyFocusCtrl. Null passes through and clears the focus.
void wsDialogBase::SetFocusCtrl(wsControl* ctrl) {
    if (ctrl && !ctrl->CanFocus())
        return;
    SetKeyFocusCtrl(ctrl);
}

void wsDialogBase::SetKeyFocusCtrl(wsControl* ctrl) {
    // A hidden dialog must not take the keyboard, so its own control is only noted for a later
    // activation.
    if (!m_bVisible) {
        if (Owns(ctrl))
            m_pLastFocus = ctrl;
        return;
    }
    if (!ctrl) {
        // Clears the focus whichever dialog the control belongs to.
        if (wsControl* old = g_pFocusCtrl) {
            old->SetFocus(0);
            g_pFocusCtrl = nullptr;
        }
        return;
    }
    // A disabled control is refused before the old one is told, so the focus stays put.
    if (ctrl == g_pFocusCtrl || !ctrl->m_bEnabled)
        return;
    if (g_pFocusCtrl)
        g_pFocusCtrl->SetFocus(0);
    // The old control has lost its focus by now, but g_pFocusCtrl still names it until this call
    // returns.
    ctrl->SetFocus(1);
    g_pFocusCtrl = ctrl;
    if (Owns(ctrl))
        m_pLastFocus = ctrl;
}

void wsDialogBase::Draw(ekPixelBuffer* surface) {
    if (m_pImageSource)
        m_pImageSource->DrawImage(m_nBackImage, m_tWndRect.left, m_tWndRect.top, surface);
    if (m_bShowTitle && m_pFont) {
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(m_nTextMode);
        m_pFont->SetFontSize(m_nTextSize);
        m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
        // One value holds both colours: the text in the low 16 bits, the background in the high
        // 16.
        m_pFont->SetBkColor(int(m_dwTextColor >> 16));
        const int height = m_tCaption.bottom - m_tCaption.top;
        // Centres the title in a tall enough caption: height 20 and size 12 give top + 5. A
        // caption no taller than the text uses top + 1.
        const int y = height > m_nTextSize ? m_tCaption.top + (height - m_nTextSize) / 2 + 1 : m_tCaption.top + 1;
        m_pFont->DrawText(m_tCaption.left + 5, y, m_szName, 0);
        m_pFont->ReleaseTarget();
    }
    // Later controls cover earlier ones, which is why ControlFromPoint searches from the end.
    for (size_t i = 0; i < m_vecCtrls.size(); ++i)
        if (m_vecCtrls[i]->IsVisible())
            m_vecCtrls[i]->Draw(surface);
    // Only the last visible child is drawn, over everything else; it draws its own child in turn.
    if (wsDialogBase* child = GetChildWindow(-1))
        child->Draw(surface);
}

void wsDialogBase::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddDialogKey(key);
}

void wsDialogBase::AddDialogKey(ekPictureKey& key) {
    AddObjectKey(key);
    AddImageKey(key, m_nBackImage);
    key.Add(m_pFont);
    key.Add(m_bShowTitle);
    key.Add(m_tCaption);
    // The count and the visibility flags mark where each control's part belongs; a hidden control
    // adds its flag alone.
    key.Add(m_vecCtrls.size());
    for (wsControl* ctrl : m_vecCtrls) {
        const int visible = ctrl->IsVisible();
        key.Add(visible);
        if (visible)
            ctrl->AddPictureKey(key);
        // One control that cannot be described makes the whole key unknown, so the rest is not
        // gathered.
        if (!key.IsKnown())
            return;
    }
    wsDialogBase* child = GetChildWindow(-1);
    key.Add(child);
    if (child)
        child->AddPictureKey(key);
}

// Turns uneven frame times into fixed steps of 100 ms and carries the rest over: 250 ms from zero
// runs two steps and leaves 50. Exactly 100 waits for the next call.
void wsDialogBase::Update(unsigned deltaMs) {
    m_dwAnimTimer += deltaMs;
    while (m_dwAnimTimer > 100) {
        m_dwAnimTimer -= 100;
        if (m_pImageSource)
            m_pImageSource->AdvanceFrame(m_nBackImage, 0);
        for (size_t i = 0; i < m_vecCtrls.size(); ++i)
            if (m_vecCtrls[i]->IsVisible())
                m_vecCtrls[i]->Update(100);
    }
    wsDialogBase* child = GetChildWindow(-1);
    // The child receives the raw time because it keeps its own timer.
    if (child && child->m_bEnabled)
        child->Update(deltaMs);
}

int wsDialogBase::IsOnDialog(int x, int y) {
    // With a background image its pixels decide, in coordinates relative to the dialog; otherwise
    // the whole rectangle counts.
    if (m_nBackImage > 0)
        return m_pImageSource
                   ? m_pImageSource->HitTestPixel(m_nBackImage, x - m_tWndRect.left, y - m_tWndRect.top)
                   : 0;
    return wsRect::Contains(x, y, &m_tWndRect);
}

int wsDialogBase::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (m_bTipWindow || !m_bVisible)
        return 0;
    // A disabled dialog swallows keys silently and answers the mouse with a beep, but only where
    // the mouse is on it.
    if (!m_bEnabled) {
        if (wsIsKeyEvent(code))
            return 1;
        if (wsIsMouseEvent(code) && IsOnDialog(x, y)) {
            platform::messageBeep(-1);
            return 1;
        }
        return 0;
    }
    // A visible child is modal over its parent: it takes everything, and a
    // press on the parent around it only beeps.
    for (size_t i = m_vecChildWnds.size(); i-- > 0;) {
        if (i >= m_vecChildWnds.size())
            continue;
        wsDialogBase* child = m_vecChildWnds[i];
        if (!IsLive(child) || !child->IsVisible())
            continue;
        if (code == kLButtonDown && m_pManager->TWindowFromPoint(x, y) == this)
            platform::messageBeep(0);
        else
            child->OnEvent(code, data, modifiers);
        // Consumed whatever the child answered, so the parent's controls never see input while a
        // child is open.
        return 1;
    }
    wsControl* focus = g_pFocusCtrl;
    if (wsIsKeyEvent(code)) {
        if (focus && focus->m_bEnabled && Owns(focus) && focus->IsVisible() &&
            focus->OnEvent(code, data, modifiers))
            return 1;
        // Matches the key-down and the repeating key-press codes.
        const uint32_t downOrHeld = 0xFF510000;
        // Hot keys work only without modifiers. The low byte is the scan code, and the first
        // visible, enabled control with that key wins.
        if ((code & downOrHeld) == downOrHeld && modifiers == 0) {
            const uint8_t scan = uint8_t(code & 0xFF);
            for (size_t i = 0; i < m_vecCtrls.size(); ++i) {
                wsControl* c = m_vecCtrls[i];
                if (c->m_byHotKey && c->m_byHotKey == scan && c->IsVisible() && c->m_bEnabled) {
                    c->OnHotKey();
                    return 1;
                }
            }
        }
        return OnUnhandled(code, x, y, modifiers);
    }
    if (wsIsMouseEvent(code))
        return OnMouseEvent(code, x, y, modifiers);
    return OnUnhandled(code, x, y, modifiers);
}

int wsDialogBase::OnMouseEvent(uint32_t code, int x, int y, uint32_t modifiers) {
    const uint32_t data = wsPackPoint(x, y);
    wsControl* focus = g_pFocusCtrl;
    if (code == kLButtonDrag) {
        if (focus && Owns(focus) && focus->IsVisible() && focus->m_bEnabled && focus->OnEvent(code, data, modifiers))
            return 1;
        m_nDragX = x;
        m_nDragY = y;
        if (m_bDragging && m_pManager) {
            // Moves by the distance since the last event: with the anchor at 50, 10 and the mouse
            // at 57, 12 the window shifts by 7, 2. The anchor then follows the mouse, so no
            // distance is counted twice.
            m_pManager->MoveWindow(this, m_tWndRect.left + (x - m_nDragAnchorX), m_tWndRect.top + (y - m_nDragAnchorY),
                                   Width(), Height(), m_pManager->IsTopMost(this) ? 1 : 0);
            m_nDragAnchorX = x;
            m_nDragAnchorY = y;
        }
        return 1;
    }
    wsControl* hit = ControlFromPoint(x, y);
    // The focused control sees the mouse first, so that it can follow it
    // outside its rectangle.
    if (focus && focus->m_bEnabled && focus != hit && focus->m_pParent != m_pParent && focus->IsVisible() &&
        focus->OnEvent(code, data, modifiers))
        return 1;
    if (hit && hit->m_bEnabled && hit->OnEvent(code, data, modifiers))
        return 1;
    if (code == kMouseMoved) {
        // Reached only when no control consumed the move. The old control is left before the new
        // one is entered, and g_pMouseOverCtrl already names the new one by then.
        if (hit != g_pMouseOverCtrl) {
            if (wsControl* old = g_pMouseOverCtrl)
                old->OnMouseLeave();
            g_pMouseOverCtrl = hit;
            if (hit)
                hit->OnMouseEnter();
        }
        return 0;
    }
    return OnUnhandled(code, x, y, modifiers);
}

int wsDialogBase::OnUnhandled(uint32_t code, int x, int y, uint32_t modifiers) {
    switch (code) {
    case kLButtonUp:
    case kRButtonUp:
        // Any left or right release that gets here ends the drag and is consumed, wherever the
        // mouse is.
        m_bDragging = 0;
        return 1;
    case kLButtonDown:
    case kLButtonDblClk:
        m_nDragAnchorX = x;
        m_nDragAnchorY = y;
        // Only a press inside the caption starts a drag; elsewhere it is consumed if it is on the
        // dialog.
        if (wsRect::Contains(x, y, &m_tCaption)) {
            m_bDragging = 1;
            return 1;
        }
        return IsOnDialog(x, y);
    case kRButtonDown:
    case kRButtonDblClk:
    case kMButtonDown:
    case kMButtonDblClk:
        // A click on a dialog never reaches the scene behind it.
        return IsOnDialog(x, y);
    case wsKeyDown(kScanTab):
        if (m_bNoTabCycle)
            return 0;
        // Tab with other modifiers is consumed without moving the focus.
        if (modifiers == 0)
            CycleFocus(false);
        else if (modifiers == kModifierShift)
            CycleFocus(true);
        return 1;
    default:
        return 0;
    }
}

// Gives the focus to the next control in list order that is visible, enabled and willing. If none
// of this dialog's controls has it, the search starts at the first, or at the last when going
// backwards.
void wsDialogBase::CycleFocus(bool backwards) {
    const int n = int(m_vecCtrls.size());
    if (n == 0)
        return;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (m_vecCtrls[size_t(i)] == g_pFocusCtrl && g_pFocusCtrl)
            at = i;
    for (int k = 1; k <= n; ++k) {
        int i;
        if (at < 0) {
            i = backwards ? n - k : k - 1;
        } else {
            // The added n keeps the index positive: from 0 backwards among 4 controls, -1 becomes
            // 3.
            i = ((backwards ? at - k : at + k) % n + n) % n;
            if (i == at)
                break;
        }
        wsControl* c = m_vecCtrls[size_t(i)];
        if (c->CanFocus() && c->m_bEnabled && c->IsVisible()) {
            SetFocusCtrl(c);
            return;
        }
    }
}

int wsDialogBase::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_pManager) {
        platform::messageBeep(0);
        return 0;
    }
    if (m_bTipWindow || !m_bVisible || !m_bEnabled)
        return 0;
    for (size_t i = m_vecChildWnds.size(); i-- > 0;) {
        wsDialogBase* child = m_vecChildWnds[i];
        // Unlike in OnEvent, a disabled child is passed over here.
        if (IsLive(child) && child->IsVisible() && child->m_bEnabled)
            return child->OnWinMessage(hwnd, message, wParam, lParam);
    }
    // While a composition is open the keys and the mouse belong to it.
    if (IsKeyOrMouseMessage(message))
        return wsImeContext::IsComposing();
    wsControl* focus = g_pFocusCtrl;
    if (focus && focus->m_bEnabled && focus->IsVisible())
        return focus->OnWinMessage(hwnd, message, wParam, lParam) ? 1 : 0;
    return 0;
}

void wsDialogBase::OnCtrlNotify(int, int, wsControl*) {}

int wsDialogBase::OnCreate() {
    // A font set earlier is kept. The destructor releases whichever is held.
    if (!m_pFont)
        m_pFont = wsQueryFont();
    return 1;
}

void wsDialogBase::OnShow(int) {}

void wsDialogBase::MoveBy(int dx, int dy) {
    m_tWndRect.left += dx;
    m_tWndRect.right += dx;
    m_tWndRect.top += dy;
    m_tWndRect.bottom += dy;
    // The caption is kept in screen coordinates, so it has to travel with the window, as do the
    // controls. Child dialogs are not moved.
    m_tCaption.left += dx;
    m_tCaption.right += dx;
    m_tCaption.top += dy;
    m_tCaption.bottom += dy;
    for (size_t i = 0; i < m_vecCtrls.size(); ++i)
        m_vecCtrls[i]->MoveBy(dx, dy);
}

void wsDialogBase::SetSize(int w, int h) {
    m_tWndRect.right = m_tWndRect.left + w;
    m_tWndRect.bottom = m_tWndRect.top + h;
}

void wsDialogBase::OnDesktopResize(int, int) {}

wsControl* wsDialogBase::ControlFromPoint(int x, int y) {
    for (size_t i = m_vecCtrls.size(); i-- > 0;) {
        wsControl* c = m_vecCtrls[i];
        if (c->IsVisible() && c->PtInCtrl(x, y))
            return c;
    }
    return nullptr;
}

// A control counts even where it reaches outside the dialog's rectangle or image.
int wsDialogBase::HitTest(int x, int y) {
    if (!m_bVisible)
        return 0;
    if (ControlFromPoint(x, y))
        return 1;
    return IsOnDialog(x, y);
}

void wsDialogBase::OnActivate(int) {}

int wsDialogBase::Notify(int code, int ctrlId, wsControl* ctrl) {
    // A listener replaces OnCtrlNotify: with one set, the dialog's own handler is not called.
    if (m_pListener)
        return m_pListener->OnDlgCommand(this, code, ctrlId, ctrl);
    OnCtrlNotify(code, ctrlId, ctrl);
    return 0;
}

// Takes a position relative to the dialog and stores it in screen coordinates, so the dialog
// should be in place first. The rectangle serves both for the title text and as the drag area.
void wsDialogBase::SetCaption(int x, int y, int w, int h, int showTitle) {
    m_tCaption.left = m_tWndRect.left + x;
    m_tCaption.top = m_tWndRect.top + y;
    m_tCaption.right = w > 0 ? m_tWndRect.left + x + w : x;
    m_tCaption.bottom = h > 0 ? m_tWndRect.top + y + h : y;
    m_bShowTitle = showTitle != 0;
}

// Returns whether the title is shown, not whether out was filled.
int wsDialogBase::GetCaption(ekRect* out) {
    if (out)
        *out = m_tCaption;
    return m_bShowTitle;
}

int wsDialogBase::SetBackImage(const char* path) {
    if (m_pImageSource)
        m_pImageSource->ReleaseImage(m_nBackImage);
    // Reset before loading, so the released id is not kept when there is no image source.
    m_nBackImage = -1;
    if (!m_pImageSource)
        return 0;
    m_nBackImage = m_pImageSource->LoadImage(path, nullptr);
    return m_nBackImage > 0;
}

void wsDialogBase::ShowWindow(int show) {
    if (!m_pManager)
        return;
    if (show)
        m_pManager->TBringWindowToTop(this);
    m_pManager->ShowWindow(this, show);
}

int wsDialogBase::CloseByKey() {
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    return 1;
}

// Raises only a dialog that is already visible, whereas ShowWindow raises before showing.
int wsDialogBase::RaiseAndShow(int show) {
    if (!m_pManager)
        return 0;
    if (m_bVisible)
        m_pManager->TBringWindowToTop(this);
    return m_pManager->ShowWindow(this, show);
}

wsControl* wsDialogBase::GetControl(int id) {
    // If several controls share an id, the first one added is returned.
    for (wsControl* c : m_vecCtrls)
        if (c->m_nCtrlId == id)
            return c;
    return nullptr;
}

wsDialogBase* wsDialogBase::GetChildWindow(int index) {
    // -1 asks for the front-most child that is live and visible; other indexes return the stored
    // pointer without either test.
    if (index == -1) {
        for (size_t i = m_vecChildWnds.size(); i-- > 0;) {
            wsDialogBase* child = m_vecChildWnds[i];
            if (IsLive(child) && child->IsVisible())
                return child;
        }
        return nullptr;
    }
    if (index < 0 || size_t(index) >= m_vecChildWnds.size())
        return nullptr;
    return m_vecChildWnds[size_t(index)];
}

// Drops only the list entry; the child itself is not destroyed.
void wsDialogBase::RemoveChildWindow(wsDialogBase* w) {
    auto it = std::find(m_vecChildWnds.begin(), m_vecChildWnds.end(), w);
    if (it != m_vecChildWnds.end())
        m_vecChildWnds.erase(it);
}

void wsDialogBase::DestroyCtrl(int id) {
    for (auto it = m_vecCtrls.begin(); it != m_vecCtrls.end(); ++it) {
        if ((*it)->m_nCtrlId == id) {
            wsControl* c = *it;
            // Erased before deletion so the list never holds a dead pointer. The erase invalidates
            // the iterator, hence the return below.
            m_vecCtrls.erase(it);
            DeleteControl(c);
            return;
        }
    }
}

// Also deletes the control, but ignores one that is not in this dialog's list.
void wsDialogBase::RemoveCtrl(wsControl* ctrl) {
    auto it = std::find(m_vecCtrls.begin(), m_vecCtrls.end(), ctrl);
    if (it == m_vecCtrls.end())
        return;
    m_vecCtrls.erase(it);
    DeleteControl(ctrl);
}

void wsDialogBase::DestroyAllCtrl() {
    std::vector<wsControl*> ctrls;
    // Anything called back during the deletions finds an empty list instead of half-deleted
    // controls.
    ctrls.swap(m_vecCtrls);
    try {
        for (wsControl* c : ctrls)
            DeleteControl(c);
    } catch (...) {
        wsReportException("wsDialogBase::DestroyAllCtrl", "Unexpected Exception");
    }
}
