/*
 * Shows part of a longer list as rows of icon and laid-out text, and turns mouse events into entry
 * states, a selection and reports to the parent. RowAt maps a point to a row, and EntryOfRow maps
 * a row through m_nTopIndex to an entry; OnEvent and Draw both use EntryOfRow, so input and
 * picture agree. The states OnEvent writes are the indexes by which Draw picks an entry's image.
 * Init supplies the row height and font that hit testing and text need.
 */
#include "ui/controls/wsSelectList.h"

#include <algorithm>

#include "base/ekRegistry.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsTipLayout.h"
#include "ui/core/wsInput.h"
#include "ui/text/wsTextCopy.h"

wsSelectList::~wsSelectList() { FreeAll(); }

// Gives 0 when the library, the font or the text layout is missing; images loaded by then stay
// held until the next ReleaseAll. The selection is stored unchecked, as the list is empty here and
// it can only refer to entries added later.
int wsSelectList::Init(int visibleRows, int rowHeight, int selected) {
    m_nVisibleRows = visibleRows;
    m_nRowHeight = rowHeight;
    m_nSelected = selected;
    ReleaseAll();
    m_nActiveImage = wsLoadImage(this, kActiveImage);
    m_nPressedImage = wsLoadImage(this, kPressedImage);
    m_nMaskImage = wsLoadImage(this, kMaskImage);
    if (!ekLoadLib("glyphora"))
        return 0;
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    if (!m_pFont)
        return 0;
    return m_layout.InitDefaults();
}

// The returned pointer leads into the entry itself, so it ends when RemoveEntry, Init or FreeAll
// destroys that entry. The images are stored in the order of the State values: image1 shows for
// kNormal, image4 for kDisabled.
std::vector<int32_t>* wsSelectList::AddEntry(const char* image1, const char* image2, const char* image3,
                                             const char* image4, int x, int y, const char* text) {
    auto e = std::make_unique<SelectListEntry>();
    e->x = x;
    e->y = y;
    if (text && text[0]) {
        wsCopyText(e->text, sizeof e->text, text);
        wsLayOutInto(e->layout, m_layout, e->text);
    }
    const char* paths[4] = {image1, image2, image3, image4};
    for (int i = 0; i < 4; ++i)
        e->images[i] = wsLoadImage(this, paths[i]);
    m_entries.push_back(std::move(e));
    return &m_entries.back()->data;
}

void wsSelectList::ReleaseImages(SelectListEntry& e) {
    for (int& id : e.images)
        wsReleaseImage(this, &id);
}

void wsSelectList::RemoveEntry(int index) {
    if (!Valid(index))
        return;
    // The images go first, since their ids are lost with the entry. The top index is not adjusted;
    // rows past the new end get -1 from EntryOfRow.
    ReleaseImages(*m_entries[size_t(index)]);
    m_entries.erase(m_entries.begin() + index);
    if (m_nSelected >= GetCount())
        m_nSelected = -1;
}

void wsSelectList::SetEntryText(int index, const char* text) {
    if (!Valid(index))
        return;
    SelectListEntry& e = *m_entries[size_t(index)];
    // Only the layout is marked as absent, and e.text keeps its former characters. Draw goes by
    // laidOut, so that field and not the text tells whether anything shows.
    if (!text || !text[0]) {
        e.layout.laidOut = -1;
        return;
    }
    wsCopyText(e.text, sizeof e.text, text);
    wsLayOutInto(e.layout, m_layout, e.text);
}

void wsSelectList::SetEntryState(int index, int state) {
    if (Valid(index))
        m_entries[size_t(index)]->state = state;
}

IconSlotTipLayout* wsSelectList::GetEntryLayout(int index) {
    return Valid(index) ? &m_entries[size_t(index)]->layout : nullptr;
}

std::vector<int32_t>* wsSelectList::GetEntryData(int index) {
    return Valid(index) ? &m_entries[size_t(index)]->data : nullptr;
}

void wsSelectList::SetSel(int index) {
    if (index == -1 || Valid(index))
        m_nSelected = index;
}

void wsSelectList::SetTopIndex(int index) {
    if (index < 0)
        index = 0;
    // With 10 entries and 4 rows an index of 8 becomes 6, so entries 6 to 9 show. With 3 entries
    // the difference is -1 and max makes it 0.
    if (index + m_nVisibleRows > GetCount())
        index = std::max(GetCount() - m_nVisibleRows, 0);
    m_nTopIndex = index;
}

void wsSelectList::ReleaseAll() {
    for (auto& e : m_entries)
        ReleaseImages(*e);
    m_entries.clear();
    wsReleaseImage(this, &m_nActiveImage);
    wsReleaseImage(this, &m_nPressedImage);
    wsReleaseImage(this, &m_nMaskImage);
}

