/*
 * Runs a scrolling list of keyed cells: lookup, hit testing, mouse state, tip and drawing. Cells
 * live in a std::list and the map stores iterators into it, which stay valid while other cells
 * come and go. Adding or removing cells marks m_bRelayout, and the next Draw hides the tip and
 * resets the hover. OnEvent turns pointer positions into keys through KeyAt and stores them before
 * it notifies the parent of a hover or click, so the parent can read them from the members.
 */
#include "client/dialogs/trade/KeyedCellListCtrl.h"

#include <algorithm>

#include "ui/controls/CellGrid.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kRButtonDrag = ekMouseCode(kMouseDrag, 1);

}  // namespace

KeyedCellListCtrl::KeyedCellListCtrl() { m_Font.reset(wsQueryFont()); }

KeyedCellListCtrl::~KeyedCellListCtrl() = default;

int KeyedCellListCtrl::SetFocus(int flag) {
    m_bFocus = flag;
    return 1;
}

wsCellItem* KeyedCellListCtrl::FindCell(int key) {
    auto at = m_keys.find(key);
    return at == m_keys.end() ? nullptr : at->second->cell.get();
}

// A null make, or one that yields null, returns null and leaves the list unchanged.
wsCellItem* KeyedCellListCtrl::FindOrAddCell(int key, std::unique_ptr<wsCellItem> (*make)()) {
    if (wsCellItem* cell = FindCell(key))
        return cell;
    std::unique_ptr<wsCellItem> made = make ? make() : nullptr;
    if (!made)
        return nullptr;
    m_cells.push_back({key, std::move(made)});
    m_keys[key] = std::prev(m_cells.end());
    m_bRelayout = 1;
    // Makes TopCell look up its iterator again, since the kept one may be end() or a fallback to
    // the first cell.
    m_nTopAt = -1;
    return m_cells.back().cell.get();
}

void KeyedCellListCtrl::RemoveCell(int key) {
    auto at = m_keys.find(key);
    if (at == m_keys.end())
        return;
    // The list node goes first: erasing the map entry would invalidate at, which holds the node's
    // iterator.
    m_cells.erase(at->second);
    m_keys.erase(at);
    m_bRelayout = 1;
    m_nTopAt = -1;
}

void KeyedCellListCtrl::Clear() {
    m_keys.clear();
    m_cells.clear();
    m_bRelayout = 1;
    m_nTopAt = -1;
}

// Counts from the front, since the map leads to a cell but not to its position; the cost grows
// with the row.
int KeyedCellListCtrl::RowOf(int key) const {
    int row = 0;
    for (const Node& n : m_cells) {
        if (n.key == key)
            return row;
        ++row;
    }
    return -1;
}

// Counts whole rows only: at the default pitch of 42 + 6, a control 340 high gives 340 / 48 = 7.
int KeyedCellListCtrl::VisibleRows() const {
    const int pitch = m_nCellHeight + m_nGap;
    return pitch > 0 ? (m_tWndRect.bottom - m_tWndRect.top) / pitch : 0;
}

// Half the gap lies above each cell. With top row 0, height 42 and gap 6, a point 100 below the
// control's top gives relative 97, so row 2; a point at 94 gives 91, remainder 43, which falls in
// the gap and answers -1.
int KeyedCellListCtrl::KeyAt(int, int y) const {
    const int pitch = m_nCellHeight + m_nGap;
    if (pitch <= 0)
        return -1;
    const int relative = y - m_tWndRect.top - m_nGap / 2;
    const int q = relative / pitch, r = relative % pitch;
    const int row = m_nTopRow + q;
    // Division rounds toward zero, so a point just above the first cell also gets q = 0; the test
    // of relative rejects it.
    if (row < 0 || row >= Count() || r > m_nCellHeight || relative < 0)
        return -1;
    auto at = m_cells.begin();
    std::advance(at, row);
    return m_keys.count(at->key) ? at->key : -1;
}

void KeyedCellListCtrl::SetTip(const char* text, uint16_t colour) {
    m_strTip = text ? text : "";
    m_wTipColour = colour;
}

void KeyedCellListCtrl::HideTip() {
    if (wsDialogBase* tip = wsGetSharedTipWindow(this))
        tip->Show(0);
    m_strTip.clear();
    m_wTipColour = 0;
}

void KeyedCellListCtrl::ShowTip(int x, int y) {
    wsDialogBase* tip = wsGetSharedTipWindow(this);
    if (!tip || m_strTip.empty())
        return;
    int dx = x - m_tWndRect.left, dy = y - m_tWndRect.top;
    AdjustTipOffset(&dx, &dy);
    tip->SetName(m_strTip.c_str());
    tip->SetTextColor(m_wTipColour);
    // MoveBy is given a distance, so the tip's present position is subtracted. With the list's
    // left at 100, x at 130 and an offset of 20, the target is 150, and a tip at 90 moves by 60.
    tip->MoveBy(m_tWndRect.left + dx - tip->m_tWndRect.left, m_tWndRect.top + dy - tip->m_tWndRect.top);
    tip->Show(1);
}

void KeyedCellListCtrl::OnMouseEnter() {
    m_bLeftHeld = m_bRightHeld = 0;
    m_bHover = 1;
    m_nPressedKey = m_nHoverKey = -1;
}

void KeyedCellListCtrl::OnMouseLeave() {
    m_bLeftHeld = m_bRightHeld = 0;
    m_nPressedKey = m_nHoverKey = -1;
    HideTip();
    wsNotifyParent(this, kNotifyLeave);
    m_bHover = 0;
}

int KeyedCellListCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!IsVisible() || !m_bEnabled)
        return 0;
    // The low 16 bits hold x and the high 16 hold y: 0x00640032 is x 50, y 100.
    const int x = int(data & 0xFFFF), y = int(data >> 16);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown:
        // A press is ignored while the other button is held, so both buttons can share
        // m_nPressedKey.
        if (!inside || m_bRightHeld)
            return 0;
        m_nPressedKey = KeyAt(x, y);
        m_nClickedKey = -1;
        m_bLeftHeld = 1;
        m_nHoverKey = -1;
        HideTip();
        wsFocusSelf(this);
        return 1;
    case kRButtonDown:
        if (!inside || m_bLeftHeld)
            return 0;
        m_nPressedKey = KeyAt(x, y);
        m_nRightClickedKey = -1;
        m_bRightHeld = 1;
        m_nHoverKey = -1;
        HideTip();
        wsFocusSelf(this);
        return 1;
    case kLButtonDrag:
    case kRButtonDrag:
        if (!(code == kLButtonDrag ? m_bLeftHeld : m_bRightHeld))
            return 0;
        // The pressed key follows the pointer, so a release counts for the cell last dragged over,
        // or for none (-1) outside.
        m_nPressedKey = inside ? KeyAt(x, y) : -1;
        return 1;
    case kLButtonUp:
        if (!m_bLeftHeld)
            return 0;
        m_nClickedKey = m_nPressedKey;
        m_nPressedKey = -1;
        wsNotifyParent(this, kNotifyClick);
        m_bLeftHeld = 0;
        return 1;
    case kRButtonUp:
        if (!m_bRightHeld)
            return 0;
        m_nRightClickedKey = m_nPressedKey;
        m_nPressedKey = -1;
        wsNotifyParent(this, kNotifyRightClick);
        m_bRightHeld = 0;
        return 1;
    case kLButtonDblClk:
        if (inside)
            wsNotifyParent(this, kNotifyDoubleClick);
        return 1;
    case kInputWheelUp:
    case kInputWheelDown:
        if (!inside)
            return 1;
        wsNotifyParent(this, code == kInputWheelUp ? kNotifyWheelUp : kNotifyWheelDown);
        // The parent may have scrolled during the notification, so the key under the unmoved
        // pointer is worked out again, here for a held button and below for the hover.
        if (m_bLeftHeld || m_bRightHeld) {
            m_nPressedKey = KeyAt(x, y);
            return 1;
        }
        [[fallthrough]];
    case kMouseMoved: {
        if (!inside)
            return code == kMouseMoved ? 0 : 1;
        const int key = KeyAt(x, y);
        if (key == m_nHoverKey) {
            if (wsDialogBase* tip = wsGetSharedTipWindow(this))
                if (tip->IsVisible()) {
                    int dx = x - m_tWndRect.left, dy = y - m_tWndRect.top;
                    AdjustTipOffset(&dx, &dy);
                    tip->MoveBy(m_tWndRect.left + dx - tip->m_tWndRect.left, m_tWndRect.top + dy - tip->m_tWndRect.top);
                }
        } else {
            // HideTip also clears the old text, so a tip appears for the new cell only if SetTip
            // is called during the hover notification.
            HideTip();
            m_nHoverKey = key;
            wsNotifyParent(this, kNotifyHover);
            if (m_nHoverKey >= 0 && !m_strTip.empty())
                ShowTip(x, y);
        }
        return code == kMouseMoved ? 0 : 1;
    }
    default: return 0;
    }
}

void KeyedCellListCtrl::DrawImageAt(int image, int key, ekPixelBuffer* surface) {
    // A key without a cell gets row -1, which the range test refuses for a top row of 0 or more.
    const int row = m_keys.count(key) ? RowOf(key) : -1;
    if (image < 0 || row < m_nTopRow || row >= m_nTopRow + VisibleRows() || !m_pImageSource)
        return;
    m_pImageSource->DrawImage(image, m_tWndRect.left,
                              m_tWndRect.top + (m_nCellHeight + m_nGap) * (row - m_nTopRow) + m_nGap / 2, surface);
}

std::list<KeyedCellListCtrl::Node>::iterator KeyedCellListCtrl::TopCell() {
    if (m_nTopAt != m_nTopRow) {
        m_topAt = m_cells.begin();
        // A top row past the end keeps the first cell here, but Draw then counts no rows and draws
        // none.
        if (m_nTopRow > 0 && m_nTopRow < Count())
            std::advance(m_topAt, m_nTopRow);
        m_nTopAt = m_nTopRow;
    }
    return m_topAt;
}

void KeyedCellListCtrl::Draw(ekPixelBuffer* surface) {
    if (m_bRelayout) {
        HideTip();
        if (m_nClickedKey > 0 && !m_keys.count(m_nClickedKey))
            m_nClickedKey = -1;
        if (m_nRightClickedKey > 0 && !m_keys.count(m_nRightClickedKey))
            m_nRightClickedKey = -1;
        // Forgetting the hover makes the next move over a cell count as a change, so the parent is
        // notified again.
        m_nPressedKey = m_nHoverKey = -1;
        m_bRelayout = 0;
    }
    DrawUnderCells(surface);
    const int n = std::max(0, std::min(Count() - m_nTopRow, VisibleRows()));
    IWinFont* font = m_Font.get();
    if (font)
        font->SetTarget(surface);
    auto at = TopCell();
    for (int i = 0; i < n && at != m_cells.end(); ++i, ++at) {
        const int top = m_tWndRect.top + m_nGap / 2 + i * (m_nCellHeight + m_nGap);
        at->cell->Draw(surface, ekRect{m_tWndRect.left, top, m_tWndRect.right, top + m_nCellHeight}, font,
                       m_pImageSource);
    }
    m_nDrawn = n;
    if (font)
        font->ReleaseTarget();
    DrawOverCells(surface);
}
