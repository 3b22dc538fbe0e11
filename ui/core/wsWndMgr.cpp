// Set-up, images, queries and the window operations of the manager. The
// per-frame and input entry points are in wsWndMgrFrame.cpp.
#include "ui/core/wsWndMgr.h"

#include <algorithm>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekRegistry.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/IGraphicx.h"
#include "ui/core/wsReportException.h"

namespace {

// Keeps track of which windows are alive, their back-to-front order and the images they draw. Init
// sets up the image cache and a hidden desktop window; AddWindow then enters a new window in one
// of three sets and, depending on its parent, in a z-order list or the parent's child list.
// TDestroyWindow undoes this before it deletes the window. The sets decide whether a pointer is
// still a window, so operations such as ShowWindow and MoveWindow ask IsWindow before they follow
// one.
bool Erase(std::vector<wsDialogBase*>& list, wsDialogBase* w) {
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

int IndexOf(const std::vector<wsDialogBase*>& list, wsDialogBase* w) {
    auto it = std::find(list.begin(), list.end(), w);
    return it == list.end() ? -1 : int(it - list.begin());
}

// The offset an anchor gives for a change of desktop size.
void AnchorOffset(int anchor, int dw, int dh, int* dx, int* dy) {
    *dx = (anchor & kAnchorRight) ? ((anchor & kAnchorHalfWidth) ? dw / 2 : dw) : 0;
    *dy = (anchor & kAnchorBottom) ? ((anchor & kAnchorHalfHeight) ? dh / 2 : dh) : 0;
}

// Both edges of an axis move by the same amount, so a control keeps its size. When the desktop
// grows from 800 to 1024 pixels, a control with kAnchorRight moves 224, with kAnchorHalfWidth as
// well 112, and without kAnchorRight it stays put.
void AnchorControls(wsDialogBase* w, int dw, int dh) {
    for (wsControl* c : w->m_vecCtrls) {
        int dx, dy;
        AnchorOffset(c->m_nAnchor, dw, dh, &dx, &dy);
        c->m_tWndRect.left += dx;
        c->m_tWndRect.right += dx;
        c->m_tWndRect.top += dy;
        c->m_tWndRect.bottom += dy;
    }
}

}  // namespace

wsWndMgr::wsWndMgr() = default;

// Hooks are dropped, not deleted, because they belong to their callers. The IGraphicx reference
// taken in Init is given back here, since Free leaves it alone.
wsWndMgr::~wsWndMgr() {
    if (!m_tipSet.empty() || !m_topMostSet.empty() || !m_normalSet.empty() || !m_topMostList.empty() ||
        !m_normalList.empty() || m_pDesktop)
        Free();
    m_hooks.clear();
    if (m_pGraphicx)
        m_pGraphicx->Release();
}

int wsWndMgr::Init(wsHwnd hwnd, unsigned imageBytes, int imageHandles, const ekSize* desktop, const ekRect* clip) {
    Free();
    m_nAlpha = -1;
    if (!m_cache.Init(imageBytes, imageHandles))
        return 0;
    m_tDesktop = desktop ? ekRect{0, 0, desktop->width, desktop->height} : ekRect{0, 0, 800, 600};
    // Sorts the edges and widens an empty rectangle to one pixel, because MoveWindow needs a
    // column and a row to clamp against: {800, 0, 0, 600} becomes {0, 0, 800, 600}, and left and
    // right both 5 become 5 and 6.
    if (clip) {
        ekRect r = *clip;
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        if (r.right == r.left)
            r.right = r.left + 1;
        if (r.bottom == r.top)
            r.bottom = r.top + 1;
        m_tClip = r;
    } else {
        m_tClip = ekRect{0, 0, 800, 600};
    }
    m_hMainWnd = hwnd;
    m_hImc = platform::CurrentInputMethod().GetContext(hwnd);

    // The desktop window is in none of the sets, so IsWindow answers 0 for it. Code that accepts
    // it as a parent compares with m_pDesktop, and Free deletes it separately.
    m_pDesktop = new wsDialogBase;
    m_pDesktop->wsObject::SetName("wsVDesk");
    m_pDesktop->m_pManager = this;
    m_pDesktop->m_pImageSource = this;
    m_pDesktop->OnCreate();
    m_pDesktop->m_tWndRect = m_tDesktop;
    m_pDesktop->Show(0);

    if (m_pGraphicx)
        m_pGraphicx->Release();
    m_pGraphicx = ekGetPublished<IGraphicx>("IGraphicx");
    return 1;
}

void wsWndMgr::DestroyAll(std::set<wsDialogBase*>& set) {
    while (!set.empty()) {
        wsDialogBase* w = *set.begin();
        if (!TDestroyWindow(w))
            set.erase(w);  // never loop on a window that will not go
    }
}

void wsWndMgr::Free() {
    try {
        // Windows go while the desktop window and the image cache still exist, since a destructor
        // may still release images through the manager.
        DestroyAll(m_tipSet);
        DestroyAll(m_topMostSet);
        DestroyAll(m_normalSet);
        m_topMostList.clear();
        m_normalList.clear();
        m_pActive = nullptr;
        m_pPrevActive = nullptr;
        m_pTipWindow = nullptr;
        m_pTipCtrl = nullptr;
        delete m_pDesktop;
        m_pDesktop = nullptr;
        m_cache.Reset();
        m_hMainWnd = nullptr;
        m_hImc = nullptr;
    } catch (...) {
        wsReportException("wsWndMgr::Free", "Unexpected Exception");
    }
}

// An id is the cache handle plus one: handle 0 becomes id 1, so the other methods can treat
// anything below 1, including the -1 of a failed load, as no image.
int wsWndMgr::LoadImage(const char* path, const ekRecolorKey* key) {
    if (!path || !*path)
        return -1;
    const int handle = m_cache.Open(path, key, 0);
    if (handle < 0)
        return -1;
    NextImageSerial(handle);
    return handle + 1;
}

void wsWndMgr::ReleaseImage(int id) {
    if (id < 1)
        return;
    m_cache.Close(Handle(id));
    NextImageSerial(Handle(id));
}

// All handles draw on one counter, so a handle closed and reused for another image gets a new
// serial, and a caller that remembers the old one can tell the difference. Gaps in the table are
// filled with 0, which GetImageSerial also gives for an unknown id.
void wsWndMgr::NextImageSerial(int handle) {
    if (size_t(handle) >= m_imageSerials.size())
        m_imageSerials.resize(size_t(handle) + 1, 0);
    m_imageSerials[size_t(handle)] = ++m_nImageSerial;
}

uint32_t wsWndMgr::GetImageSerial(int id) {
    return id >= 1 && size_t(Handle(id)) < m_imageSerials.size() ? m_imageSerials[size_t(Handle(id))] : 0;
}

int wsWndMgr::GetFrameCount(int id) { return id >= 1 ? m_cache.GetFrameCount(Handle(id)) : 0; }

void wsWndMgr::SetFrame(int id, int index) {
    if (id >= 1)
        m_cache.SetFrame(Handle(id), index);
}

void wsWndMgr::AdvanceFrame(int id, int backwards) {
    if (id >= 1)
        m_cache.StepFrame(Handle(id), backwards, 1);
}

void wsWndMgr::DrawImage(int id, int x, int y, ekPixelBuffer* surface) {
    const ekSprite* sprite = GetFrame(id);
    if (!sprite)
        return;
    // An alpha of -1, the value outside a fade, draws at full strength, as does any other value
    // outside 0 to 255.
    const int alpha = m_nAlpha < 0 || m_nAlpha > 255 ? 255 : m_nAlpha;
    ekDrawSprite(x, y, sprite, surface, uint8_t(alpha));
}

ekSprite* wsWndMgr::GetFrame(int id) { return id >= 1 ? m_cache.GetCurrentSprite(Handle(id)) : nullptr; }

ekMGFFFrame* wsWndMgr::GetFrameRecord(int id) { return id >= 1 ? m_cache.GetCurrentFrame(Handle(id)) : nullptr; }

int wsWndMgr::HitTestPixel(int id, int x, int y) {
    const ekSprite* sprite = GetFrame(id);
    return sprite ? ekSpriteHitTest(sprite, x, y) : 0;
}

void wsWndMgr::GetFrameSize(int id, int* w, int* h) {
    const ekSprite* sprite = GetFrame(id);
    if (!sprite)
        return;
    if (w)
        *w = sprite->width;
    if (h)
        *h = sprite->height;
}

void wsWndMgr::GetFrameOffset(int id, int* x, int* y) {
    if (id >= 1)
        m_cache.GetFrameOffset(Handle(id), x, y);
}

// Looks the pointer up without following it, so it may be asked about a window that is already
// deleted.
int wsWndMgr::IsWindow(wsDialogBase* w) const {
    return w && (m_normalSet.count(w) || m_tipSet.count(w) || m_topMostSet.count(w)) ? 1 : 0;
}

wsDialogBase* wsWndMgr::FindWindow(const char* name) {
    if (!name)
        return nullptr;
    for (const std::set<wsDialogBase*>* set : {&m_normalSet, &m_topMostSet, &m_tipSet})
        for (wsDialogBase* w : *set)
            if (std::strncmp(w->m_szName, name, wsObject::kNameSize) == 0)
                return w;
    return nullptr;
}

void wsWndMgr::GetCursorPos(int* x, int* y) const {
    if (x)
        *x = m_nMouseX;
    if (y)
        *y = m_nMouseY;
}

wsDialogBase* wsWndMgr::GetTopLevelWindow(wsDialogBase* w) const {
    if (!w)
        return nullptr;
    // A parent that is no live window ends the chain like the desktop;
    // the bound stops a chain that loops.
    for (size_t steps = 0; steps <= m_normalSet.size() + m_topMostSet.size(); ++steps) {
        wsDialogBase* parent = w->m_pParent;
        if (!parent || parent == m_pDesktop || !IsWindow(parent))
            break;
        w = parent;
    }
    return w;
}

void wsWndMgr::EnableIme(int flag) {
    platform::CurrentInputMethod().Associate(m_hMainWnd, flag ? m_hImc : nullptr);
}

bool wsWndMgr::AddWindow(wsDialogBase* w, const char* name, int flags, int x, int y, int width, int height,
                         wsDialogBase* parent) {
    w->m_pManager = this;
    w->m_pImageSource = this;
    w->m_pParent = parent;
    // Calls the base version directly, so OnCreate can read the name but an override of SetName
    // does not run yet. The virtual call at the end reaches the override once the window is set
    // up.
    w->wsObject::SetName(name);
    w->m_tWndRect = ekRect{x, y, x + width, y + height};
    w->Show(0);
    // A window that was never on screen has no fade-out to run.
    w->m_dwShowTime = ekGetTime() - (wsDialogBase::kFadeMs + 1);
    if (flags & kWndTip) {
        w->m_bTipWindow = 1;
        w->m_pParent = nullptr;
        m_tipSet.insert(w);
    } else {
        const bool topMost = (flags & kWndTopMost) != 0;
        (topMost ? m_topMostSet : m_normalSet).insert(w);
        // The new window goes to the front of its list. A child is in neither z-order list, and
        // with a parent that is no live window it is entered in the set alone.
        if (IsTopLevelParent(parent))
            (topMost ? m_topMostList : m_normalList).push_back(w);
        else if (IsWindow(parent))
            parent->m_vecChildWnds.push_back(w);
    }
    // TDestroyWindow deletes a window only if it finds it in a set, so the insertion has to come
    // before this. After false the pointer must not be used.
    if (!w->OnCreate()) {
        TDestroyWindow(w);  // out of its set, its list and its parent
        return false;
    }
    w->SetName(name);
    return true;
}

// The window leaves the lists, the active, previous and tip fields and the sets before the delete,
// so code run by its destructor cannot find it there. Until then w is compared but not followed,
// so a stale pointer gives 0.
int wsWndMgr::TDestroyWindow(wsDialogBase* w) {
    try {
        if (!w)
            return 0;
        Erase(m_normalList, w);
        Erase(m_topMostList, w);
        if (m_pActive == w)
            m_pActive = nullptr;
        if (m_pPrevActive == w)
            m_pPrevActive = nullptr;
        if (m_pTipWindow == w)
            m_pTipWindow = nullptr;
        const size_t found = m_normalSet.erase(w) + m_topMostSet.erase(w) + m_tipSet.erase(w);
        if (!found)
            return 0;
        delete w;
        return 1;
    } catch (...) {
        wsReportException("wsWndMgr::TDestroyWindow", "Unexpected Exception");
        return 0;
    }
}

void wsWndMgr::TBringWindowToTop(wsDialogBase* w) {
    try {
        BringToTop(w);
    } catch (...) {
        wsReportException("wsWndMgr::TBringWindowToTop", "Exception In TBringWindowToTop()!!!");
    }
}

// Raises and records the top-level window, but calls Activate on w itself. The raise comes before
// the test for the active window, so an active window that was covered still moves to the front.
void wsWndMgr::BringToTop(wsDialogBase* w) {
    if (!IsWindow(w) || !w->IsVisible() || w->m_bTipWindow)
        return;
    wsDialogBase* top = GetTopLevelWindow(w);
    if (!top)
        return;
    std::vector<wsDialogBase*>& list = IsTopMost(top) ? m_topMostList : m_normalList;
    if (Erase(list, top))
        list.push_back(top);
    if (w == m_pActive)
        return;
    if (IsWindow(m_pActive))
        m_pActive->Activate(0);
    w->Activate(1);
    m_pPrevActive = m_pActive;
    m_pActive = top;
}

int wsWndMgr::ShowWindow(wsDialogBase* w, int show) {
    if (!IsWindow(w))
        return 0;
    // The successor has to be found while w is still visible, because GetNextWindow returns null
    // for a hidden window. m_pPrevActive only decides whether to look for one.
    if (!show && w == m_pActive) {
        if (m_pPrevActive)
            TBringWindowToTop(GetNextWindow(w, 1));
        else
            m_pActive = nullptr;
    }
    w->Show(show);
    // Follows Show because BringToTop ignores a hidden window.
    if (show)
        TBringWindowToTop(w);
    return 1;
}

void wsWndMgr::MoveWindow(wsDialogBase* w, int x, int y, int width, int height, int level) {
    if (!IsWindow(w))
        return;
    int dx = x - w->m_tWndRect.left, dy = y - w->m_tWndRect.top;
    const ekRect& cap = w->m_tCaption;
    // The caption keeps at least one pixel inside the clip rectangle, so the
    // window can always be dragged back.
    if (cap.right > cap.left && cap.bottom > cap.top) {
        // With a clip of 0 to 800 and a caption from 100 to 300, a dx of 750 would put the left
        // edge at 850, so dx becomes 699 and the edge 799. A dx of -400 becomes -299, which leaves
        // the exclusive right edge at 1.
        if (cap.left + dx >= m_tClip.right - 1)
            dx = m_tClip.right - cap.left - 1;
        else if (cap.right + dx < m_tClip.left + 1)
            dx = m_tClip.left - cap.right + 1;
        if (cap.top + dy >= m_tClip.bottom - 1)
            dy = m_tClip.bottom - cap.top - 1;
        else if (cap.bottom + dy < m_tClip.top + 1)
            dy = m_tClip.top - cap.bottom + 1;
    }
    if (dx || dy)
        w->MoveBy(dx, dy);
    if (width != w->Width() || height != w->Height())
        w->SetSize(width, height);
    if (w->m_bTipWindow)
        return;
    // Erase fails for a child, which is in neither list, so it keeps its level. Set and list
    // change together because IsTopMost reads the set while drawing reads the list. The window
    // lands at the front of its new list.
    if (level == kWndTopMost && Erase(m_normalList, w)) {
        m_topMostList.push_back(w);
        m_normalSet.erase(w);
        m_topMostSet.insert(w);
    } else if (level == 0 && Erase(m_topMostList, w)) {
        m_normalList.push_back(w);
        m_topMostSet.erase(w);
        m_normalSet.insert(w);
    }
}

// Backwards tries the parent, which may be the desktop, then the visible windows behind, going
// from the top-most list into the normal one. Forwards tries a child, then the windows in front,
// going from normal to top-most. Neither direction wraps around, so the ends give null.
wsDialogBase* wsWndMgr::GetNextWindow(wsDialogBase* w, int backwards) {
    if (!IsWindow(w) || !w->IsVisible())
        return nullptr;
    wsDialogBase* parent = w->m_pParent;
    const bool liveParent = parent && parent != m_pDesktop && IsWindow(parent);
    if (liveParent && !parent->IsVisible())
        return nullptr;
    auto firstVisible = [](const std::vector<wsDialogBase*>& list, int from, int step) -> wsDialogBase* {
        for (int i = from; i >= 0 && i < int(list.size()); i += step)
            if (list[size_t(i)]->IsVisible())
                return list[size_t(i)];
        return nullptr;
    };
    if (backwards) {
        if (liveParent || (parent && parent == m_pDesktop))
            return parent;
        if (IsTopMost(w)) {
            if (wsDialogBase* n = firstVisible(m_topMostList, IndexOf(m_topMostList, w) - 1, -1))
                return n;
            return firstVisible(m_normalList, int(m_normalList.size()) - 1, -1);
        }
        const int at = IndexOf(m_normalList, w);
        return at < 0 ? nullptr : firstVisible(m_normalList, at - 1, -1);
    }
    if (wsDialogBase* child = w->GetChildWindow(-1))
        return child;
    if (IsTopMost(w)) {
        const int at = IndexOf(m_topMostList, w);
        return at < 0 ? nullptr : firstVisible(m_topMostList, at + 1, 1);
    }
    const int at = IndexOf(m_normalList, w);
    if (at >= 0)
        if (wsDialogBase* n = firstVisible(m_normalList, at + 1, 1))
            return n;
    return firstVisible(m_topMostList, 0, 1);
}

wsDialogBase* wsWndMgr::TWindowFromPoint(int x, int y) {
    try {
        return WindowFromPoint(x, y);
    } catch (...) {
        wsReportException("wsWndMgr::TWindowFromPoint", "Exception In TWindowFromPoint()!!!");
        return nullptr;
    }
}

// Goes from front to back, so the first hit is the window seen on top. The child that
// GetChildWindow(-1) gives is tried before its parent, even for points outside the parent.
wsDialogBase* wsWndMgr::WindowFromPoint(int x, int y) {
    for (const std::vector<wsDialogBase*>* list : {&m_topMostList, &m_normalList}) {
        // By index, checked each step: a hit test may change the lists.
        for (size_t i = list->size(); i-- > 0;) {
            if (i >= list->size())
                continue;
            wsDialogBase* w = (*list)[i];
            if (!w->IsVisible())
                continue;
            if (w->GetChildWindowCount() > 0) {
                wsDialogBase* child = w->GetChildWindow(-1);
                if (child && child->HitTest(x, y))
                    return child;
            }
            if (w->HitTest(x, y))
                return w;
        }
    }
    return nullptr;
}

// The window, its children and the controls of both follow their own anchors for the same change
// of size. Children of a child are not visited.
void wsWndMgr::ReAnchor(wsDialogBase* w, int oldWidth, int oldHeight, int width, int height) {
    const int dw = width - oldWidth, dh = height - oldHeight;
    int dx, dy;
    AnchorOffset(w->m_nAnchor, dw, dh, &dx, &dy);
    if (dx || dy)
        w->MoveBy(dx, dy);
    AnchorControls(w, dw, dh);
    for (wsDialogBase* child : w->m_vecChildWnds) {
        if (!IsWindow(child))
            continue;
        AnchorOffset(child->m_nAnchor, dw, dh, &dx, &dy);
        if (dx || dy)
            child->MoveBy(dx, dy);
        AnchorControls(child, dw, dh);
    }
}

void wsWndMgr::SetDesktopSize(int width, int height) {
    const int oldWidth = m_tDesktop.right - m_tDesktop.left, oldHeight = m_tDesktop.bottom - m_tDesktop.top;
    if (width == oldWidth && height == oldHeight)
        return;
    for (const std::vector<wsDialogBase*>* list : {&m_normalList, &m_topMostList}) {
        // Works on a copy because OnDesktopResize may open or close windows; a closed one then
        // fails IsWindow.
        const std::vector<wsDialogBase*> windows = *list;
        for (wsDialogBase* w : windows) {
            if (!IsWindow(w))
                continue;
            ReAnchor(w, oldWidth, oldHeight, width, height);
            w->OnDesktopResize(width, height);
        }
    }
    // Updated last, so during OnDesktopResize GetDesktopRect still gives the old size and the new
    // one comes from the arguments.
    m_tDesktop.right = m_tDesktop.left + width;
    m_tDesktop.bottom = m_tDesktop.top + height;
}

int wsWndMgr::SetTipWindow(wsDialogBase* tip, unsigned delayMs) {
    if (!IsTipWindow(tip))
        return 0;
    if (IsWindow(m_pTipWindow))
        ShowWindow(m_pTipWindow, 0);
    m_pTipWindow = tip;
    m_nTipDelay = delayMs;
    m_nTipTime = 0;
    ShowWindow(tip, 0);
    return 1;
}

// The hook is not owned and has to be removed before it is destroyed. One added twice is asked
// twice and needs two removals.
void wsWndMgr::AddMessageHook(wsMessageHook* hook) {
    if (hook)
        m_hooks.push_back(hook);
}

int wsWndMgr::RemoveMessageHook(wsMessageHook* hook) {
    auto it = std::find(m_hooks.begin(), m_hooks.end(), hook);
    if (it == m_hooks.end())
        return 0;
    m_hooks.erase(it);
    return 1;
}

// OnEvent compares m_pTipCtrl with the control under the mouse, and a stale pointer could match a
// new control at the same address.
void wsWndMgr::ForgetControl(wsControl* ctrl) {
    if (m_pTipCtrl == ctrl)
        m_pTipCtrl = nullptr;
}
