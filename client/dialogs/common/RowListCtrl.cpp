/*
 * Shows keyed rows of cells and turns mouse events into hovered, pressed and selected keys that
 * the parent reads when notified. One vector owns the rows in display order, and a map leads from
 * each key to the same heap objects, so sorting moves pointers in the vector and leaves the map
 * valid. Adding or removing rows only raises flags; the next Draw drops selections whose key is
 * gone, then paints background, cells and frames. Scrolling is the owner's work: it writes the
 * first row and the offset that hit testing and drawing both read.
 */
#include "client/dialogs/common/RowListCtrl.h"

#include <algorithm>
#include <cstring>

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kRButtonDrag = ekMouseCode(kMouseDrag, 1);

}  // namespace

RowListBase::Row* RowListBase::GetOrCreateRow(int key) {
    if (Row* row = FindRow(key))
        return row;
    // The row is finished before it joins the list, so a cell that cannot be made frees the
    // partial row and leaves both containers as they were.
    auto row = std::make_unique<Row>();
    row->key = key;
    for (const RowColumn& column : m_columns) {
        std::unique_ptr<wsCellItem> cell = wsCellItem::Create(column.kind);
        if (!cell)
            return nullptr;
        cell->SetFont(column.fontSize, column.colour);
        row->cells.push_back(std::move(cell));
    }
    // Taken before the move empties the owning pointer. The row stays at this heap address when
    // the vector grows or is sorted, which the map relies on.
    Row* made = row.get();
    m_rows.push_back(std::move(row));
    m_keys[key] = made;
    Changed();
    return made;
}

void RowListBase::DeleteRow(int key) {
    // The map decides whether the key exists; an unknown key returns without marking a change.
    // Both containers must lose the row, or the map would keep a dangling pointer.
    if (m_keys.erase(key) == 0)
        return;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        if ((*it)->key == key) {
            m_rows.erase(it);
            break;
        }
    Changed();
}

void RowListBase::ClearRows() {
    m_rows.clear();
    m_keys.clear();
    Changed();
}

RowListBase::Row* RowListBase::FindRow(int key) const {
    const auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

int RowListBase::KeyAt(int position) const {
    return position >= 0 && size_t(position) < m_rows.size() ? m_rows[size_t(position)]->key : -1;
}

int RowListBase::RowAtY(int y) const {
    // A negative y must be refused before the division, which rounds toward zero: with rows of 20,
    // y = -5 would give 0 and hit the first row.
    if (m_nRowHeight <= 0 || y < 0)
        return -1;
    // With first row 3 and rows of 20, y = 45 gives position 3 + 2 = 5. Negative keys count as no
    // row, so an owner's keys must be zero or above to be hit.
    const int key = KeyAt(m_nFirstRow + y / m_nRowHeight);
    return key >= 0 && m_keys.count(key) ? key : -1;
}

bool RowListBase::GetRowRect(int key, ekRect* rect) const {
    if (m_nRowHeight <= 0)
        return false;
    int position = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->key == key) {
            position = int(i);
            break;
        }
    // Counts whole rows only: a height of 105 with rows of 20 gives 5, so from first row 3 the
    // positions 3 to 7 are in view.
    const int visible = (m_tWndRect.bottom - m_tWndRect.top) / m_nRowHeight;
    if (position < 0 || position < m_nFirstRow || position >= m_nFirstRow + visible)
        return false;
    const int top = (position - m_nFirstRow) * m_nRowHeight;
    *rect = ekRect{-m_nOffsetX, top, (m_tWndRect.right - m_tWndRect.left) - m_nOffsetX, top + m_nRowHeight};
    return true;
}

void RowListBase::SetTipText(const char* text) {
    // Null is dealt with here and never reaches the base; the wrapped layout is cleared along with
    // the string so that the two agree.
    if (!text) {
        m_strTip.clear();
        m_tipLayout.Clear();
        return;
    }
    wsControl::SetTipText(text);
    m_tipLayout.SetText(m_strTip.c_str());
}

template <class Less>
void RowListBase::StableSort(bool ascending, Less less) {
    // A merge sort of our own: descending takes a later row first only
    // when it is strictly greater, so equal rows keep their order.
    std::vector<std::unique_ptr<Row>> scratch(m_rows.size());
    auto before = [&](const Row& later, const Row& earlier) {
        return ascending ? less(later, earlier) : less(earlier, later);
    };
    // Runs double in length each pass. Five rows merge as pairs with the fifth carried over, then
    // as four with the fifth carried over, then all together; the clamps on mid and hi cover the
    // short last run.
    for (size_t width = 1; width < m_rows.size(); width *= 2) {
        for (size_t lo = 0; lo < m_rows.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, m_rows.size()), hi = std::min(lo + 2 * width, m_rows.size());
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                scratch[out++] = std::move(before(*m_rows[b], *m_rows[a]) ? m_rows[b++] : m_rows[a++]);
            while (a < mid) scratch[out++] = std::move(m_rows[a++]);
            while (b < hi) scratch[out++] = std::move(m_rows[b++]);
        }
        // The pass moved each row into scratch and left null pointers behind, so the swap is
        // needed before the next pass compares rows.
        m_rows.swap(scratch);
    }
    // The reset flag stays untouched: the keys are all still valid, so selections survive a sort.
    m_bLayoutChanged = 1;
}

