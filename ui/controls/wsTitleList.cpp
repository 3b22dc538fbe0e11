/*
 * Shows a window of text rows over m_Items and turns clicks and the wheel into selection and
 * scrolling. Rows are counted on screen, and adding m_nFirstRow gives the item index, in OnEvent
 * as in Draw. SetItems returns the view to the top and drops the hover but leaves the last
 * selection in place. Text appears only once LoadFont has succeeded.
 */
#include "ui/controls/wsTitleList.h"

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsTitleList::~wsTitleList() {
    wsReleaseImage(this, &m_nBarImage);
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

// The list holds one font at a time and releases it here before asking again, or in the
// destructor.
bool wsTitleList::LoadFont() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    return m_pFont != nullptr;
}

int wsTitleList::LoadSelectionBar(const char* path) {
    wsReleaseImage(this, &m_nBarImage);
    m_nBarImage = wsLoadImage(this, path);
    return m_nBarImage;
}

void wsTitleList::SetItems(const std::vector<std::string>& items) {
    m_Items = items;
    m_nFirstRow = 0;
    m_nHoverRow = -1;
    m_nHoverState = kHoverNone;
}

void wsTitleList::SetSelected(int index) {
    if (m_Items.empty() || index < 0 || index >= int(m_Items.size()))
        return;
    // A copy, so the text outlives a later SetItems. Text and index are both stored before the
    // parent is told.
    m_strSelected = m_Items[size_t(index)];
    m_nSelected = index;
    wsNotifyParent(this, kNotifySelected);
}

int wsTitleList::GetMaxFirstRow() const {
    // Ten items give 4. Fewer than six give a negative number, which fails the wheel-down test in
    // OnEvent, so a short list stays put.
    return m_Items.empty() ? 0 : int(m_Items.size()) - kVisibleRows;
}

bool wsTitleList::SetFirstRow(int row) {
    if (m_Items.empty() || row < 0 || row > int(m_Items.size()))
        return false;
    m_nFirstRow = row;
    return true;
}

int wsTitleList::RowAt(int y) const {
    const int dy = y - m_tWndRect.top;
    // 40 px below the top is row 40 / 17 = 2. The sign is tested first because -5 / 17 would round
    // to row 0.
    return dy < 0 ? -1 : dy / kRowHeight;
}

int wsTitleList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown: {
        if (!inside || m_Items.empty())
            return 0;
        const int row = RowAt(y);
        if (!HoldsItem(row)) {
            m_nHoverRow = -1;
            return 0;
        }
        m_nHoverRow = row;
        m_nHoverState = kHoverOn;
        SetSelected(m_nFirstRow + row);
        return 1;
    }
    case kMouseMoved: {
        const int row = inside ? RowAt(y) : -1;
        // A move off the items changes nothing, so the bar stays on the last hovered row.
        if (HoldsItem(row)) {
            m_nHoverRow = row;
            m_nHoverState = kHoverOn;
        }
        return 0;
    }
    case kInputWheelUp:
        if (!inside)
            return 0;
        // The wheel answers 1 anywhere inside the list, even when the first row is already at its
        // limit.
        if (m_nFirstRow > 0)
            --m_nFirstRow;
        return 1;
    case kInputWheelDown:
        if (!inside)
            return 0;
        if (m_nFirstRow < GetMaxFirstRow())
            ++m_nFirstRow;
        return 1;
    default:
        return 0;
    }
}

void wsTitleList::Draw(ekPixelBuffer* surface) {
    if (m_Items.empty())
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    for (int i = 0; i < kVisibleRows; ++i) {
        const int index = m_nFirstRow + i;
        if (index >= int(m_Items.size()))
            break;
        // Drawn before the text so that the text lies on top. The hover is a screen row, so
        // scrolling moves the items under a bar that stays in place.
        if (i == m_nHoverRow && (m_nHoverState == 1 || m_nHoverState == kHoverOn) && m_pImageSource)
            m_pImageSource->DrawImage(m_nBarImage, left, top + kRowHeight * i, surface);
        if (!m_pFont)
            continue;
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(1);
        m_pFont->SetTextColor(0xFFFF);
        m_pFont->SetFontSize(wsGetDefaultFontSize());
        m_pFont->DrawText(left + 4, top + kRowHeight * i + 1, m_Items[size_t(index)].c_str(), 0);
        m_pFont->ReleaseTarget();
    }
}
