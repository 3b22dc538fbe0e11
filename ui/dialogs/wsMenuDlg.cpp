/*
 * Stacks captioned buttons in a column and paints a background to match their number. The control
 * count is the shared measure: AddItem places the next button by it and DrawBackground picks its
 * images by it, so any control added by other means shifts both. The item size must be known
 * before the first AddItem; it comes from OnCreate, SetItemLayout or the middle image.
 */
#include "ui/dialogs/wsMenuDlg.h"

#include "ui/controls/wsMenuButton.h"
#include "ui/core/wsWndMgr.h"

wsMenuDlg::~wsMenuDlg() {
    if (m_pImageSource)
        for (int id : {m_nTopImage, m_nMiddleImage, m_nBottomImage})
            m_pImageSource->ReleaseImage(id);
}

int wsMenuDlg::OnCreate() {
    const int ok = wsDialogBase::OnCreate();
    if (ok) {
        m_nItemWidth = Width();
        m_nItemHeight = Height();
    }
    return ok;
}

void wsMenuDlg::Draw(ekPixelBuffer* surface) {
    // Painted first so that the base class draws the buttons over it.
    DrawBackground(surface);
    wsDialogBase::Draw(surface);
}

void wsMenuDlg::DrawBackground(ekPixelBuffer* surface) {
    const int n = GetControlCount();
    if (n == 0 || !m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    if (n == 1) {
        m_pImageSource->DrawImage(m_nMiddleImage, left, top, surface);
        return;
    }
    int h = 0;
    m_pImageSource->DrawImage(m_nTopImage, left, top, surface);
    m_pImageSource->GetFrameSize(m_nTopImage, nullptr, &h);
    int y = top + h;
    // Four items draw the top, two middles and the bottom; two items skip this loop. Each image
    // starts where the one above it ends.
    for (int i = 0; i < n - 2; ++i) {
        m_pImageSource->DrawImage(m_nMiddleImage, left, y, surface);
        // Cleared so that a size query that writes nothing adds nothing, not the height left from
        // the image before.
        h = 0;
        m_pImageSource->GetFrameSize(m_nMiddleImage, nullptr, &h);
        y += h;
    }
    m_pImageSource->DrawImage(m_nBottomImage, left, y, surface);
}

void wsMenuDlg::OnActivate(int active) {
    if (active)
        return;
    // Activate has already put a focused item into the remembered focus;
    // this covers a deactivation that did not come through it.
    if (m_pManager && m_pManager->GetAutoFocus() && g_pFocusCtrl && g_pFocusCtrl->m_pParent == this) {
        g_pFocusCtrl->SetFocus(0);
        m_pLastFocus = g_pFocusCtrl;
        g_pFocusCtrl = nullptr;
    }
    // Sent last: the owner may hide the menu in answer, and the focus is settled by then.
    Notify(kNotifyDeactivated, 0, nullptr);
}

int wsMenuDlg::SetBackImages(const char* top, const char* middle, const char* bottom) {
    if (!m_pImageSource)
        return 1;
    // Old images are released and their ids reset first, so the call can be repeated to change the
    // look.
    for (int* id : {&m_nTopImage, &m_nMiddleImage, &m_nBottomImage}) {
        m_pImageSource->ReleaseImage(*id);
        *id = -1;
    }
    m_nMiddleImage = m_pImageSource->LoadImage(middle, nullptr);
    // A width already set by OnCreate or SetItemLayout wins over the image's size.
    if (m_nMiddleImage > 0 && m_nItemWidth == 0)
        m_pImageSource->GetFrameSize(m_nMiddleImage, &m_nItemWidth, &m_nItemHeight);
    m_nTopImage = m_pImageSource->LoadImage(top, nullptr);
    m_nBottomImage = m_pImageSource->LoadImage(bottom, nullptr);
    return 1;
}

// Applies to items added afterwards; buttons already made keep their place and size.
void wsMenuDlg::SetItemLayout(int x, int y, int w, int h) {
    m_nItemX = x;
    m_nItemY = y;
    m_nItemWidth = w;
    m_nItemHeight = h;
}

int wsMenuDlg::AddItem(const char* caption, int id) {
    const int step = m_nItemSpacing + m_nItemHeight;
    // The count before creation is the new item's index. With y 5, height 20 and spacing 2, the
    // third item is placed at 5 + 2 * 22 = 49.
    auto* item = TCreateControl<wsMenuButton>(caption, m_nItemX, m_nItemY + GetControlCount() * step, m_nItemWidth,
                                              m_nItemHeight, id);
    if (!item)
        return 0;
    item->SetShowCaption(1);
    // The count now includes the new item, so in that example the bottom lands at 5 + 3 * 22 = 71
    // below the top.
    if (Width() != 0)
        m_tWndRect.bottom = m_tWndRect.top + m_nItemY + GetControlCount() * step;
    return item->m_nCtrlId;
}

// Null for an unknown id and also for a control that is not a button; the setters below rely on
// that.
wsButton* wsMenuDlg::Item(int id) { return dynamic_cast<wsButton*>(GetControl(id)); }

int wsMenuDlg::SetItemImages(int id, const char* normal, const char* hover, const char* disabled) {
    wsButton* item = Item(id);
    if (!item)
        return 0;
    item->SetImages(normal, hover, hover, disabled);
    return 1;
}

void wsMenuDlg::SetItemTip(int id, const char* tip) {
    if (wsButton* item = Item(id))
        item->SetTipText(tip);
}

void wsMenuDlg::SetItemOffset(int id, int pixels) {
    if (wsButton* item = Item(id))
        item->SetPressOffset(pixels);
}

int wsMenuDlg::RemoveAllItems() {
    // With no controls left, the background is not drawn and the next item starts at m_nItemY
    // again.
    DestroyAllCtrl();
    return 1;
}
