/*
 * Keeps a menu's rows as image ids, stacks them from top to bottom and turns mouse events on them
 * into a click report. CreateItems comes first, then SetItem fills the rows; SetBackImages goes
 * after CreateItems, because both set the top of the first row. ItemAt and Draw walk the rows with
 * the same running top and skip hidden items alike, so they must change together. OnEvent sets the
 * row states from which Draw picks the images.
 */
#include "ui/dialogs/wsPopupMenu.h"

#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

wsPopupMenu::~wsPopupMenu() {
    FreeItems();
    Release(&m_nTopBorder);
    Release(&m_nBottomBorder);
}

void wsPopupMenu::Release(int* id) {
    if (m_pImageSource)
        m_pImageSource->ReleaseImage(*id);
    *id = -1;
}

void wsPopupMenu::ReleaseItemImages() {
    for (wsPopupItem& item : m_vecItems)
        for (int& id : item.images)
            Release(&id);
}

// The highlight and press images set by the owner go too, so an overlay menu needs them set again
// afterwards. Style 0 makes Draw return at once.
void wsPopupMenu::FreeItems() {
    ReleaseItemImages();
    Release(&m_nHighlightImage);
    Release(&m_nPressImage);
    m_vecItems.clear();
    m_nStyle = 0;
}

int wsPopupMenu::CreateItems(int style, int count, const ekRect* firstRow) {
    if (!style || count <= 0 || !firstRow) {
        FreeItems();
        return 0;
    }
    // The items hold bare ids that nothing frees when they are destroyed, so their images are
    // released before assign replaces them. The highlight and press images survive a successful
    // rebuild.
    ReleaseItemImages();
    m_vecItems.assign(size_t(count), wsPopupItem());
    for (int i = 0; i < count; ++i)
        m_vecItems[size_t(i)].id = i;
    m_nStyle = style;
    m_nRowHeight = firstRow->bottom - firstRow->top;
    m_nItemLeft = firstRow->left;
    m_nItemTop = firstRow->top;
    return 1;
}

const wsPopupItem* wsPopupMenu::GetItem(int index) const {
    return IsItem(index) ? &m_vecItems[size_t(index)] : nullptr;
}

void wsPopupMenu::SetItem(int index, int id, const char* normal, const char* hover, const char* pressed,
                          const char* hiddenImage, int hidden) {
    if (!IsItem(index))
        return;
    wsPopupItem& item = m_vecItems[size_t(index)];
    const char* paths[4] = {normal, hover, pressed, hiddenImage};
    for (int i = 0; i < 4; ++i) {
        Release(&item.images[i]);
        if (m_pImageSource)
            item.images[i] = m_pImageSource->LoadImage(paths[i], nullptr);
    }
    item.id = id;
    SetItemHidden(index, hidden);
}

void wsPopupMenu::SetItemHidden(int index, int flag) {
    if (!IsItem(index))
        return;
    wsPopupItem& item = m_vecItems[size_t(index)];
    item.hidden = flag != 0;
    item.state = item.hidden ? wsPopupItem::kHidden : wsPopupItem::kNormal;
}

int wsPopupMenu::SetBackImages(const char* top, const char* bottom) {
    Release(&m_nTopBorder);
    Release(&m_nBottomBorder);
    if (!m_pImageSource)
        return 0;
    m_nTopBorder = m_pImageSource->LoadImage(top, nullptr);
    if (m_nTopBorder < 1)
        return 0;
    m_nBottomBorder = m_pImageSource->LoadImage(bottom, nullptr);
    if (m_nBottomBorder < 1)
        return 0;
    // The rows move under the top border only when both borders have loaded; a failure leaves
    // m_nItemTop as it was.
    int h = 0;
    m_pImageSource->GetFrameSize(m_nTopBorder, nullptr, &h);
    m_nItemTop = h;
    return 1;
}

