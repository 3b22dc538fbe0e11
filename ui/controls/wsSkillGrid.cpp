/*
 * Shows a fixed column of cells over a list of entries that may be longer, and reports clicks and
 * hovering to the parent. Cells refer to entries by index: AddEntry fills them while the list
 * fits, and SetPage refills them once it does not. A cell carries two separate values, touch for
 * the icon image and text colour and state for the frame; OnEvent writes both and Draw reads them.
 * Create comes before AddEntry, since it makes the cells and fetches the font.
 */
#include "ui/controls/wsSkillGrid.h"

#include <algorithm>

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsTipLayout.h"
#include "ui/core/wsInput.h"
#include "ui/text/wsTextCopy.h"

namespace {

ekRect Down(const ekRect& r, int dy) { return {r.left, r.top + dy, r.right, r.bottom + dy}; }

// Text colours by touch: normal, mouse over, pressed, the owners' fourth.
constexpr uint32_t kTouchColours[4] = {0xFFFFFF, 0x00FF00, 0x9B9B00, 0x0A0A0A};

}  // namespace

wsSkillGrid::~wsSkillGrid() { FreeImages(); }

// Bad arguments leave the grid as it was, while a missing font or tip layout empties it through
// FreeImages, entries included.
int wsSkillGrid::Create(int count, const ekRect* rects, const int* gaps) {
    if (count <= 0 || !rects || !gaps)
        return 0;
    ekLoadLib("glyphora");
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    if (!m_pFont || !m_tipLayout.InitDefaults()) {
        FreeImages();
        return 0;
    }
    m_cells.assign(size_t(count), SkillGridCell());
    for (int i = 0; i < count; ++i) {
        SkillGridCell& c = m_cells[size_t(i)];
        // With an icon from 0 to 40 and a gap of 10, cell 2 has its icon moved down by 2 x 50, to
        // 100 to 140. Each rectangle steps by its own height plus gap, so the three sums must be
        // equal for icon and texts to stay in line.
        c.icon = Down(rects[0], i * (rects[0].bottom - rects[0].top + gaps[0]));
        c.text1 = Down(rects[1], i * (rects[1].bottom - rects[1].top + gaps[1]));
        c.text2 = Down(rects[2], i * (rects[2].bottom - rects[2].top + gaps[2]));
    }
    return 1;
}

// These ids also steer OnEvent: without a selected image a left click is neither recorded nor
// reported, and without a right-selected one a right press leaves the cell's look alone.
void wsSkillGrid::SetFrameImages(const char* hover, const char* pressed, const char* selected,
                                 const char* rightSelected) {
    for (int& id : m_nFrames)
        wsReleaseImage(this, &id);
    m_nFrames[kFrameHover] = wsLoadImage(this, hover);
    m_nFrames[kFramePressed] = wsLoadImage(this, pressed);
    m_nFrames[kFrameSelected] = wsLoadImage(this, selected);
    m_nFrames[kFrameRightSelected] = wsLoadImage(this, rightSelected);
}

void wsSkillGrid::AddEntry(const char* image1, const char* image2, const char* image3, const char* image4,
                           const char* text1, const char* text2, const char* tip) {
    SkillGridEntry e;
    e.kind = 1;
    const char* paths[4] = {image1, image2, image3, image4};
    for (int i = 0; i < 4; ++i)
        e.images[i] = wsLoadImage(this, paths[i]);
    wsCopyText(e.text1, sizeof e.text1, text1);
    wsCopyText(e.text2, sizeof e.text2, text2);
    wsCopyText(e.tip, sizeof e.tip, tip);
    if (e.tip[0])
        wsLayOutInto(e.tipLayout, m_tipLayout, e.tip);
    // Entries are held by value, so this can move them and invalidate pointers got earlier from
    // GetEntry or GetEntryTipLayout.
    m_entries.push_back(std::move(e));

    m_paging.current = m_paging.first = 0;
    const int n = GetEntryCount(), c = GetCellCount();
    // While the list fits, entry n - 1 goes straight into cell n - 1. Beyond that only the page
    // range grows and the cells wait for SetPage: 10 entries over 6 cells give last = 4, and page
    // 4 shows entries 4 to 9.
    if (n > c) {
        m_paging.last = n - c;
    } else {
        m_paging.last = 0;
        SkillGridCell& cell = m_cells[size_t(n - 1)];
        cell.kind = 1;
        cell.entry = n - 1;
        cell.touch = 0;
    }
}

void wsSkillGrid::ReleaseEntryImages(SkillGridEntry& e) {
    for (int& id : e.images)
        wsReleaseImage(this, &id);
}

// The cells themselves remain, and so do their states and m_nSelected, which ClearStates resets.
void wsSkillGrid::ClearEntries() {
    for (SkillGridCell& c : m_cells) {
        c.kind = -1;
        c.entry = -1;
        c.touch = 0;
    }
    m_paging = SkillGridPaging();
    for (SkillGridEntry& e : m_entries)
        ReleaseEntryImages(e);
    m_entries.clear();
}