void RowListBase::SortByText(int column, bool ascending) {
    auto text = [column](const Row& r) {
        // A column out of range, a negative one included since it turns into a huge size_t, has no
        // cell. Such rows compare as empty text and come first when ascending.
        wsCellItem* cell = r.Cell(size_t(column));
        const char* t = cell ? cell->GetText() : nullptr;
        return t ? t : "";
    };
    // strcmp's order: bytes as unsigned values.
    StableSort(ascending, [&](const Row& a, const Row& b) { return std::strcmp(text(a), text(b)) < 0; });
}

void RowListBase::SortByNumber(int column, bool ascending) {
    auto value = [column](const Row& r) {
        wsCellItem* cell = r.Cell(size_t(column));
        // Compared as signed 32-bit numbers, so a stored 0xFFFFFFFF sorts as -1, below a missing
        // cell's 0.
        return cell ? int32_t(cell->GetUserValue()) : 0;
    };
    StableSort(ascending, [&](const Row& a, const Row& b) { return value(a) < value(b); });
}

void RowListBase::OnMouseEnter() {
    wsControl::OnMouseEnter();
    // With both holding flags down, a button pressed before the pointer came in cannot end in a
    // click here.
    m_bLeftPressing = m_bRightPressing = 0;
    m_nPressed = m_nHover = -1;
}

void RowListBase::OnMouseLeave() {
    // State is cleared before the parent is told, so it finds no hovered row, and a button
    // released after leaving is ignored.
    m_bLeftPressing = m_bRightPressing = 0;
    m_nPressed = m_nHover = -1;
    HideItemTip(this);
    wsNotifyParent(this, kNotifyLeave);
    wsControl::OnMouseLeave();
}

// Only the height counts, so a row is hit across its whole width whatever the columns.
int RowListBase::KeyUnder(int, int y) const { return RowAtY(y - m_tWndRect.top); }

void RowListBase::Hover(int x, int y) {
    const int key = KeyUnder(x, y);
    if (key == m_nHover) {
        ShowItemTipAt(x, y, this);
        return;
    }
    // The old row's tip goes before the key changes. The parent is told of a move onto empty space
    // too, with m_nHover at -1.
    HideItemTip(this);
    m_nHover = key;
    wsNotifyParent(this, kNotifyHover);
    // The owner sets the new row's tip while it is told.
    if (m_nHover >= 0)
        ShowTip(x, y, this);
}

int RowListBase::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bVisible || !m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    // A press only remembers the row and empties that button's selection; the selection is made on
    // release. Hover is dropped, so no hover bar or tip shows until the pointer moves again.
    auto press = [&](int* selection, int* holding) {
        m_nPressed = KeyUnder(x, y);
        *selection = -1;
        *holding = 1;
        m_nHover = -1;
        HideItemTip(this);
        wsFocusSelf(this);
        return 1;
    };
    auto release = [&](int* selection, int* holding, int notify) {
        // Without a press that began in this list the release is not ours and goes unconsumed.
        if (!*holding)
            return 0;
        // The row pressed or dragged to last, wherever the button comes up.
        *selection = m_nPressed;
        // The parent is told with the selection already set and the holding flag still up. The
        // selection is -1 when the press ended on no row, so a click handler must expect that.
        m_nPressed = -1;
        wsNotifyParent(this, notify);
        *holding = 0;
        return 1;
    };
    switch (code) {
    case kLButtonDown:
        // One button's press is ignored while the other is held, because both share m_nPressed.
        return inside && !m_bRightPressing ? press(&m_nSelected, &m_bLeftPressing) : 0;
    case kRButtonDown:
        return inside && !m_bLeftPressing ? press(&m_nRightSelected, &m_bRightPressing) : 0;
    case kLButtonUp: return release(&m_nSelected, &m_bLeftPressing, kNotifyClick);
    case kRButtonUp: return release(&m_nRightSelected, &m_bRightPressing, kNotifyRightClick);
    case kLButtonDblClk:
        if (!inside)
            return 0;
        wsNotifyParent(this, kNotifyDoubleClick);
        return 1;
    case kLButtonDrag:
    case kRButtonDrag:
        if (!(code == kLButtonDrag ? m_bLeftPressing : m_bRightPressing))
            return 0;
        // Dragging outside gives -1 and coming back picks up the row there, so releasing outside
        // clears the selection but still notifies.
        m_nPressed = inside ? KeyUnder(x, y) : -1;
        return 1;
    case kInputWheelUp:
    case kInputWheelDown:
        if (!inside)
            return 1;
        wsNotifyParent(this, code == kInputWheelUp ? kNotifyWheelUp : kNotifyWheelDown);
        // The owner may scroll while it is told, which puts another row under a pointer that has
        // not moved, so the key is looked up again afterwards.
        if (m_bLeftPressing || m_bRightPressing)
            m_nPressed = KeyUnder(x, y);
        else
            Hover(x, y);
        return 1;
    case kMouseMoved:
        if (inside)
            Hover(x, y);
        return 0;
    default: return 0;
    }
}

