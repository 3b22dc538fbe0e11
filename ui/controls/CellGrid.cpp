/*
 * Keeps the tip of a grid's hovered cell and places it in the window manager's one tip window.
 * SetCellTip stores and lays out the text, ShowTip hands it to the window, ShowItemTipAt moves it
 * and HideItemTip hides it and clears the text. The window is looked up anew on each use.
 */
#include "ui/controls/CellGrid.h"

#include "include/IWinFont.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Turns the mouse point into control coordinates, lets GetTipAnchor change it in place, and turns
// it back. With the control at left 100 and the mouse at 130, the anchor comes in as 30.
void AnchorOf(CellGrid* grid, int x, int y, int* outX, int* outY) {
    int ax = x - grid->m_tWndRect.left, ay = y - grid->m_tWndRect.top;
    grid->GetTipAnchor(&ax, &ay);
    *outX = grid->m_tWndRect.left + ax;
    *outY = grid->m_tWndRect.top + ay;
}

// MoveBy takes a distance, so the current corner is subtracted.
void MoveTo(wsDialogBase* w, int x, int y) { w->MoveBy(x - w->m_tWndRect.left, y - w->m_tWndRect.top); }

}  // namespace

CellGrid::CellGrid() : m_matrix(this) {
    m_pFont = wsQueryFont();
    // The matrix shares the pointer; the grid's destructor makes the one Release call.
    m_matrix.m_pFont = m_pFont;
    m_tipLayout.InitDefaults();
}

CellGrid::~CellGrid() {
    if (m_pFont)
        m_pFont->Release();
}

// Leaving the values alone puts the tip at the mouse point.
void CellGrid::GetTipAnchor(int*, int*) {}

void CellGrid::SetCellTip(const char* text) {
    SetTipText(text);
    // Reads the stored string, as text may be null.
    m_tipLayout.SetText(m_strTip.c_str());
}

wsDialogBase* wsGetSharedTipWindow(wsControl* ctrl) {
    wsWndMgr* mgr = ctrl && ctrl->m_pParent ? ctrl->m_pParent->m_pManager : nullptr;
    wsDialogBase* tip = mgr ? mgr->GetTipWindow() : nullptr;
    return tip && mgr->IsWindow(tip) ? tip : nullptr;
}

void CellGrid::ShowTip(int x, int y, CellGrid* grid) {
    wsDialogBase* tip = wsGetSharedTipWindow(grid);
    if (!tip || grid->m_strTip.empty())
        return;
    int tx = 0, ty = 0;
    AnchorOf(grid, x, y, &tx, &ty);
    // A tip window without layout support gets the plain text as its name.
    if (auto* laidOut = dynamic_cast<wsLayoutTipWindow*>(tip))
        laidOut->SetLayout(grid->m_tipLayout, tx, ty);
    else
        tip->SetName(grid->m_strTip.c_str());
    MoveTo(tip, tx, ty);
    tip->Show(1);
}

void HideItemTip(CellGrid* grid) {
    if (!grid)
        return;
    // The text is forgotten even when there is no window to hide.
    if (wsDialogBase* tip = wsGetSharedTipWindow(grid))
        tip->Show(0);
    grid->m_strTip.clear();
    grid->m_tipLayout.Clear();
}

void ShowItemTipAt(int x, int y, CellGrid* grid) {
    wsDialogBase* tip = wsGetSharedTipWindow(grid);
    if (!tip || !tip->IsVisible())
        return;
    int tx = 0, ty = 0;
    AnchorOf(grid, x, y, &tx, &ty);
    MoveTo(tip, tx, ty);
}