void wsPopupMenu::PopupAt(int x, int y) {
    ekRect desk{0, 0, 800, 600};
    if (m_pManager)
        desk = m_pManager->GetDesktopRect();
    int left = desk.left + x, top = desk.top + y;
    if (left + Width() > desk.right)
        left = desk.right - Width();
    // With a desktop 600 high and a menu 200 high, y = 400 would end at 600, past 540, so the top
    // becomes 600 - 60 - 200 = 340.
    if (top + Height() > desk.bottom - kBottomMargin)
        top = desk.bottom - kBottomMargin - Height();
    MoveBy(left - m_tWndRect.left, top - m_tWndRect.top);
}

void wsPopupMenu::ShowMenu(int flag) {
    // A click in kStyleOverlay leaves its row at kHover, so the shown rows are set back to normal
    // on opening.
    if (flag)
        for (wsPopupItem& item : m_vecItems)
            if (!item.hidden)
                item.state = wsPopupItem::kNormal;
    Show(flag);
}

int wsPopupMenu::ItemAt(int x, int y) const {
    if (m_nRowHeight <= 0 || x < m_tWndRect.left + m_nItemLeft || x >= m_tWndRect.right)
        return -1;
    // With m_nItemTop 10, rows 20 high and item 1 hidden, item 0 covers 10 to 29 below the
    // window's top and item 2 covers 30 to 49, so a point 35 down gives 2.
    int rowTop = m_tWndRect.top + m_nItemTop;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_vecItems[size_t(i)].hidden)
            continue;
        if (y >= rowTop && y < rowTop + m_nRowHeight)
            return i;
        rowTop += m_nRowHeight;
    }
    return -1;
}

int wsPopupMenu::HitTest(int x, int y) { return m_bVisible && wsRect::Contains(x, y, &m_tWndRect); }

int wsPopupMenu::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (!wsRect::Contains(x, y, &m_tWndRect))
        return 0;
    const int hit = ItemAt(x, y);
    switch (code) {
    case kLButtonDown:
        if (hit >= 0)
            m_vecItems[size_t(hit)].state = wsPopupItem::kPressed;
        // A press inside the window but beside the rows is consumed as well.
        return 1;
    case kLButtonUp: {
        if (hit < 0)
            return 1;
        wsPopupItem& item = m_vecItems[size_t(hit)];
        // The state and m_nLastClicked are settled before Notify, so the owner's handler already
        // sees them; the menu is hidden only after the report.
        item.state = m_nStyle == kStyleOverlay ? wsPopupItem::kHover : wsPopupItem::kNormal;
        m_nLastClicked = hit;
        Notify(kNotifyClick, item.id, nullptr);
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return 1;
    }
    case kMouseMoved:
        for (int i = 0; i < GetItemCount(); ++i) {
            wsPopupItem& item = m_vecItems[size_t(i)];
            if (!item.hidden)
                item.state = i == hit ? wsPopupItem::kHover : wsPopupItem::kNormal;
        }
        return 0;
    default:
        return 0;
    }
}

void wsPopupMenu::Draw(ekPixelBuffer* surface) {
    if (!m_nStyle || !m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    m_pImageSource->DrawImage(m_nBackImage, left, top, surface);
    m_pImageSource->DrawImage(m_nTopBorder, left, top, surface);
    const int rowLeft = left + m_nItemLeft;
    int rowTop = top + m_nItemTop;
    for (const wsPopupItem& item : m_vecItems) {
        if (item.hidden)
            continue;
        if (m_nStyle == kStyleOwnImages) {
            m_pImageSource->DrawImage(item.images[item.state & 3], rowLeft, rowTop, surface);
        } else if (m_nStyle == kStyleOverlay) {
            if (item.state == wsPopupItem::kHover)
                m_pImageSource->DrawImage(m_nHighlightImage, rowLeft, rowTop, surface);
            else if (item.state == wsPopupItem::kPressed)
                m_pImageSource->DrawImage(m_nPressImage, rowLeft, rowTop, surface);
        }
        rowTop += m_nRowHeight;
    }
    // rowTop is now just below the last shown row, so the bottom border moves up as items are
    // hidden.
    m_pImageSource->DrawImage(m_nBottomBorder, rowLeft, rowTop, surface);
}
