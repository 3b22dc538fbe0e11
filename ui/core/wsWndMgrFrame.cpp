// The manager's per-frame drawing with fades and tips, and the routing of
// input events and raw window messages.
#include <algorithm>

#include "base/ekClock.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Draws the windows of a frame and routes input to them. Render updates and draws each window in
// one pass, while Step runs the updates first and leaves a plan that DrawFrame and AddPictureKey
// read, so Step has to come before both. Around a normal window the manager's alpha and blend
// flag, the font style and the graphics blend are set and then put back. OnEvent stores the mouse
// position and resets the tip timer, which RenderTip uses to decide when and where the tip
// appears.
bool IsButtonPress(uint32_t code) {
    switch (code) {
    case kLButtonDown:
    case kLButtonDblClk:
    case kRButtonDown:
    case kRButtonDblClk:
    case kMButtonDown:
    case kMButtonDblClk:
        return true;
    default:
        return false;
    }
}

// The global still names the control while OnMouseLeave runs and is cleared afterwards.
void LeaveHover() {
    if (wsControl* hovered = g_pMouseOverCtrl) {
        hovered->OnMouseLeave();
        g_pMouseOverCtrl = nullptr;
    }
}

}  // namespace

// MoveBy takes a distance, so the target is turned into one: with the mouse at x 200 and the tip's
// left at 100 it moves 116, to 216.
void wsWndMgr::PlaceTip(int x, int y) {
    if (!IsWindow(m_pTipWindow))
        return;
    m_pTipWindow->MoveBy(x + 16 - m_pTipWindow->m_tWndRect.left, y + 16 - m_pTipWindow->m_tWndRect.top);
}

// Draws nothing itself; it shows or hides the tip, and the loop over the tip set draws it. With a
// delay of 500 and frames of 16 ms the tip appears in the 32nd frame, at 512. From then on the
// control under the mouse is looked up again each frame.
void wsWndMgr::RenderTip(unsigned deltaMs) {
    wsDialogBase* tip = m_pTipWindow;
    if (!IsWindow(tip))
        return;
    tip->Update(deltaMs);
    m_nTipTime += deltaMs;
    if (m_nTipTime <= m_nTipDelay)
        return;
    wsDialogBase* under = TWindowFromPoint(m_nMouseX, m_nMouseY);
    m_pTipCtrl = under ? under->ControlFromPoint(m_nMouseX, m_nMouseY) : nullptr;
    const char* text = m_pTipCtrl ? m_pTipCtrl->GetTipText() : nullptr;
    if (text && *text) {
        tip->SetName(text);
        tip->Show(1);
        PlaceTip(m_nMouseX, m_nMouseY);
    } else if (tip->IsVisible()) {
        tip->Show(0);
    }
}

// At 50 ms the fade gives 50 * 255 / 100 = 127 for a shown window and 255 - 127 = 128 for a hidden
// one. The unsigned subtraction stays right when the clock wraps between the two times.
void wsWndMgr::RenderNormal(wsDialogBase* w, ekPixelBuffer* surface, unsigned deltaMs, uint32_t now) {
    const uint32_t since = now - w->m_dwShowTime;
    if (since <= wsDialogBase::kFadeMs) {
        // Full alpha after kFadeInMs; a hidden window fades out and is still
        // drawn until the fade time is over.
        int alpha = int(std::min<uint32_t>(255, since * 255 / kFadeInMs));
        if (!w->IsVisible())
            alpha = 255 - alpha;
        const int saved = m_nAlpha;
        m_nAlpha = alpha;
        m_bBlend = 1;
        if (w->m_pFont) {
            w->m_pFont->AddStyle(kFontStyleAlpha);
            w->m_pFont->SetStyleParam(kFontParamAlpha, alpha, 0);
        }
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(alpha));
        w->m_bFadeFlag = 1;
        w->Update(deltaMs);
        w->Draw(surface);
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(saved));
        m_nAlpha = saved;
        m_bBlend = 0;
        if (w->m_pFont)
            w->m_pFont->RemoveStyle(kFontStyleAlpha);
    } else if (w->IsVisible()) {
        if (w->m_pFont)
            w->m_pFont->RemoveStyle(kFontStyleAlpha);
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(-1));
        m_nAlpha = -1;
        // Controls that keep a copy of their picture redraw it once more
        // after a fade.
        m_bBlend = w->m_bFadeFlag;
        w->m_bFadeFlag = 0;
        w->Update(deltaMs);
        w->Draw(surface);
        m_bBlend = 0;
    }
}

