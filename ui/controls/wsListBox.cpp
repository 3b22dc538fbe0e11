/*
 * Shows a window of m_nVisibleRows text rows, starting at m_nTopItem, over a longer list, with one
 * selected item. Mouse positions become item indexes through RowAt, and Draw places rows by the
 * inverse of the same sum, so both must use the same row height and top item. Clicks and arrow
 * keys change the selection first and then tell the parent, which can therefore read the new state
 * from its handler. Selection and top are plain indexes that inserting and deleting leave alone.
 */
#include "ui/controls/wsListBox.h"

#include <algorithm>

#include "engine/raster/ekSpriteDraw.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

wsListBox::wsListBox() {
    m_pFont = wsQueryFont();
    // Kept at 1 or more because SetSize and RowAt divide by it.
    m_nItemHeight = std::max(1, (m_pFont ? m_pFont->GetCharHeight() : m_nTextSize) + 2);
}

wsListBox::~wsListBox() {
    wsReleaseImage(this, &m_nBackImage);
    wsReleaseImage(this, &m_nSelectImage);
    if (m_pFont)
        m_pFont->Release();
}

void wsListBox::SetSize(int w, int h) {
    wsControl::SetSize(w, h);
    // A row that fits only in part is not counted: a height of 100 with rows of 14 gives 7.
    m_nVisibleRows = h / m_nItemHeight;
}

void wsListBox::InsertItem(const char* text, int position) {
    if (!text || !*text || GetCount() >= kMaxItems || position < 0 || position > kAppend)
        return;
    // With 5 items, position 3 inserts before the fourth, while 9 and kAppend both add at the end.
    const size_t at = position == kAppend || position > GetCount() ? m_vecItems.size() : size_t(position);
    m_vecItems.insert(m_vecItems.begin() + long(at), text);
}

void wsListBox::DeleteItem(int index) {
    if (IsItem(index))
        m_vecItems.erase(m_vecItems.begin() + index);
}

void wsListBox::ResetContent() {
    m_vecItems.clear();
    m_nTopItem = m_nSelection = 0;
}

void wsListBox::SetCurSel(int index) {
    if (IsItem(index))
        m_nSelection = index;
}

// The selection can lie past the end after a deletion, or be 0 in an empty list, hence the test.
const char* wsListBox::GetCurSelText() const { return IsItem(m_nSelection) ? m_vecItems[size_t(m_nSelection)].c_str() : ""; }

void wsListBox::SetItemHeight(int h) {
    if (h < 1)
        return;
    m_nItemHeight = h;
    m_nVisibleRows = Height() / h;
}

int wsListBox::SetSelectImage(const char* path) {
    wsReleaseImage(this, &m_nSelectImage);
    m_nSelectImage = wsLoadImage(this, path);
    return m_nSelectImage > 0;
}

void wsListBox::SetTopIndex(int index) {
    const int count = GetCount();
    if (index < 0 || index > count)
        return;
    // The last page stays full: with 20 items and 7 visible rows, index 18 becomes 13. A list that
    // fits entirely starts at 0.
    if (count <= m_nVisibleRows)
        m_nTopItem = 0;
    else
        m_nTopItem = index > count - m_nVisibleRows ? count - m_nVisibleRows : index;
}

// With the list's top at 100, rows of 14 and top item 3, y 131 gives 31 / 14 + 3 = 5. The result
// may lie past the last item, so callers check it with IsItem, and they check the rectangle first
// because division rounds towards zero just above the top.
int wsListBox::RowAt(int y) const { return (y - m_tWndRect.top) / m_nItemHeight + m_nTopItem; }

int wsListBox::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown:
    case kLButtonDblClk: {
        if (!inside)
            return 0;
        const int row = RowAt(y);
        if (IsItem(row)) {
            m_nSelection = row;
            wsNotifyParent(this, code == kLButtonDown ? kNotifySelect : kNotifyDoubleClick);
        }
        // Sent for a click below the last item too, where the selection stays as it was. On a row
        // it follows the select or double click report.
        wsNotifyParent(this, int(code));
        // Not a Tab stop, yet the arrows act only while focused: the click
        // gives them to the list.
        wsTakeKeys(this);
        return 1;
    }
    case kMouseMoved:
        // Hovering moves the selection without telling the parent.
        if (inside && m_bHoverSelect && IsItem(RowAt(y)))
            m_nSelection = RowAt(y);
        return 0;
    case wsKeyPress(kScanUp):
        if (!m_bFocus)
            return 0;
        if (m_nSelection > 0) {
            --m_nSelection;
            wsNotifyParent(this, kNotifySelect);
            if (m_nSelection < m_nTopItem && m_nTopItem > 0) {
                --m_nTopItem;
                wsNotifyParent(this, kNotifyScroll);
            }
        }
        return 1;
    case wsKeyPress(kScanDown):
        if (!m_bFocus)
            return 0;
        if (m_nSelection < GetCount() - 1) {
            ++m_nSelection;
            wsNotifyParent(this, kNotifySelect);
            // The window moves one row once the selection passes its end and a further item exists
            // to show. With 7 visible rows from item 0, stepping from 6 to 7 in a list of at least
            // 8 makes the top item 1.
            if (m_nSelection >= m_nTopItem + m_nVisibleRows && GetCount() >= m_nTopItem + m_nVisibleRows + 1) {
                ++m_nTopItem;
                wsNotifyParent(this, kNotifyScroll);
            }
        }
        return 1;
    default:
        return 0;
    }
}

void wsListBox::Draw(ekPixelBuffer* surface) {
    const int left = m_tWndRect.left, top = m_tWndRect.top, h = m_nItemHeight, s = m_nTextSize;
    if (m_pImageSource)
        m_pImageSource->DrawImage(m_nBackImage, left, top, surface);
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetFontSize(s);
    int hover = -1;
    wsWndMgr* mgr = m_pParent ? m_pParent->m_pManager : nullptr;
    if (m_bMouseOver && mgr) {
        // The cursor is asked for at drawing time, so the hovered row is right even when the list
        // scrolled under a still mouse.
        int mx = 0, my = 0;
        mgr->GetCursorPos(&mx, &my);
        if (wsInRect(m_tWndRect, mx, my) && IsItem(RowAt(my)))
            hover = RowAt(my);
    }
    int highlightHeight = 0;
    if (m_pImageSource)
        m_pImageSource->GetFrameSize(m_nSelectImage, nullptr, &highlightHeight);
    const ekSprite* highlight = m_pImageSource ? m_pImageSource->GetFrame(m_nSelectImage) : nullptr;
    for (int i = m_nTopItem; i < m_nTopItem + m_nVisibleRows && IsItem(i); ++i) {
        const int rowTop = top + (i - m_nTopItem) * h;
        uint16_t colour = uint16_t(m_dwTextColor);
        if (i == m_nSelection) {
            colour = m_wSelectColor;
            // An image 2 pixels taller than the font size starts level with the row: size 12 and
            // height 14 give 2 * -2 + 4 = 0. Each pixel less in height moves it down by 2.
            if (m_pImageSource)
                m_pImageSource->DrawImage(m_nSelectImage, left, rowTop + 2 * (s - highlightHeight) + 4, surface);
        } else if (i == hover && highlight) {
            ekDrawSprite(left, rowTop, highlight, surface, 127);
        }
        m_pFont->SetTextColor(colour);
        m_pFont->DrawText(left + 6, rowTop + 2, m_vecItems[size_t(i)].c_str(), 0);
    }
    m_pFont->ReleaseTarget();
}
