/*
 * Shows a grid of cells as a window onto a longer list of items. A page is one row of scrolling:
 * cell i shows item page * columns + i, a mapping that FillCells, SetItem and SetCellState compute
 * alike. OnEvent keeps two marks per cell, touch for the item picture and state for the frame
 * around it, and notifies the parent of presses, releases and hovering. Update and the drawing
 * passes then walk the filled cells through ForEachShown. CreateGrid comes before AddItems, which
 * works out the last page from the grid's columns and rows.
 */
#include "ui/controls/wsIconSlotList.h"

#include <new>

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsTipLayout.h"
#include "ui/core/wsInput.h"

namespace {

constexpr unsigned kFramePeriodMs = 150;

// Position and size stay, so a cell can be emptied and filled again without a new layout. A
// disabled mark is lost along with the other states.
void EmptyCell(IconSlotCell& c) {
    c.kind = -1;
    c.item = -1;
    c.touch = 0;
    c.state = 0;
}

// These two states outlast mouse movement, leaving the control and left clicks elsewhere; a right
// press elsewhere in the control does clear them.
bool Sticky(const IconSlotCell& c) { return c.state == IconSlotCell::kSelected || c.state == IconSlotCell::kRightSelected; }

}  // namespace

wsIconSlotList::wsIconSlotList() = default;

wsIconSlotList::~wsIconSlotList() { wsIconSlotList::FreeImages(); }

int wsIconSlotList::CreateGrid(int count, int columns, int rows) {
    // The product is taken in long long so that large counts cannot wrap into a match. A refused
    // grid also drops the existing one, with its items and font.
    if (rows < 1 || columns < 1 || (long long)columns * rows != count) {
        FreeImages();
        return 0;
    }
    m_nCellWidth = m_nCellHeight = kCellSize;
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    if (!m_pFont || !m_layout.InitDefaults()) {
        FreeImages();
        return 0;
    }
    for (int d = 0; d < 10; ++d) {
        wsReleaseImage(this, &m_nDigits[d]);
        m_nDigits[d] = wsLoadImage(this, ("UIGame\\Digital\\" + std::to_string(d) + ".mgff").c_str());
    }
    try {
        m_vecCells.assign(size_t(count), IconSlotCell{});
    } catch (const std::bad_alloc&) {
        FreeImages();
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        IconSlotCell& c = m_vecCells[size_t(i)];
        EmptyCell(c);
        c.x = (i % columns) * kCellSize;
        c.y = (i / columns) * kCellSize;
        c.w = c.h = kCellSize;
    }
    m_nColumns = columns;
    m_nRows = rows;
    return 1;
}

// Gives up far more than images: items, tip layouts, font, cells and grid size go too, so
// CreateGrid has to run again before the list can show anything. FreeItems releases the item
// images by their ids; clearing the vector alone would not.
void wsIconSlotList::FreeImages() {
    wsReleaseImage(this, &m_nBackImage);
    for (int& id : m_nFrames)
        wsReleaseImage(this, &id);
    for (int& id : m_nDigits)
        wsReleaseImage(this, &id);
    for (auto& offset : m_nFrameOffsets)
        offset[0] = offset[1] = 0;
    FreeItems();
    m_layout.Clear();
    m_layout.Reset();
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    m_vecCells.clear();
    m_vecCells.shrink_to_fit();
    m_nColumns = m_nRows = 0;
}

void wsIconSlotList::SetCurrentCell(int index) {
    if (IsCell(index))
        m_nCurrentCell = index;
}

int wsIconSlotList::SetBackImage(const char* path) {
    wsReleaseImage(this, &m_nBackImage);
    m_nBackImage = wsLoadImage(this, path);
    return m_nBackImage > 0;
}

// Stepping by size plus gap leaves a positive gap outside the cells, so Under finds nothing there.
// With 4 columns, cells of 32 by 32 and gaps of 4, cell 6 moves to (72, 36).
void wsIconSlotList::SetCellSize(int w, int h, int hgap, int vgap) {
    if (w == 0 || h == 0 || m_nColumns <= 0)
        return;
    m_nCellWidth = w;
    m_nCellHeight = h;
    for (size_t i = 0; i < m_vecCells.size(); ++i) {
        IconSlotCell& c = m_vecCells[i];
        c.x = int(i % size_t(m_nColumns)) * (w + hgap);
        c.y = int(i / size_t(m_nColumns)) * (h + vgap);
        c.w = w;
        c.h = h;
    }
}

