/*
 * Turns mouse input into hovered, pressed and selected cells, reports the changes to the parent
 * and draws the cells. OnEvent finds the cell under the mouse and passes it to Press or
 * UpdateHover, while Release turns the pressed cell into a selection. Only one button can be
 * pressing at a time. Reloading the cells or entering with the mouse only sets m_bReset; the
 * indexes may be out of date until the next Draw checks them.
 */
#include "ui/controls/CellListCtrl.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kRButtonDrag = ekMouseCode(kMouseDrag, 1);

}  // namespace

void CellListCtrl::OnMouseEnter() {
    wsControl::OnMouseEnter();
    m_bLeftPressing = m_bRightPressing = 0;
    m_bReset = 1;
}

void CellListCtrl::OnMouseLeave() {
    // All state is cleared before the parent is told, so its handler already finds no hovered or
    // pressed cell.
    m_bLeftPressing = m_bRightPressing = 0;
    m_nPressed = m_nHover = -1;
    HideItemTip(this);
    wsNotifyParent(this, kNotifyLeave);
    wsControl::OnMouseLeave();
}

void CellListCtrl::SetSelected(int index) { m_nSelected = m_matrix.IsCell(index) ? index : -1; }

void CellListCtrl::ReloadCells(std::vector<std::unique_ptr<wsCellItem>> cells, int columns) {
    m_matrix.SetCells(std::move(cells), columns);
    m_bReset = 1;
}

int CellListCtrl::CellAt(int x, int y) const { return m_matrix.HitTest(x - m_tWndRect.left, y - m_tWndRect.top); }

bool CellListCtrl::UpdateHover(int x, int y) {
    const int cell = CellAt(x, y);
    // The same cell sends no report; OnEvent then only lets the tip follow the mouse.
    if (cell == m_nHover)
        return false;
    // Must come before the report: the dialog sets the new tip during wsNotifyParent, and hiding
    // afterwards would erase it. Moving onto a gap is reported too, with m_nHover at -1.
    HideItemTip(this);
    m_nHover = cell;
    wsNotifyParent(this, kNotifyHover);
    // The dialog sets the new cell's tip while it is told.
    if (m_bTips && cell >= 0)
        ShowTip(x, y, this);
    return true;
}

// A press on a gap counts as well: cell is -1, yet the release is still reported, with nothing
// selected.
void CellListCtrl::Press(int cell, int* selection, int* pressing) {
    m_nPressed = cell;
    *selection = -1;
    *pressing = 1;
    wsFocusSelf(this);
}

int CellListCtrl::Release(int* selection, int* pressing, int code) {
    if (!*pressing)
        return 0;
    // The cell pressed or dragged to last, wherever the button comes up.
    *selection = m_nPressed;
    // The press is over before the parent hears of it, so a handler that reads the grid sees the
    // final selection. Press cell 3, drag to 5 and release: the selection is 5.
    m_nPressed = -1;
    *pressing = 0;
    wsNotifyParent(this, code);
    return 1;
}

int CellListCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bVisible || !m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown:
        // A press is ignored while the other button is held, since both share m_nPressed.
        if (inside && !m_bRightPressing)
            Press(CellAt(x, y), &m_nSelected, &m_bLeftPressing);
        return 0;
    case kLButtonUp:
        return Release(&m_nSelected, &m_bLeftPressing, kNotifyClick);
    case kLButtonDblClk:
        if (inside)
            wsNotifyParent(this, kNotifyDoubleClick);
        return 1;
    case kLButtonDrag:
    case kRButtonDrag:
        // Drags count only for the button whose press began in this control.
        if (!(code == kLButtonDrag ? m_bLeftPressing : m_bRightPressing))
            return 0;
        // Outside the control the pressed cell becomes -1, so releasing there selects nothing.
        m_nPressed = inside ? CellAt(x, y) : -1;
        return 1;
    case kRButtonDown:
        if (inside && !m_bLeftPressing)
            Press(CellAt(x, y), &m_nRightSelected, &m_bRightPressing);
        return 0;
    case kRButtonUp:
        return Release(&m_nRightSelected, &m_bRightPressing, kNotifyRightClick);
    case kInputWheelUp:
    case kInputWheelDown:
        // The parent is told first because it may scroll the cells; the cell under the unmoved
        // mouse is looked up afterwards.
        if (inside)
            wsNotifyParent(this, code == kInputWheelUp ? kNotifyWheelUp : kNotifyWheelDown);
        if (m_bLeftPressing || m_bRightPressing)
            m_nPressed = CellAt(x, y);
        else
            UpdateHover(x, y);
        return 1;
    case kMouseMoved:
        // UpdateHover shows the tip itself when the cell changes; the tip needs moving only while
        // the cell stays the same.
        if (inside && !UpdateHover(x, y))
            ShowItemTipAt(x, y, this);
        return 0;
    default:
        return 0;
    }
}

