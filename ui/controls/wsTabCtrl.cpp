/*
 * Runs a strip of image tabs and shows the controls registered for the chosen one. A press in
 * OnEvent marks a tab, and a release over that same tab goes through SelectTab, which swaps the
 * pages and records the index before the parent hears of it. CreateTabs has to come first, because
 * the setters check their index against m_tabs, and SetLayout has to choose rows or columns before
 * tabs can be placed. Draw and AddPictureKey choose a tab's image by the same rule, with
 * m_nSelected ranking above the tab's own state.
 */
#include "ui/controls/wsTabCtrl.h"

#include <algorithm>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsTabCtrl::~wsTabCtrl() { FreeTabs(); }

void wsTabCtrl::ReleaseImages(Tab& t) {
    for (int& id : t.images)
        wsReleaseImage(this, &id);
}

// Replaces the whole strip, while the layout mode and the registered page controls are kept. A
// count of 0 or less empties everything through FreeTabs instead.
int wsTabCtrl::CreateTabs(int count) {
    if (count <= 0) {
        FreeTabs();
        return 0;
    }
    // The old image ids are given back first, because assign overwrites the slots that hold them.
    for (Tab& t : m_tabs)
        ReleaseImages(t);
    m_tabs.assign(size_t(count), Tab());
    // An index that still fits the new count survives: a selected tab 2 stays selected with 3 tabs
    // and becomes -1 with 2.
    for (int* index : {&m_nPressed, &m_nSelected, &m_nTipTab})
        if (!Valid(*index))
            *index = -1;
    return 1;
}

// Forgets the page controls without deleting or hiding them. The layout mode falls back to free,
// so SetLayout must be called again before new tabs can be placed.
void wsTabCtrl::FreeTabs() {
    for (Tab& t : m_tabs)
        ReleaseImages(t);
    m_tabs.clear();
    m_nSelected = m_nPressed = m_nTipTab = -1;
    m_nLayout = m_nLayoutValue = 0;
    m_pages.clear();
}

void wsTabCtrl::SetTabImages(int index, const char* normal, const char* selected, const char* pressed,
                             const char* disabled) {
    if (!Valid(index))
        return;
    Tab& t = m_tabs[size_t(index)];
    ReleaseImages(t);
    const char* paths[kTabImageCount] = {normal, selected, pressed, disabled};
    for (int i = 0; i < kTabImageCount; ++i)
        t.images[i] = wsLoadImage(this, paths[i]);
}

void wsTabCtrl::SetLayout(int mode, int value) {
    m_nLayout = mode;
    m_nLayoutValue = value;
}

// Every tab gets the same size. In row mode with x = 10 and w = 50, tab 2 lands at 10 + 2 * 50 =
// 110 and all tabs share y. In free mode nothing moves.
void wsTabCtrl::LayoutTabs(int x, int y, int w, int h) {
    if (m_nLayout != kLayoutRow && m_nLayout != kLayoutColumn)
        return;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        Tab& t = m_tabs[i];
        const int n = int(i);
        t.x = m_nLayout == kLayoutRow ? x + n * w : x;
        t.y = m_nLayout == kLayoutColumn ? y + n * h : y;
        t.w = w;
        t.h = h;
    }
}

void wsTabCtrl::SetTabRect(int index, int x, int y, int w, int h) {
    if (!Valid(index) || (m_nLayout != kLayoutRow && m_nLayout != kLayoutColumn))
        return;
    Tab& t = m_tabs[size_t(index)];
    t.x = x;
    t.y = y;
    t.w = w;
    t.h = h;
}

void wsTabCtrl::HideTab(int index, int hidden) {
    if (Valid(index))
        m_tabs[size_t(index)].hidden = hidden != 0;
}

void wsTabCtrl::SetTabTipText(int index, const char* text) {
    if (Valid(index))
        m_tabs[size_t(index)].tip = text ? text : "";
}

// One index may hold several controls, which ShowPage switches together. The strip keeps plain
// pointers and does not own them.
void wsTabCtrl::AddPageControl(int index, wsControl* ctrl) {
    if (Valid(index) && ctrl)
        m_pages.emplace(index, ctrl);
}

void wsTabCtrl::ShowPage(int index, int show) {
    auto range = m_pages.equal_range(index);
    for (auto it = range.first; it != range.second; ++it) {
        // A page control the dialog has destroyed since is passed over.
        const std::vector<wsControl*>* live = m_pParent ? &m_pParent->m_vecCtrls : nullptr;
        // The pointer is only compared until it turns up in the parent's list, and Show is called
        // after that. Without a parent there is no list, so no control is switched.
        if (live && std::find(live->begin(), live->end(), it->second) != live->end())
            it->second->Show(show);
    }
}

