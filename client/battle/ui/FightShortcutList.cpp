/*
 * Fills and draws the icon cells of a battle bar, the image strips laid over it and the page
 * number beside it. Layout has to make the cells before SetCell can fill them, since an index
 * without a cell is ignored. OnEvent lets the base list update press and hover, and DrawOverlay
 * turns those indexes, with the drag source and the current command, into mask images over the
 * cells. The AddPictureKey methods put the same state into a key, so drawing and key must change
 * together.
 */
#include "client/battle/ui/FightShortcutList.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "include/IWinFont.h"
#include "ui/controls/ItemCell.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

FightShortcutList::~FightShortcutList() { ReleaseMasks(); }

// An id of -1 means no image is held, so those are skipped and calling this before anything was
// loaded does nothing.
void FightShortcutList::ReleaseMasks() {
    for (int* id : {&m_nAttachImage, &m_nActiveImage, &m_nHoverImage, &m_nDownImage})
        if (*id != -1)
            wsReleaseImage(this, id);
}

void FightShortcutList::Layout(int rows, int columns, const int32_t* digits) {
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (int i = 0; i < rows * columns; ++i)
        cells.push_back(std::make_unique<ItemCell>(digits, digits ? 10 : 0));
    ReloadCells(std::move(cells), columns);
    // The gap applies between columns only: with cells of 36 each column starts 37 pixels after
    // the one before.
    m_matrix.SetGap(kGap, 0);
    m_matrix.SetCellSize(kCellSize, kCellSize);
    m_bTips = 1;
}

void FightShortcutList::SetMaskImages(const char* hover, const char* pressed, const char* current,
                                      const char* dragSource) {
    // The old images go first, because the four ids are overwritten below and could not be
    // released afterwards.
    ReleaseMasks();
    m_nHoverImage = wsLoadImage(this, hover);
    m_nDownImage = wsLoadImage(this, pressed);
    m_nAttachImage = wsLoadImage(this, current);
    m_nActiveImage = wsLoadImage(this, dragSource);
}

void FightShortcutList::SetCell(int index, const char* icon, const char* text) {
    wsCellItem* cell = m_matrix.GetCell(index);
    if (!cell)
        return;
    cell->SetImage(m_pImageSource, icon);
    cell->SetText(text);
    m_bReset = 1;
}

void FightShortcutList::ClearCells() {
    for (int i = 0; i < m_matrix.GetCount(); ++i) SetCell(i, nullptr, nullptr);
}

int FightShortcutList::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Taken before the base call, which may change the flags, so that a second button pressed
    // while the first is held does not count as a new press.
    const int pressing = m_bLeftPressing | m_bRightPressing;
    const int used = CellListCtrl::OnEvent(code, data, modifiers);
    // A press takes the hover (and its tip) away until the mouse moves.
    if ((code == kLButtonDown || code == kRButtonDown) && !pressing && (m_bLeftPressing || m_bRightPressing)) {
        m_nHover = -1;
        HideItemTip(this);
    }
    return used;
}

void FightShortcutList::DrawOverlay(ekPixelBuffer* surface) {
    // A left press that began on no cell falls back to the hover mask. The later images lie on top
    // of the earlier ones when they share a cell.
    if (m_bLeftPressing && m_nPressed >= 0)
        DrawCellImage(m_nDownImage, m_nPressed, surface);
    else
        DrawCellImage(m_nHoverImage, m_nHover, surface);
    DrawCellImage(m_nActiveImage, m_nDragSource, surface);
    DrawCellImage(m_nAttachImage, m_nCurrentCell, surface);
}

void FightShortcutList::DrawCellImage(int image, int index, ekPixelBuffer* surface) {
    ekRect r;
    // Callers pass their indexes unchecked; -1 for no hover, drag source or current cell ends
    // here.
    if (image < 0 || !m_pImageSource || !m_matrix.IsCell(index) || !m_matrix.GetCellRect(index, &r))
        return;
    // Cell rectangles are relative to the control: with the control at (100, 200) and a cell at
    // (37, 0) the image goes to (139, 202).
    m_pImageSource->DrawImage(image, m_tWndRect.left + r.left + kMaskOffset, m_tWndRect.top + r.top + kMaskOffset,
                              surface);
}

// Leaves x and y untouched when the hovered cell has no rectangle.
void FightShortcutList::GetTipAnchor(int* x, int* y) {
    ekRect r;
    if (!m_matrix.GetCellRect(m_nHover, &r))
        return;
    *x = r.right - kTipInset;
    *y = r.bottom - kTipInset;
}

void CellStripCtrl::SetImages(const std::vector<std::string>& paths, int cellWidth, int cellHeight, int gapX,
                              int gapY) {
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (const std::string& path : paths) {
        std::unique_ptr<wsCellItem> cell = wsCellItem::Create(wsCellItem::kOwnImage);
        cell->SetHAlign(kAlignStart);
        cell->SetVAlign(kAlignStart);
        cell->SetImage(m_pImageSource, path.c_str());
        cells.push_back(std::move(cell));
    }
    // As many columns as paths keeps all cells in a single row.
    m_matrix.SetCells(std::move(cells), int(paths.size()));
    m_matrix.SetGap(gapX, gapY);
    m_matrix.SetCellSize(cellWidth, cellHeight);
}

void ShortcutPageSelector::Setup(int lastPage, const ekRect& numberRect) {
    SetRange(lastPage, kModeClamp);
    m_tNumber = numberRect;
}

void ShortcutPageSelector::Draw(ekPixelBuffer* surface) {
    wsTwinButton::Draw(surface);
    if (!m_pFont)
        return;
    char text[16];
    // Pages count from 0 but show from 1, so page 4 reads "5".
    std::snprintf(text, sizeof text, "%d", m_nValue + 1);
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetTextColor(0xFFFF);
    m_pFont->SetFontSize(m_tNumber.bottom - m_tNumber.top);
    m_pFont->DrawText(m_tWndRect.left + m_tNumber.left, m_tWndRect.top + m_tNumber.top, text, 0);
    m_pFont->ReleaseTarget();
}

// Adds whatever DrawOverlay chooses its masks by. A new field read there belongs here too, or two
// different pictures would share one key.
void FightShortcutList::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddCellListKey(key);
    key.Add(m_bLeftPressing);
    key.Add(m_nPressed);
    key.Add(m_nHover);
    key.Add(m_nDragSource);
    key.Add(m_nCurrentCell);
    AddImageKey(key, m_nDownImage);
    AddImageKey(key, m_nHoverImage);
    AddImageKey(key, m_nActiveImage);
    AddImageKey(key, m_nAttachImage);
}

void CellStripCtrl::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    m_matrix.AddCellsKey(key);
}

void ShortcutPageSelector::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddTwinKey(key);
    key.Add(m_nValue);
    key.Add(m_tNumber);
}