// The bounds may come in either order, so (8, 2) gives first 2 and last 8. The cells are not
// refilled here; SetPage does that.
void wsSkillGrid::SetPageRange(int a, int b) {
    m_paging.first = std::min(a, b);
    m_paging.last = std::max(a, b);
    m_paging.current = 0;
}

void wsSkillGrid::SetPage(int page) {
    if (page < 0 || m_paging.first >= m_paging.last || page < m_paging.first || page > m_paging.last)
        return;
    m_paging.current = page;
    // Each cell is emptied first and filled only if page + i is a set entry, so cells past the end
    // of the list stay empty. The state is not touched: a selected frame belongs to the cell and
    // stays put while entries scroll through it.
    for (int i = 0; i < GetCellCount(); ++i) {
        SkillGridCell& c = m_cells[size_t(i)];
        c.kind = -1;
        c.entry = -1;
        c.touch = -1;
        const SkillGridEntry* e = GetEntry(page + i);
        if (e && e->kind == 1) {
            c.kind = 1;
            c.entry = page + i;
            c.touch = 0;
        }
    }
}

void wsSkillGrid::ClearStates() {
    for (SkillGridCell& c : m_cells)
        c.state = SkillGridCell::kNormal;
    m_nSelected = -1;
}

IconSlotTipLayout* wsSkillGrid::GetEntryTipLayout(int index) {
    if (index < 0 || index >= GetEntryCount() || m_entries[size_t(index)].tipLayout.laidOut != 1)
        return nullptr;
    return &m_entries[size_t(index)].tipLayout;
}

std::vector<ekSprite*> wsSkillGrid::GetEntryFrames(int index) {
    std::vector<ekSprite*> frames;
    const SkillGridEntry* e = GetEntry(index);
    if (!e || e->kind != 1 || !m_pImageSource)
        return frames;
    const int id = e->images[0];
    const int n = m_pImageSource->GetFrameCount(id);
    // GetFrame is read after each SetFrame to collect the sprites one by one, which leaves the
    // image on its last frame.
    for (int i = 0; i < n; ++i) {
        m_pImageSource->SetFrame(id, i);
        frames.push_back(m_pImageSource->GetFrame(id));
    }
    return frames;
}

// Besides the images this drops the cells, the entries and the font, so Create is needed before
// the grid can show anything again. Clearing m_pFont keeps the destructor from releasing it a
// second time.
void wsSkillGrid::FreeImages() {
    for (int& id : m_nFrames)
        wsReleaseImage(this, &id);
    m_cells.clear();
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    for (SkillGridEntry& e : m_entries)
        ReleaseEntryImages(e);
    m_entries.clear();
}

// Once a cell is selected or right-selected, presses and clicks change no state until ClearStates
// runs or the cells are rebuilt, though clicks are still reported. The initial m_nSelected of 0
// locks nothing, because cell 0 starts as kNormal; after ClearStates it is -1, for which GetCell
// gives null.
bool wsSkillGrid::MayChange(const SkillGridCell& c) const {
    const SkillGridCell* selected = GetCell(m_nSelected);
    return !selected || (!Sticky(*selected) && !Sticky(c));
}

// Only the icon reacts to the mouse; the text rectangles are not tested.
bool wsSkillGrid::Under(const SkillGridCell& c, int x, int y) const {
    return wsInLocalRect(this, c.icon, x, y);
}

int wsSkillGrid::CellAt(int x, int y) const {
    for (int i = 0; i < GetCellCount(); ++i)
        if (m_cells[size_t(i)].kind != -1 && Under(m_cells[size_t(i)], x, y))
            return i;
    return -1;
}