int wsTabCtrl::SelectTab(int index) {
    if (!Valid(index))
        return 0;
    // All pages are hidden before the chosen one is shown, so a control registered under two tabs
    // ends up visible when either is selected.
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        ShowPage(int(i), 0);
        m_tabs[i].state = kTabNormal;
    }
    m_tabs[size_t(index)].state = kTabSelected;
    ShowPage(index, 1);
    m_nSelected = index;
    return 1;
}

void wsTabCtrl::HideTabPage(int index) { ShowPage(index, 0); }
void wsTabCtrl::ShowTabPage(int index) { ShowPage(index, 1); }

void wsTabCtrl::HideWithPages() {
    for (size_t i = 0; i < m_tabs.size(); ++i)
        ShowPage(int(i), 0);
    m_bVisible = 0;
}

void wsTabCtrl::ShowWithPage(int index) {
    if (!Valid(index))
        return;
    m_bVisible = 1;
    SelectTab(index);
}

bool wsTabCtrl::TabContains(const Tab& t, int x, int y) const {
    // The size becomes right and bottom edges here: a tab at x = 50 with w = 40 ends at 90.
    return wsInLocalRect(this, ekRect{t.x, t.y, t.x + t.w, t.y + t.h}, x, y);
}

void wsTabCtrl::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const Tab& t = m_tabs[i];
        if (t.hidden)
            continue;
        // m_nSelected decides before the tab's own state, so the selected tab keeps its look after
        // CreateTabs or OnMouseLeave has set that state to normal.
        const int state = int(i) == m_nSelected ? kTabSelected : t.state;
        // The range check keeps a state outside the four slots from indexing past images; -1 is
        // also the value of an unfilled slot.
        const int image = state >= 0 && state < kTabImageCount ? t.images[state] : -1;
        m_pImageSource->DrawImage(image, m_tWndRect.left + t.x, m_tWndRect.top + t.y, surface);
    }
}

int wsTabCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown: {
        if (!inside)
            return 0;
        wsFocusSelf(this);
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            Tab& t = m_tabs[i];
            // The selected tab is passed over, so clicking it again neither changes its state nor
            // notifies the parent. Where tabs overlap, the lowest index takes the press.
            if (int(i) == m_nSelected || t.hidden || !TabContains(t, x, y))
                continue;
            if (t.state == kTabSelected || t.state == kTabDisabled)
                return 0;
            m_nPressed = int(i);
            t.state = kTabPressed;
            return 1;
        }
        return 0;
    }
    case kLButtonUp: {
        // The state is tested as well as the index, because OnMouseLeave resets only the state. A
        // press that was cancelled that way selects nothing on release.
        if (!Valid(m_nPressed) || m_tabs[size_t(m_nPressed)].state != kTabPressed)
            return 0;
        Tab& t = m_tabs[size_t(m_nPressed)];
        if (TabContains(t, x, y)) {
            t.state = kTabSelected;
            SelectTab(m_nPressed);
            // Sent after SelectTab, so a parent that asks GetCurSel in its handler gets the new
            // tab.
            wsNotifyParent(this, kNotifySelect);
        } else {
            t.state = kTabNormal;
        }
        return 1;
    }
    case kMouseMoved:
        if (inside) {
            // Cleared before the search, so a gap between tabs gives no tip.
            m_nTipTab = -1;
            for (size_t i = 0; i < m_tabs.size(); ++i)
                if (TabContains(m_tabs[i], x, y)) {
                    m_nTipTab = int(i);
                    break;
                }
        }
        return 0;
    default:
        return 0;
    }
}

void wsTabCtrl::OnMouseLeave() {
    m_bMouseOver = 0;
    if (Valid(m_nPressed) && m_tabs[size_t(m_nPressed)].state != kTabNormal)
        m_tabs[size_t(m_nPressed)].state = kTabNormal;
}

const char* wsTabCtrl::GetTipText() { return Valid(m_nTipTab) ? m_tabs[size_t(m_nTipTab)].tip.c_str() : nullptr; }

// Mirrors Draw: a hidden tab adds just its flag, a shown one its place and chosen image. Anything
// new that Draw reads needs adding here too, or different pictures could share a key.
void wsTabCtrl::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_tabs.size());
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const Tab& t = m_tabs[i];
        key.Add(t.hidden);
        if (t.hidden)
            continue;
        const int state = int(i) == m_nSelected ? kTabSelected : t.state;
        key.Add(t.x);
        key.Add(t.y);
        AddImageKey(key, state >= 0 && state < kTabImageCount ? t.images[state] : -1);
    }
}