void CellListCtrl::Draw(ekPixelBuffer* surface) {
    if (m_bReset) {
        // Selections survive if their index still exists, even when the cell there is a new one.
        // Hover and press are dropped in any case.
        HideItemTip(this);
        if (!m_matrix.IsCell(m_nSelected))
            m_nSelected = -1;
        if (!m_matrix.IsCell(m_nRightSelected))
            m_nRightSelected = -1;
        m_nPressed = m_nHover = -1;
        m_bReset = 0;
    }
    ekPixelBuffer* target = surface;
    // The cells and overlays draw from m_tWndRect, so it is shifted for a clipped draw and must be
    // put back at the end. With left at 50 and the clipped left at 60, drawing starts at -10. The
    // early return below comes before the shift.
    const ekRect saved = m_tWndRect;
    if (m_bClip) {
        ekRect clipped;
        if (!ekSubPixelBuffer(&m_tWndRect, &m_clipView, surface, &clipped))
            return;
        target = &m_clipView;
        // The view starts at the clipped corner: draw relative to it.
        m_tWndRect = ekRect{saved.left - clipped.left, saved.top - clipped.top, saved.right - clipped.left,
                            saved.bottom - clipped.top};
    }
    DrawBackground(target);
    m_matrix.DrawTextCells(target);
    DrawOverlay(target);
    m_tWndRect = saved;
}

void CellListCtrl::DrawCellImage(int image, int index, ekPixelBuffer* surface) {
    wsCellItem* cell = m_matrix.GetCell(index);
    ekRect r;
    // GetCellRect also fails for a cell scrolled out of view, so no frame is drawn for it.
    if (!cell || !cell->HasOwner() || !m_matrix.GetCellRect(index, &r) || !m_pImageSource)
        return;
    m_pImageSource->DrawImage(image, m_tWndRect.left + r.left, m_tWndRect.top + r.top, surface);
}

// The base destructors run after this body, so the control passed here still exists.
FramedCellList::~FramedCellList() { m_Frames.Release(this); }

void FramedCellList::SetFrameImages(const char* hover, const char* pressed, const char* selected) {
    m_Frames.Load(this, hover, pressed, selected);
}

void FramedCellList::DrawOverlay(ekPixelBuffer* surface) {
    // The pressed frame replaces the selected one while a cell is held; the hover frame is drawn
    // last, on top.
    if (m_nPressed >= 0)
        DrawCellImage(m_Frames.pressed, m_nPressed, surface);
    else
        DrawCellImage(m_Frames.selected, m_nSelected, surface);
    DrawCellImage(m_Frames.hover, m_nHover, surface);
}

void FramedCellList::GetTipAnchor(int* x, int* y) {
    ekRect r;
    // Without a visible hovered cell the mouse point is left as the anchor.
    if (!m_matrix.GetCellRect(m_nHover, &r))
        return;
    *x = r.right - 8;
    *y = r.bottom - 8;
}

void CellListCtrl::AddPictureKey(ekPictureKey& key) {
    // An object that KeyedAs does not accept gets an unknown key, as its class may draw more than
    // is added here.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddCellListKey(key);
}

void CellListCtrl::AddCellListKey(ekPictureKey& key) {
    // Draw itself checks the indexes and hides the tip: that frame draws.
    if (m_bReset) {
        key.MarkUnknown();
        return;
    }
    // The hovered, pressed and selected cells are not added, because the base class draws nothing
    // from them. A class whose overlay does must add them itself.
    AddControlKey(key);
    key.Add(m_bClip);
    m_matrix.AddCellsKey(key);
}