void wsIconSlotList::SetFrameImages(const char* hover, const char* pressed, const char* selected,
                                    const char* rightSelected, const char* disabled) {
    const char* paths[kFrameCount] = {hover, pressed, selected, rightSelected, disabled};
    for (int i = 0; i < kFrameCount; ++i) {
        wsReleaseImage(this, &m_nFrames[i]);
        m_nFrames[i] = wsLoadImage(this, paths[i]);
    }
    for (int i = 0; i < kFrameCount; ++i) {
        m_nFrameOffsets[i][0] = m_nFrameOffsets[i][1] = 0;
        if (m_pImageSource)
            m_pImageSource->GetFrameOffset(m_nFrames[i], &m_nFrameOffsets[i][0], &m_nFrameOffsets[i][1]);
    }
}

// Switching frames off wipes all cell states, disabled ones included, whereas ClearStates spares
// those.
void wsIconSlotList::EnableFrames(int flag) {
    m_bShowFrames = flag;
    if (!flag)
        for (IconSlotCell& c : m_vecCells)
            c.state = 0;
}

void wsIconSlotList::ClearStates() {
    for (IconSlotCell& c : m_vecCells)
        if (c.state != IconSlotCell::kDisabled)
            c.state = 0;
    m_nSelected = -1;
}

IconSlotCell* wsIconSlotList::GetCell(int index) { return IsCell(index) ? &m_vecCells[size_t(index)] : nullptr; }

void wsIconSlotList::SetPaging(int first, int last) { m_paging = {first, last, 0}; }

// Page 2 with 4 columns starts at item 8, so cell 3 shows item 11. Items whose kind is not 1, such
// as cleared ones, leave their cell empty. Selection and disabled marks do not survive the refill.
void wsIconSlotList::FillCells(int page) {
    for (IconSlotCell& c : m_vecCells)
        EmptyCell(c);
    const long long start = (long long)page * m_nColumns;
    for (size_t e = 0; e < m_vecCells.size() && start + (long long)e < GetItemCount(); ++e) {
        const int f = int(start + (long long)e);
        if (m_vecItems[size_t(f)].kind == 1) {
            m_vecCells[e].kind = 1;
            m_vecCells[e].item = f;
        }
    }
}

// Answers 0 when the range is empty, as AddItems leaves it when the items fit in the grid. A page
// in range but past the last item is accepted and returns 1 with the cells untouched.
int wsIconSlotList::SetPage(int page) {
    if (m_paging.last <= 0 || m_paging.first >= m_paging.last || page < m_paging.first || page > m_paging.last)
        return 0;
    m_paging.current = page;
    const long long start = (long long)page * m_nColumns;
    if (start >= 0 && start < GetItemCount())
        FillCells(page);
    return 1;
}

// Item 14 on page 2 with 4 columns is cell 14 - 8 = 6. The other states, except disabled, go even
// when the item is off the page and nothing new is marked.
void wsIconSlotList::SetCellState(int itemIndex, int state) {
    if (!IsItem(itemIndex))
        return;
    ClearStates();
    const long long cell = itemIndex - (long long)m_paging.current * m_nColumns;
    if (cell >= 0 && cell < GetCellCount())
        m_vecCells[size_t(cell)].state = state;
}