void RowListBase::DrawImageAtRow(int image, int key, ekPixelBuffer* surface) {
    ekRect r;
    // GetRowRect also refuses rows scrolled out of view. Its rectangle is relative to the control,
    // hence the window's corner added below.
    if (image < 0 || !m_pImageSource || !GetRowRect(key, &r))
        return;
    m_pImageSource->DrawImage(image, m_tWndRect.left + r.left, m_tWndRect.top + r.top, surface);
}

void RowListBase::DrawRows(ekPixelBuffer* surface) {
    // Also turns away an empty list, and keeps the division by the row height below from dividing
    // by zero.
    if (m_nRowHeight <= 0 || m_nFirstRow < 0 || size_t(m_nFirstRow) >= m_rows.size())
        return;
    const int height = m_tWndRect.bottom - m_tWndRect.top, width = m_tWndRect.right - m_tWndRect.left;
    const size_t last = std::min(m_rows.size(), size_t(m_nFirstRow + height / m_nRowHeight));
    // The first column reaching past the offset, up to the one that
    // reaches the control's right edge.
    const size_t n = m_columns.size();
    size_t first = 0, end = n;
    int before = 0;
    while (first < n && before + m_columns[first].width <= m_nOffsetX)
        before += m_columns[first++].width;
    for (int edge = before, c = int(first); size_t(c) < n; ++c) {
        edge += m_columns[size_t(c)].width;
        if (edge >= width) {
            end = size_t(c) + 1;
            break;
        }
    }
    if (m_pFont) {
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(m_nTextMode);
    }
    // With widths 50 and 80 and an offset of 60, the first column is skipped, before is 50 and
    // drawing starts 10 pixels left of the control.
    int x = m_tWndRect.left + before - m_nOffsetX;
    // Columns form the outer loop so that the font's size and colour are set once per column
    // instead of once per cell.
    for (size_t c = first; c < end; ++c) {
        const int w = m_columns[c].width;
        if (m_pFont) {
            m_pFont->SetFontSize(m_columns[c].fontSize);
            m_pFont->SetTextColor(m_columns[c].colour);
        }
        int top = m_tWndRect.top;
        for (size_t r = size_t(m_nFirstRow); r < last; ++r, top += m_nRowHeight)
            if (wsCellItem* cell = m_rows[r]->Cell(c))
                cell->Draw(surface, ekRect{x, top, x + w, top + m_nRowHeight}, m_pFont, m_pImageSource);
        x += w;
    }
    if (m_pFont)
        m_pFont->ReleaseTarget();
}

void RowListBase::Draw(ekPixelBuffer* surface) {
    // Rows may have gone since the last frame; selections are kept if their key still exists,
    // while hover and press are dropped outright.
    if (m_bReset) {
        HideItemTip(this);
        if (m_nSelected >= 0 && !m_keys.count(m_nSelected))
            m_nSelected = -1;
        if (m_nRightSelected >= 0 && !m_keys.count(m_nRightSelected))
            m_nRightSelected = -1;
        m_nPressed = m_nHover = -1;
        m_bReset = 0;
    }
    ekPixelBuffer* target = surface;
    const ekRect saved = m_tWndRect;
    if (m_bClip) {
        ekRect clipped;
        if (!ekSubPixelBuffer(&m_tWndRect, &m_clipView, surface, &clipped))
            return;
        target = &m_clipView;
        // The window rectangle is moved into the clip view's coordinates for the drawing calls: a
        // list at left 100 whose clipped part starts at 110 gets left -10.
        m_tWndRect = ekRect{saved.left - clipped.left, saved.top - clipped.top, saved.right - clipped.left,
                            saved.bottom - clipped.top};
    }
    DrawBackground(target);
    DrawRows(target);
    DrawFrames(target);
    // Hit testing reads this rectangle against event coordinates, so it must be put back.
    m_tWndRect = saved;
}

// Runs before the base class is torn down, so the control handed over still has its base members.
RowListCtrl::~RowListCtrl() { m_Bars.Release(this); }

void RowListCtrl::SetFrameImages(const char* hover, const char* pressed, const char* selected) {
    m_Bars.Load(this, hover, pressed, selected);
}

void RowListCtrl::DrawBackground(ekPixelBuffer* surface) {
    // A left press has already emptied m_nSelected, so dragging off the rows shows no bar. A right
    // press leaves the left selection's bar in place.
    if (m_nPressed >= 0 && m_bLeftPressing && m_Bars.pressed >= 0)
        DrawImageAtRow(m_Bars.pressed, m_nPressed, surface);
    else if (m_nSelected >= 0 && m_Bars.selected >= 0)
        DrawImageAtRow(m_Bars.selected, m_nSelected, surface);
    if (m_nHover >= 0 && m_Bars.hover >= 0)
        DrawImageAtRow(m_Bars.hover, m_nHover, surface);
}

// Shifts the given point in place: (100, 50) becomes (120, 70).
void RowListCtrl::GetTipAnchor(int* x, int* y) {
    *x += 20;
    *y += 20;
}