void wsSelectList::FreeAll() {
    ReleaseAll();
    m_nSelected = -1;
    m_nVisibleRows = m_nTopIndex = m_nRowHeight = 0;
    // The pointer is cleared below so that the destructor does not release the font again after an
    // earlier FreeAll.
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

int wsSelectList::RowAt(int x, int y) const {
    if (m_nRowHeight <= 0 || !wsInRect(m_tWndRect, x, y) || y < m_tWndRect.top)
        return -1;
    // With top 100 and rows of 20, y = 145 gives 45 / 20 = row 2. In a control taller than its
    // rows, the strip left at the bottom gives a row of m_nVisibleRows or more and so -1.
    const int row = (y - m_tWndRect.top) / m_nRowHeight;
    return row < m_nVisibleRows ? row : -1;
}

int wsSelectList::EntryOfRow(int row) const {
    const int index = m_nTopIndex + row;
    return row >= 0 && row < m_nVisibleRows && Valid(index) ? index : -1;
}

void wsSelectList::OnMouseLeave() { wsNotifyParent(this, kNotifyLeave); }

int wsSelectList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (!wsInRect(m_tWndRect, x, y))
        return 0;
    const int row = RowAt(x, y), under = EntryOfRow(row);
    auto isDisabled = [&](int i) { return m_entries[size_t(i)]->state == SelectListEntry::kDisabled; };
    switch (code) {
    case kLButtonDown:
        if (under >= 0 && !isDisabled(under))
            m_entries[size_t(under)]->state = SelectListEntry::kPressed;
        break;
    case kLButtonUp:
        if (under >= 0) {
            m_nSelected = under;
            wsNotifyParent(this, kNotifySelect);
        }
        // Ends the pressed look on each visible entry, since the button may come up over another
        // row than it went down on. EntryOfRow checks each index afresh, so the loop stays in
        // bounds even if the list changed during the report.
        for (int r = 0; r < m_nVisibleRows; ++r)
            if (const int i = EntryOfRow(r); i >= 0 && !isDisabled(i))
                m_entries[size_t(i)]->state = SelectListEntry::kNormal;
        break;
    case kMouseMoved:
        for (int r = 0; r < m_nVisibleRows; ++r)
            if (const int i = EntryOfRow(r); i >= 0 && i != under && !isDisabled(i))
                m_entries[size_t(i)]->state = SelectListEntry::kNormal;
        if (under >= 0) {
            SelectListEntry& e = *m_entries[size_t(under)];
            if (!isDisabled(under))
                e.state = SelectListEntry::kActive;
            // Filled before the report so that the parent can read it through GetHover. With top
            // 100, row 2, rows of 20 and e.y 5, tipY is 100 + 40 + 5 + 40 = 185.
            m_hover = {under, m_tWndRect.left + e.x + 40, m_tWndRect.top + row * m_nRowHeight + e.y + 40};
            wsNotifyParent(this, kNotifyHover);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Adds the image's own offset to the place asked for. m_pImageSource must be set; Draw checks it
// once before its loops.
void wsSelectList::DrawIcon(int image, int x, int y, ekPixelBuffer* surface) {
    int ox = 0, oy = 0;
    GetImageOffset(image, &ox, &oy);
    m_pImageSource->DrawImage(image, x + ox, y + oy, surface);
}

void wsSelectList::Draw(ekPixelBuffer* surface) {
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    if (m_pImageSource) {
        // The mask has a pass of its own before the icons, so it lies beneath them. It is placed
        // from the row's corner and ignores the entry's x and y.
        for (int r = 0; r < m_nVisibleRows; ++r) {
            const int i = EntryOfRow(r);
            if (i >= 0 && i == m_nSelected && m_nMaskImage >= 1)
                DrawIcon(m_nMaskImage, left + 2, top + r * m_nRowHeight + 2, surface);
        }
        for (int r = 0; r < m_nVisibleRows; ++r) {
            const int i = EntryOfRow(r);
            if (i < 0)
                continue;
            const SelectListEntry& e = *m_entries[size_t(i)];
            if (e.state < 0 || e.state > 3)
                continue;
            const int x = left + e.x, y = top + r * m_nRowHeight + e.y;
            DrawIcon(e.images[e.state], x, y, surface);
            if (e.state == SelectListEntry::kActive)
                DrawIcon(m_nActiveImage, x + 3, y + 3, surface);
            else if (e.state == SelectListEntry::kPressed)
                DrawIcon(m_nPressedImage, x + 3, y + 3, surface);
        }
    }
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    const int colour = int(m_dwTextColor & 0xFFFF);
    m_pFont->SetTextColor(colour);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    for (int r = 0; r < m_nVisibleRows; ++r) {
        const int i = EntryOfRow(r);
        if (i < 0 || m_entries[size_t(i)]->layout.laidOut != 1)
            continue;
        const IconSlotTipLayout& block = m_entries[size_t(i)]->layout;
        if (block.metrics.charWidth > 0)
            m_pFont->SetFontSize(block.metrics.charWidth);
        // Each entry starts in the window's colour; its codes change it.
        m_pFont->SetTextColor(colour);
        // Item positions are relative to the row, so one layout serves whichever row scrolling
        // puts the entry in. The order of the items matters, because a colour item applies to the
        // characters after it.
        for (const wsTextLayoutItem& item : block.lines) {
            if (item.kind == wsTextLayoutItem::kColor)
                m_pFont->SetTextColor(item.color);
            else if (item.kind == wsTextLayoutItem::kChar || item.kind == wsTextLayoutItem::kDoubleChar)
                m_pFont->DrawText(left + item.x, top + item.y + r * m_nRowHeight, item.text.c_str(), 0);
        }
    }
    m_pFont->SetTransparent(1);
    m_pFont->ReleaseTarget();
}