int wsIconSlotList::AddItems(int n) {
    if (n <= 0)
        return 0;
    try {
        // Growing the vector can move the items, so pointers from GetItem and GetItemTipLayout
        // must not be kept across this call.
        m_vecItems.resize(m_vecItems.size() + size_t(n));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_paging = {0, 0, 0};
    // Pages count from every item held, so a second call still reaches
    // the end of the list.
    const int total = GetItemCount();
    // With 4 columns, 3 rows and 30 items, last is 30 / 4 - 3 + 1 = 5; page 5 begins at item 20
    // and its 12 cells reach past item 29.
    if (m_nColumns > 0 && total > GetCellCount())
        m_paging.last = total / m_nColumns - m_nRows + (total % m_nColumns ? 1 : 0);
    return 1;
}

const IconSlotItem* wsIconSlotList::GetItem(int index) const { return IsItem(index) ? &m_vecItems[size_t(index)] : nullptr; }

void wsIconSlotList::ReleaseItemImages(IconSlotItem& item) {
    for (int& id : item.images)
        wsReleaseImage(this, &id);
}

void wsIconSlotList::LayoutTip(IconSlotItem& item, const char* tip) {
    item.tip = tip ? tip : "";
    wsLayOutInto(item.layout, m_layout, item.tip.c_str());
}

void wsIconSlotList::SetItem(int index, const char* image1, const char* image2, const char* image3,
                             const char* image4, int count, const char* tip) {
    if (!IsItem(index))
        return;
    IconSlotItem& item = m_vecItems[size_t(index)];
    ReleaseItemImages(item);
    const char* paths[4] = {image1, image2, image3, image4};
    for (int i = 0; i < 4; ++i)
        item.images[i] = wsLoadImage(this, paths[i]);
    item.count = count;
    // Without a new tip the former text and layout stay; SetItemTip replaces them even when given
    // null.
    if (tip && *tip)
        LayoutTip(item, tip);
    item.kind = 1;
    const long long start = (long long)m_paging.current * m_nColumns;
    // An item off the current page needs no cell now: FillCells picks it up when its page is set.
    if (index < start || index >= start + GetCellCount())
        return;
    // The whole page is mapped anew and filled cells go back to state 0, so the remembered
    // selection has to go with them.
    m_nSelected = -1;
    for (size_t i = 0; i < m_vecCells.size(); ++i) {
        IconSlotCell& c = m_vecCells[i];
        const long long f = start + (long long)i;
        if (f >= 0 && f < GetItemCount() && m_vecItems[size_t(f)].kind == 1) {
            c.kind = 1;
            c.item = int(f);
            c.touch = 0;
            c.state = 0;
        } else {
            c.kind = -1;
            c.item = -1;
        }
    }
}

void wsIconSlotList::SetItemTip(int index, const char* tip) {
    if (IsItem(index))
        LayoutTip(m_vecItems[size_t(index)], tip);
}

IconSlotTipLayout* wsIconSlotList::GetItemTipLayout(int index) {
    if (!IsItem(index) || m_vecItems[size_t(index)].layout.laidOut == -1)
        return nullptr;
    return &m_vecItems[size_t(index)].layout;
}

// Reading the frames leaves the image on its last one; DrawItems puts item.frame back before it
// draws.
std::vector<ekSprite*> wsIconSlotList::GetItemFrames(int index) {
    std::vector<ekSprite*> frames;
    if (!IsItem(index) || m_vecItems[size_t(index)].kind != 1 || !m_pImageSource)
        return frames;
    const int id = m_vecItems[size_t(index)].images[0];
    const int n = m_pImageSource->GetFrameCount(id);
    for (int i = 0; i < n; ++i) {
        m_pImageSource->SetFrame(id, i);
        frames.push_back(m_pImageSource->GetFrame(id));
    }
    return frames;
}

// The slot stays in the list so that the indices of later items do not shift. Cells that show the
// item are emptied too, or they would keep pointing at it.
void wsIconSlotList::ClearItem(int index) {
    if (!IsItem(index))
        return;
    IconSlotItem& item = m_vecItems[size_t(index)];
    ReleaseItemImages(item);
    item.tip.clear();
    item.layout = IconSlotTipLayout();
    item.kind = -1;
    item.count = 0;
    for (IconSlotCell& c : m_vecCells)
        if (c.item == index)
            EmptyCell(c);
}

void wsIconSlotList::ClearItems() {
    for (int i = 0; i < GetItemCount(); ++i)
        ClearItem(i);
    for (IconSlotCell& c : m_vecCells)
        EmptyCell(c);
}

void wsIconSlotList::FreeItems() {
    ClearItems();
    m_vecItems.clear();
    m_vecItems.shrink_to_fit();
    m_paging = {0, 0, 0};
}

bool wsIconSlotList::Under(const IconSlotCell& c, int x, int y) const {
    return wsInLocalRect(this, ekRect{c.x, c.y, c.x + c.w, c.y + c.h}, x, y);
}

// Finds the first enabled cell under the pointer and, on the way, resets the plain states of cells
// the pointer is not on, so the loop runs on after a hit. A press asks for cells with items only,
// a release takes empty ones as well.
int wsIconSlotList::LeftButtonHit(int x, int y, bool itemsOnly) {
    int hit = -1;
    for (size_t i = 0; i < m_vecCells.size(); ++i) {
        IconSlotCell& c = m_vecCells[i];
        if (c.state == IconSlotCell::kDisabled)
            continue;
        if (!Under(c, x, y)) {
            if (!Sticky(c))
                c.state = 0;
        } else if (hit < 0 && (!itemsOnly || c.kind == 1)) {
            hit = int(i);
        }
    }
    return hit;
}

int wsIconSlotList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown: {
        if (!inside)
            return 0;
        wsFocusSelf(this);
        const int hit = LeftButtonHit(x, y, true);
        if (hit < 0)
            return 0;
        IconSlotCell& c = m_vecCells[size_t(hit)];
        c.touch = IconSlotCell::kTouchPressed;
        const int last = StateOf(m_nLastRightSelected);
        if (!Sticky(c) && last != IconSlotCell::kSelected && last != IconSlotCell::kRightSelected)
            c.state = IconSlotCell::kPressed;
        // The notification carries only a code, so m_nCurrentCell is set before it for the parent
        // to read which cell was pressed.
        m_nCurrentCell = hit;
        wsNotifyParent(this, kNotifyPress);
        return 1;
    }
    case kLButtonUp: {
        if (!inside)
            return 0;
        const int hit = LeftButtonHit(x, y, false);
        if (hit < 0)
            return 0;
        IconSlotCell& c = m_vecCells[size_t(hit)];
        c.touch = 0;
        // Once m_nSelected holds an index, a marked cell anywhere in the grid keeps a click on a
        // different cell from selecting it; the parent is notified all the same.
        bool anySticky = false;
        for (const IconSlotCell& other : m_vecCells)
            anySticky = anySticky || Sticky(other);
        // Clicking cell 3 with no selection selects it, a second click puts it back to 0 with
        // m_nSelected still 3, and a third selects it again through the last branch, provided the
        // selected frame is loaded and no other cell is marked.
        if (hit == m_nSelected && c.state == IconSlotCell::kSelected) {
            c.state = 0;  // unselected; the index stays
        } else if (m_nSelected == -1) {
            c.state = IconSlotCell::kSelected;
            m_nSelected = hit;
        } else if (c.state == IconSlotCell::kRightSelected || m_nFrames[kFrameSelected] < 1 || anySticky) {
            // one selection at a time
        } else {
            c.state = IconSlotCell::kSelected;
            m_nSelected = hit;
        }
        m_nCurrentCell = hit;
        wsNotifyParent(this, kNotifyRelease);
        return 1;
    }
    case kRButtonDown: {
        if (!inside || m_vecCells.empty())
            return 0;
        int hit = -1;
        for (size_t i = 0; i < m_vecCells.size(); ++i) {
            IconSlotCell& c = m_vecCells[i];
            if (c.state == IconSlotCell::kDisabled)
                continue;
            if (!Under(c, x, y)) {
                // Unlike the left button, a right press clears selected cells too, before the
                // tests below look at them.
                c.state = 0;
                continue;
            }
            m_nCurrentCell = int(i);
            if (hit < 0 && c.kind == 1)
                hit = int(i);
        }
        if (hit < 0)
            return 0;
        IconSlotCell& c = m_vecCells[size_t(hit)];
        c.touch = IconSlotCell::kTouchPressed;
        // With m_nSelected set, a right press on a cell already right-selected ends in the last
        // branch, where m_bRightToggle decides whether the mark goes or stays.
        if (m_nSelected == -1) {
            c.state = IconSlotCell::kRightSelected;
        } else if (c.state != IconSlotCell::kRightSelected && StateOf(m_nSelected) != IconSlotCell::kRightSelected &&
                   m_nFrames[kFrameRightSelected] >= 1) {
            c.state = IconSlotCell::kRightSelected;
        } else {
            c.state = m_bRightToggle ? 0 : int(IconSlotCell::kRightSelected);
            if (m_nSelected != hit && IsCell(m_nSelected) && StateOf(m_nSelected) != IconSlotCell::kDisabled)
                m_vecCells[size_t(m_nSelected)].state = 0;
        }
        m_nSelected = m_nLastRightSelected = m_nCurrentCell = hit;
        wsNotifyParent(this, kNotifyRightPress);
        return 1;
    }
    case kRButtonUp:
        if (!inside || m_vecCells.empty())
            return 0;
        for (size_t i = 0; i < m_vecCells.size(); ++i) {
            IconSlotCell& c = m_vecCells[i];
            if (c.state == IconSlotCell::kDisabled || !Under(c, x, y))
                continue;
            // The first enabled cell under the pointer takes the release, with or without an item.
            // Only touch falls back; a right selection made by the press stays.
            c.touch = 0;
            m_nCurrentCell = int(i);
            wsNotifyParent(this, kNotifyRightRelease);
            return 1;
        }
        return 0;
    case kMouseMoved:
        if (!inside)
            return 0;
        m_bMouseOver = 1;
        for (size_t i = 0; i < m_vecCells.size(); ++i) {
            IconSlotCell& c = m_vecCells[i];
            if (c.state == IconSlotCell::kDisabled)
                continue;
            const bool under = Under(c, x, y);
            // Touch follows the pointer on selected cells too, so their item picture can change
            // while their frame stays.
            c.touch = under ? IconSlotCell::kTouchOver : IconSlotCell::kTouchNone;
            if (!Sticky(c))
                c.state = under ? IconSlotCell::kHover : IconSlotCell::kNormal;
            if (under) {
                // Holds the cell and a point 32 pixels right of and below its corner, filled in
                // before the parent is told.
                m_hover = {int(i), m_tWndRect.left + c.x + 32, m_tWndRect.top + c.y + 32};
                wsNotifyParent(this, kNotifyHover);
            }
        }
        return 0;
    default:
        return 0;
    }
}