int wsSkillGrid::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown:
        if (inside)
            for (SkillGridCell& c : m_cells)
                if (c.kind != -1 && Under(c, x, y)) {
                    c.touch = SkillGridCell::kTouchPressed;
                    if (MayChange(c))
                        c.state = SkillGridCell::kPressed;
                }
        return 0;
    case kLButtonUp: {
        const int i = inside ? CellAt(x, y) : -1;
        if (i < 0 || m_nFrames[kFrameSelected] < 1)
            return 0;
        SkillGridCell& c = m_cells[size_t(i)];
        if (MayChange(c)) {
            c.state = SkillGridCell::kSelected;
            m_nSelected = i;
        }
        c.touch = SkillGridCell::kTouchNone;
        // Filled before the report so that the parent can read the cell and entry through
        // GetClickInfo while handling it.
        m_click = {i, c.entry};
        wsNotifyParent(this, kNotifyClick);
        return 1;
    }
    case kRButtonDown:
        if (inside && m_nFrames[kFrameRightSelected] >= 1)
            for (SkillGridCell& c : m_cells)
                if (c.kind != -1 && Under(c, x, y))
                    c.touch = SkillGridCell::kTouchPressed;
        return 0;
    case kRButtonUp: {
        const int i = inside ? CellAt(x, y) : -1;
        // Unlike the press, the release does not ask for a right-selected image: the click is
        // recorded and reported without one.
        if (i < 0)
            return 0;
        SkillGridCell& c = m_cells[size_t(i)];
        c.touch = SkillGridCell::kTouchNone;
        m_click = {i, c.entry};
        if (MayChange(c)) {
            c.state = SkillGridCell::kRightSelected;
            m_nSelected = i;
        }
        wsNotifyParent(this, kNotifyRightClick);
        return 1;
    }
    case kMouseMoved:
        for (int i = 0; i < GetCellCount(); ++i) {
            SkillGridCell& c = m_cells[size_t(i)];
            const bool empty = c.kind == -1;
            if (!Under(c, x, y)) {
                if (!empty) {
                    c.touch = SkillGridCell::kTouchNone;
                    if (!Sticky(c))
                        c.state = SkillGridCell::kNormal;
                }
                continue;
            }
            // An empty cell under the mouse is reported too, with entry -1, but keeps its touch
            // and state.
            m_hover.entry = empty ? -1 : c.entry;
            if (!empty) {
                c.touch = SkillGridCell::kTouchOver;
                if (!Sticky(c))
                    c.state = SkillGridCell::kHover;
            }
            m_hover.cell = i;
            // The tip starts 10 pixels inside the icon's lower right corner: with the control at
            // 100 and icon.right 40, tipX is 130.
            m_hover.tipX = m_tWndRect.left + c.icon.right - 10;
            m_hover.tipY = m_tWndRect.top + c.icon.bottom - 10;
            wsNotifyParent(this, kNotifyHover);
        }
        return 0;
    default:
        return 0;
    }
}

void wsSkillGrid::OnMouseLeave() {
    for (SkillGridCell& c : m_cells)
        if (c.kind != -1) {
            c.touch = SkillGridCell::kTouchNone;
            if (!Sticky(c))
                c.state = SkillGridCell::kNormal;
        }
    wsNotifyParent(this, kNotifyLeave);
}

void wsSkillGrid::Draw(ekPixelBuffer* surface) {
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    // Each pass skips empty cells and entries and ends at the first cell
    // whose entry is not in the list.
    auto forEachShown = [&](auto visit) {
        for (const SkillGridCell& c : m_cells) {
            if (c.kind == -1)
                continue;
            const SkillGridEntry* e = GetEntry(c.entry);
            if (!e)
                return;
            if (e->kind == 1 && !visit(c, *e))
                return;
        }
    };
    // Icons, texts and frames are drawn in that order, so a frame lies over its icon.
    if (m_pImageSource)
        forEachShown([&](const SkillGridCell& c, const SkillGridEntry& e) {
            // The touch value indexes the four images, so one outside 0 to 3 must not get through;
            // it ends the whole icon pass, not just this cell.
            if (c.touch < 0 || c.touch > 3)
                return false;
            m_pImageSource->DrawImage(e.images[c.touch], left + c.icon.left, top + c.icon.top, surface);
            return true;
        });
    if (m_pFont) {
        m_pFont->SetTarget(surface);
        m_pFont->SetFontSize(m_nTextSize);
        m_pFont->SetTransparent(m_nTextMode);
        m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
        forEachShown([&](const SkillGridCell& c, const SkillGridEntry& e) {
            // The touch colour replaces the window's text colour, which shows only while no cell
            // before has set one and this cell's touch is out of range.
            if (c.touch >= 0 && c.touch <= 3)
                m_pFont->SetTextColor(ekRgb888To565(kTouchColours[c.touch]));
            if (e.text1[0])
                m_pFont->DrawText(left + c.text1.left, top + c.text1.top, e.text1, 0);
            if (e.text2[0])
                m_pFont->DrawText(left + c.text2.left, top + c.text2.top, e.text2, 0);
            return true;
        });
        m_pFont->ReleaseTarget();
    }
    // An id below 1 counts as no image, the same test OnEvent uses.
    const bool anyFrame = std::any_of(std::begin(m_nFrames), std::end(m_nFrames), [](int id) { return id >= 1; });
    if (!m_bFrames || !anyFrame || !m_pImageSource)
        return;
    forEachShown([&](const SkillGridCell& c, const SkillGridEntry&) {
        int frame = -1;
        switch (c.state) {
        case SkillGridCell::kHover: frame = m_nFrames[kFrameHover]; break;
        case SkillGridCell::kPressed: frame = m_nFrames[kFramePressed]; break;
        case SkillGridCell::kSelected: frame = m_nFrames[kFrameSelected]; break;
        case SkillGridCell::kRightSelected: frame = m_nFrames[kFrameRightSelected]; break;
        default: break;
        }
        m_pImageSource->DrawImage(frame, left + c.icon.left + 3, top + c.icon.top + 3, surface);
        return true;
    });
}