void wsWndMgr::Render(ekPixelBuffer* surface, unsigned deltaMs) {
    RenderTip(deltaMs);
    // One time for the whole frame, so windows shown at the same moment fade in step.
    const uint32_t now = ekGetTime();
    // By index, checked each step: a window's Update may open or close others.
    for (size_t i = 0; i < m_normalList.size(); ++i)
        RenderNormal(m_normalList[i], surface, deltaMs, now);
    for (size_t i = 0; i < m_topMostList.size(); ++i) {
        wsDialogBase* w = m_topMostList[i];
        if (w->IsVisible()) {
            w->Update(deltaMs);
            w->Draw(surface);
        }
    }
    // Copied because an Update may destroy a window and so change the set during the loop;
    // IsWindow then filters the copy before a pointer is followed.
    const std::vector<wsDialogBase*> tips(m_tipSet.begin(), m_tipSet.end());
    for (wsDialogBase* w : tips) {
        if (IsWindow(w) && w->IsVisible()) {
            w->Update(deltaMs);
            w->Draw(surface);
        }
    }
}

// Sets the same state as the two branches of RenderNormal. A kOnTop window changes nothing, so it
// draws with what is already set.
void wsWndMgr::EnterPlanned(const PlannedWindow& p) {
    wsDialogBase* w = p.w;
    if (p.kind == PlannedWindow::kFading) {
        m_nAlpha = p.alpha;
        m_bBlend = 1;
        if (w->m_pFont) {
            w->m_pFont->AddStyle(kFontStyleAlpha);
            w->m_pFont->SetStyleParam(kFontParamAlpha, p.alpha, 0);
        }
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(p.alpha));
    } else if (p.kind == PlannedWindow::kNormal) {
        if (w->m_pFont)
            w->m_pFont->RemoveStyle(kFontStyleAlpha);
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(-1));
        m_nAlpha = -1;
        m_bBlend = p.blend;
    }
}

// savedAlpha has to be read before EnterPlanned, which overwrites m_nAlpha. A kNormal window
// leaves the alpha at -1 and resets just the blend flag.
void wsWndMgr::LeavePlanned(const PlannedWindow& p, int savedAlpha) {
    if (p.kind == PlannedWindow::kFading) {
        if (m_pGraphicx)
            m_pGraphicx->SetBlend(uint32_t(savedAlpha));
        m_nAlpha = savedAlpha;
        m_bBlend = 0;
        if (p.w->m_pFont)
            p.w->m_pFont->RemoveStyle(kFontStyleAlpha);
    } else if (p.kind == PlannedWindow::kNormal) {
        m_bBlend = 0;
    }
}

// The same windows in the same states as Render, but every update before
// any drawing.
void wsWndMgr::Step(unsigned deltaMs) {
    m_plan.clear();
    RenderTip(deltaMs);
    const uint32_t now = ekGetTime();
    // Update runs in the same drawing state as in Render, and the state is put back before the
    // next window. The plan keeps the values, so DrawFrame can enter the state again later.
    auto update = [&](const PlannedWindow& p) {
        const int saved = m_nAlpha;
        EnterPlanned(p);
        p.w->Update(deltaMs);
        LeavePlanned(p, saved);
        m_plan.push_back(p);
    };
    for (size_t i = 0; i < m_normalList.size(); ++i) {
        wsDialogBase* w = m_normalList[i];
        const uint32_t since = now - w->m_dwShowTime;
        if (since <= wsDialogBase::kFadeMs) {
            int alpha = int(std::min<uint32_t>(255, since * 255 / kFadeInMs));
            if (!w->IsVisible())
                alpha = 255 - alpha;
            w->m_bFadeFlag = 1;
            update({w, PlannedWindow::kFading, alpha, 0});
        } else if (w->IsVisible()) {
            // The flag is cleared here, so its old value travels in the plan; otherwise DrawFrame
            // could not tell that this is the first frame after a fade.
            const int blend = w->m_bFadeFlag;
            w->m_bFadeFlag = 0;
            update({w, PlannedWindow::kNormal, -1, blend});
        }
    }
    for (size_t i = 0; i < m_topMostList.size(); ++i)
        if (m_topMostList[i]->IsVisible())
            update({m_topMostList[i], PlannedWindow::kOnTop, -1, 0});
    const std::vector<wsDialogBase*> tips(m_tipSet.begin(), m_tipSet.end());
    for (wsDialogBase* w : tips)
        if (IsWindow(w) && w->IsVisible())
            update({w, PlannedWindow::kOnTop, -1, 0});
}