void wsIconSlotList::OnMouseLeave() {
    m_bMouseOver = 0;
    for (IconSlotCell& c : m_vecCells) {
        c.touch = 0;
        if (c.state != IconSlotCell::kDisabled && !Sticky(c))
            c.state = 0;
    }
    wsNotifyParent(this, kNotifyLeave);
}

// Common walk for Update, the drawing passes and the key, so that they agree on which cells count.
// The item comes by reference, which lets Update change its frame.
template <class F>
void wsIconSlotList::ForEachShown(F f) {
    for (const IconSlotCell& c : m_vecCells) {
        if (c.kind != 1)
            continue;
        // A cell a dialog pointed past the items ends the walk.
        if (!IsItem(c.item))
            break;
        IconSlotItem& item = m_vecItems[size_t(c.item)];
        if (item.kind == 1)
            f(c, item);
    }
}

void wsIconSlotList::Update(unsigned ms) {
    m_dwTimer += ms;
    if (m_dwTimer <= kFramePeriodMs || !m_pImageSource)
        return;
    // The remainder is kept so that the pace does not drift: 100 ms held plus 120 makes 220, one
    // step is taken and 70 stay. A single call steps once at most, however large ms is.
    m_dwTimer -= kFramePeriodMs;
    wsImageSource* source = m_pImageSource;
    ForEachShown([&](const IconSlotCell& c, IconSlotItem& item) {
        if (++item.frame > source->GetFrameCount(item.images[0]) - 1)
            item.frame = 0;
        if (c.state == IconSlotCell::kSelected)
            source->AdvanceFrame(m_nFrames[kFrameSelected], 0);
        else if (c.state == IconSlotCell::kRightSelected)
            source->AdvanceFrame(m_nFrames[kFrameRightSelected], 0);
        if (c.touch == IconSlotCell::kTouchOver)
            source->AdvanceFrame(m_nFrames[kFrameHover], 0);
        else if (c.touch == IconSlotCell::kTouchPressed)
            source->AdvanceFrame(m_nFrames[kFramePressed], 0);
        source->AdvanceFrame(item.images[0], 0);
    });
}

void wsIconSlotList::Draw(ekPixelBuffer* surface) {
    DrawBack(surface);
    DrawItems(surface);
    DrawFrames(surface);
    DrawCounts(surface);
}

void wsIconSlotList::DrawBack(ekPixelBuffer* surface) {
    if (m_pImageSource)
        m_pImageSource->DrawImage(m_nBackImage, m_tWndRect.left, m_tWndRect.top, surface);
}

void wsIconSlotList::DrawItems(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    ForEachShown([&](const IconSlotCell& c, const IconSlotItem& item) {
        // Touch picks one of the item's four images, so a value outside 0 to 3 must not reach the
        // index.
        if (c.touch < 0 || c.touch > 3)
            return;
        if (m_pImageSource->GetFrameCount(item.images[0]) >= 1)
            m_pImageSource->SetFrame(item.images[0], item.frame);
        m_pImageSource->DrawImage(item.images[c.touch], m_tWndRect.left + c.x, m_tWndRect.top + c.y, surface);
    });
}

void wsIconSlotList::DrawFrames(ekPixelBuffer* surface) {
    if (!m_pImageSource || !m_bShowFrames || !m_bItemFrames)
        return;
    if (m_nFrames[kFrameHover] < 1 && m_nFrames[kFramePressed] < 1 && m_nFrames[kFrameSelected] < 1 &&
        m_nFrames[kFrameRightSelected] < 1)
        return;
    // Frame by cell state; states 2 to 5 share the pressed frame's offset.
    static const int kFrameOfState[6] = {-1, kFrameHover, kFramePressed, kFrameDisabled, kFrameSelected,
                                         kFrameRightSelected};
    ForEachShown([&](const IconSlotCell& c, const IconSlotItem&) {
        // State 0 has no frame, and a value above 5 would read past the table.
        if (c.state < 1 || c.state > 5)
            return;
        const int* offset = m_nFrameOffsets[c.state == IconSlotCell::kHover ? kFrameHover : kFramePressed];
        m_pImageSource->DrawImage(m_nFrames[kFrameOfState[c.state]], m_tWndRect.left + c.x + 3 + offset[0],
                                  m_tWndRect.top + c.y + 3 + offset[1], surface);
    });
}