// Leaves the plan as it is, so the same frame can be drawn again without another Step.
void wsWndMgr::DrawFrame(ekPixelBuffer* surface) {
    for (const PlannedWindow& p : m_plan) {
        // An update may have destroyed a window planned before it.
        if (!IsWindow(p.w))
            continue;
        const int saved = m_nAlpha;
        EnterPlanned(p);
        p.w->Draw(surface);
        LeavePlanned(p, saved);
    }
}

void wsWndMgr::AddPictureKey(ekPictureKey& key) {
    // The count goes in first, so a window that opens or closes changes the key.
    key.Add(m_plan.size());
    for (const PlannedWindow& p : m_plan) {
        // A fade changes the picture every frame, and so does the frame after it.
        if (!IsWindow(p.w) || p.kind == PlannedWindow::kFading || p.blend) {
            key.MarkUnknown();
            return;
        }
        key.Add(p.kind);
        p.w->AddPictureKey(key);
        if (!key.IsKnown())
            return;
    }
}

int wsWndMgr::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    wsDialogBase* active = IsWindow(m_pActive) ? m_pActive : nullptr;
    // A window standing on the desktop is modal: it takes every event.
    if (active && active->IsVisible() && active->m_bEnabled && m_pDesktop && active->m_pParent == m_pDesktop) {
        // Returns 1 whatever the window answers, so nothing reaches the scene or other windows.
        // The stored mouse position is not updated either.
        active->OnEvent(code, data, modifiers);
        return 1;
    }
    if (wsIsMouseEvent(code)) {
        const int x = wsEventX(data), y = wsEventY(data);
        m_nMouseX = x;
        m_nMouseY = y;
        wsDialogBase* under = TWindowFromPoint(x, y);
        wsControl* ctrl = under ? under->ControlFromPoint(x, y) : nullptr;
        // While the mouse stays on the control RenderTip last found, the tip follows it. Anywhere
        // else the tip is hidden and its delay starts again.
        if (ctrl && ctrl == m_pTipCtrl) {
            PlaceTip(x, y);
        } else {
            if (IsTipWindow(m_pTipWindow))
                m_pTipWindow->Show(0);
            m_nTipTime = 0;
        }
        // A press changes the active window first and is delivered further down. A press on no
        // window clears activation, focus and hover, so it ends with 0 and is left to the scene.
        if (IsButtonPress(code)) {
            if (under) {
                TBringWindowToTop(under);
            } else {
                if (IsWindow(m_pActive)) {
                    m_pActive->Activate(0);
                    m_pPrevActive = m_pActive;
                }
                m_pActive = nullptr;
                if (wsControl* focus = g_pFocusCtrl) {
                    focus->SetFocus(0);
                    g_pFocusCtrl = nullptr;
                }
                LeaveHover();
            }
        } else if (code == kMouseMoved) {
            // A move goes to the window under the mouse, active or not. Over a disabled window it
            // falls through to the active one, as button releases do.
            if (!under) {
                LeaveHover();
                return 0;
            }
            if (under->m_bEnabled)
                return under->OnEvent(code, data, modifiers) ? 1 : 0;
        }
    }
    // Read again because the press above may have changed the active window; the window just
    // clicked gets this same event.
    active = IsWindow(m_pActive) ? m_pActive : nullptr;
    if (active && active->IsVisible() && active->m_bEnabled)
        return active->OnEvent(code, data, modifiers) ? 1 : 0;
    return 0;
}

// A disabled or hidden active window is passed over and the hooks are asked at once. The window's
// own non-zero answer is returned, while a hook's becomes 1.
int wsWndMgr::DispatchWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    wsDialogBase* active = IsWindow(m_pActive) ? m_pActive : nullptr;
    if (active && active->m_bEnabled && active->IsVisible()) {
        if (int handled = active->OnWinMessage(hwnd, message, wParam, lParam))
            return handled;
    }
    // The last hook added asks first; a hook may remove itself meanwhile.
    for (size_t i = m_hooks.size(); i-- > 0;) {
        if (i >= m_hooks.size())
            continue;
        if (m_hooks[i]->OnMessage(hwnd, message, wParam, lParam))
            return 1;
    }
    return 0;
}