void wsIconSlotList::DrawDigit(int digit, int x, int y, ekPixelBuffer* surface) {
    m_pImageSource->DrawImage(m_nDigits[digit], x, y, surface);
}

void wsIconSlotList::DrawCounts(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    ForEachShown([&](const IconSlotCell& c, const IconSlotItem& item) {
        const int x = m_tWndRect.left + c.x, y = m_tWndRect.top + c.y + 26, n = item.count;
        if (n < 2 || n > 999)
            return;
        // The digits go from right to left, 7 pixels apart: 305 puts 5 at 29, 0 at 22 and 3 at 15.
        // Counts below 2 and above 999 are not drawn.
        DrawDigit(n % 10, x + 29, y, surface);
        if (n >= 10)
            DrawDigit(n / 10 % 10, x + 22, y, surface);
        if (n >= 100)
            DrawDigit(n / 100, x + 15, y, surface);
    });
}

// A separate pass that Draw does not run: it writes the counts with the font instead of the digit
// images, for 2 to 998.
void wsIconSlotList::DrawCountText(ekPixelBuffer* surface) {
    if (!m_bShowCountText || !m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    m_pFont->SetFontSize(m_nTextSize);
    ForEachShown([&](const IconSlotCell& c, const IconSlotItem& item) {
        const int x = m_tWndRect.left + c.x, y = m_tWndRect.top + c.y, n = item.count;
        if (n < 2 || n > 998)
            return;
        const std::string text = std::to_string(n);
        if (n < 10)
            m_pFont->DrawText(x + 30, y + 26, text.c_str(), 0);
        else if (n < 100)
            m_pFont->DrawText(x + 27, y + 27, text.c_str(), 0);
        else
            m_pFont->DrawText(x + 21, y + 27, text.c_str(), 0);
    });
    m_pFont->ReleaseTarget();
}

void wsIconSlotList::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddSlotListKey(key);
}

// Keys what Draw shows, cell by cell: the item's frame number is included so that an animation
// step changes what goes in. The settings of DrawCountText are left out, since Draw does not run
// it.
void wsIconSlotList::AddSlotListKey(ekPictureKey& key) {
    AddControlKey(key);
    AddImageKey(key, m_nBackImage);
    key.Add(m_bShowFrames);
    key.Add(m_bItemFrames);
    for (int image : m_nFrames)
        AddImageKey(key, image);
    key.Add(m_nFrameOffsets);
    for (int image : m_nDigits)
        AddImageKey(key, image);
    ForEachShown([&](const IconSlotCell& c, const IconSlotItem& item) {
        key.Add(c);
        key.Add(item.count);
        key.Add(item.frame);
        if (c.touch >= 0 && c.touch <= 3)
            AddImageKey(key, item.images[c.touch]);
    });
}
