/*
 * Draws and runs a set of skill cells kept in a map by skill id. OnEvent turns the mouse point
 * into a skill id through HitTest, updates the press, hover and selection ids, and only then tells
 * the parent, so a parent reading them in its handler sees the new values. Changes to the cells or
 * their size just set m_bReset; the next Draw drops ids that no longer hold, paints the cells,
 * then lets DrawOverlay put the frames on top. The derived control owns the frame images.
 */
#include "client/dialogs/character/PetSkillGrid.h"

#include "ui/controls/ItemCell.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsObject.h"

namespace {

constexpr uint32_t kRButtonDrag = ekMouseCode(kMouseDrag, 1);

}  // namespace

PetSkillCell::PetSkillCell() : m_nFontSize(wsGetDefaultFontSize()) {}

void PetSkillCell::SetFont(int size, uint16_t colour) {
    m_nFontSize = size;
    m_wColour = colour;
}

void PetSkillCell::GetFont(int* size, uint16_t* colour) {
    if (size)
        *size = m_nFontSize;
    if (colour)
        *colour = m_wColour;
}

void PetSkillCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    if (!source)
        return;
    if (m_nImage != -1)
        source->DrawImage(m_nImage, cell.left, cell.top, surface);
    // Without digit images the count passed is 0, so the level text has nothing to be drawn with.
    DrawCellDigits(surface, cell, source, m_strText, m_pDigits, m_pDigits ? 10 : 0);
}

void PetSkillGridBase::OnMouseEnter() {
    wsControl::OnMouseEnter();
    m_bLeftPressing = m_bRightPressing = 0;
    m_bReset = 1;
}

// The press flags go too, so a button let go after the mouse has left finds no press in Release
// and reports no click.
void PetSkillGridBase::OnMouseLeave() {
    m_bLeftPressing = m_bRightPressing = 0;
    m_nPressed = m_nHover = -1;
    HideItemTip(this);
    wsNotifyParent(this, 2050);
    wsControl::OnMouseLeave();
}

// An id already present keeps its cell with picture and text and only moves. Map nodes stay put,
// so the returned pointer holds while other cells are added, until RemoveAllCells.
PetSkillCell* PetSkillGridBase::AddCell(int skillId, int x, int y) {
    Entry& e = m_cells[skillId];
    e.skillId = skillId;
    e.x = x;
    e.y = y;
    m_bReset = 1;
    return &e.cell;
}

void PetSkillGridBase::RemoveAllCells() {
    m_cells.clear();
    m_bReset = 1;
}

PetSkillCell* PetSkillGridBase::GetCell(int skillId) {
    auto it = m_cells.find(skillId);
    return it == m_cells.end() ? nullptr : &it->second.cell;
}

void PetSkillGridBase::SetCellSize(int width, int height) {
    m_nCellWidth = width;
    m_nCellHeight = height;
    m_bReset = 1;
}

// The scroll offset turns the point into cell coordinates. Right and bottom edges are excluded: a
// cell at x 10 with width 40 takes 10 to 49, so cells that touch never share a point.
int PetSkillGridBase::HitTest(int x, int y) const {
    x += m_nScrollX;
    y += m_nScrollY;
    for (const auto& c : m_cells) {
        const Entry& e = c.second;
        if (x >= e.x && x < e.x + m_nCellWidth && y >= e.y && y < e.y + m_nCellHeight)
            return e.skillId;
    }
    return -1;
}

bool PetSkillGridBase::GetCellRect(int skillId, ekRect* out) const {
    auto it = m_cells.find(skillId);
    if (it == m_cells.end())
        return false;
    const int left = m_tWndRect.left + it->second.x - m_nScrollX;
    const int top = m_tWndRect.top + it->second.y - m_nScrollY;
    *out = ekRect{left, top, left + m_nCellWidth, top + m_nCellHeight};
    return true;
}

// Returns true when the hovered cell changed, and the caller then leaves the tip alone because it
// was just handled here. The old tip is hidden before m_nHover changes, and 129 is sent after it.
bool PetSkillGridBase::UpdateHover(int x, int y) {
    const int cell = HitTest(x - m_tWndRect.left, y - m_tWndRect.top);
    if (cell == m_nHover)
        return false;
    HideItemTip(this);
    m_nHover = cell;
    wsNotifyParent(this, 129);
    if (m_bTips && cell >= 0)
        ShowTip(x, y, this);
    return true;
}

// The selection becomes the cell last under the held button, or -1 when the drag ended off the
// cells; the click is reported in both cases. Without a press begun in this control nothing
// happens.
int PetSkillGridBase::Release(int* selection, int* pressing, int code) {
    if (!*pressing)
        return 0;
    *selection = m_nPressed;
    m_nPressed = -1;
    *pressing = 0;
    wsNotifyParent(this, code);
    return 1;
}

int PetSkillGridBase::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bVisible || !m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    const int cell = inside ? HitTest(x - m_tWndRect.left, y - m_tWndRect.top) : -1;
    switch (code) {
    case kLButtonDown:
    case kRButtonDown: {
        const bool left = code == kLButtonDown;
        // One button at a time: while the other is held this press is ignored, as both share
        // m_nPressed.
        if (!inside || (left ? m_bRightPressing : m_bLeftPressing))
            return 0;
        m_nPressed = cell;
        (left ? m_nSelected : m_nRightSelected) = -1;
        (left ? m_bLeftPressing : m_bRightPressing) = 1;
        wsFocusSelf(this);
        return 0;
    }
    case kLButtonUp:
        return Release(&m_nSelected, &m_bLeftPressing, 2048);
    case kRButtonUp:
        return Release(&m_nRightSelected, &m_bRightPressing, 2049);
    case kLButtonDrag:
    case kRButtonDrag:
        if (!(code == kLButtonDrag ? m_bLeftPressing : m_bRightPressing))
            return 0;
        // Dragging moves the pressed cell along, so a press on skill 5 let go over skill 7 selects
        // 7.
        m_nPressed = cell;
        return 1;
    case kMouseMoved:
        if (inside && !UpdateHover(x, y))
            ShowItemTipAt(x, y, this);
        return 0;
    default:
        return 0;
    }
}

void PetSkillGridBase::Draw(ekPixelBuffer* surface) {
    // Runs before any cell is painted, so the overlay cannot use ids of removed cells. Selections
    // survive when their skill still has a cell; press and hover are dropped in any case.
    if (m_bReset) {
        HideItemTip(this);
        if (!IsValid(m_nSelected))
            m_nSelected = -1;
        if (!IsValid(m_nRightSelected))
            m_nRightSelected = -1;
        m_nPressed = m_nHover = -1;
        m_bReset = 0;
    }
    for (auto& c : m_cells) {
        ekRect r;
        if (GetCellRect(c.first, &r))
            c.second.cell.Draw(surface, r, m_pFont, m_pImageSource);
    }
    DrawOverlay(surface);
}

void PetSkillGridBase::DrawCellImage(int image, int skillId, int inset, ekPixelBuffer* surface) {
    ekRect r;
    if (image == -1 || !m_pImageSource || !GetCellRect(skillId, &r))
        return;
    m_pImageSource->DrawImage(image, r.left + inset, r.top + inset, surface);
}

PetSkillGridCtrl::~PetSkillGridCtrl() {
    // The images are released through this control, so it must happen here, while the object still
    // exists.
    for (int& id : m_nFrames)
        if (id != -1)
            wsReleaseImage(this, &id);
}

void PetSkillGridCtrl::SetFrameImages(const char* hover, const char* pressed, const char* selected,
                                      const char* rightSelected) {
    const char* paths[kDisabledFrame] = {hover, pressed, selected, rightSelected};
    for (int i = 0; i < kDisabledFrame; ++i) {
        if (m_nFrames[i] != -1)
            wsReleaseImage(this, &m_nFrames[i]);
        m_nFrames[i] = wsLoadImage(this, paths[i]);
    }
}

void PetSkillGridCtrl::SetDisabledFrame(const char* path) {
    if (m_nFrames[kDisabledFrame] != -1)
        wsReleaseImage(this, &m_nFrames[kDisabledFrame]);
    m_nFrames[kDisabledFrame] = wsLoadImage(this, path);
}

int PetSkillGridCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Taken before the base handles the event, to tell a press that starts now from one already
    // held. The base returns 0 for a button press; a new one is turned into 1 below.
    const int pressing = m_bLeftPressing | m_bRightPressing;
    const int used = PetSkillGridBase::OnEvent(code, data, modifiers);
    // A press takes the hover and its tip away until the mouse moves.
    if ((code == kLButtonDown || code == kRButtonDown) && !pressing && (m_bLeftPressing || m_bRightPressing)) {
        m_nHover = -1;
        HideItemTip(this);
        return 1;
    }
    return used;
}

void PetSkillGridCtrl::DrawOverlay(ekPixelBuffer* surface) {
    for (const auto& c : m_cells)
        if (!c.second.cell.m_bMeetsRequirements)
            DrawCellImage(m_nFrames[kDisabledFrame], c.first, kFrameInset, surface);
    // The pressed frame belongs to the left button alone; without its image, or in a right press,
    // the hover frame may show instead. An id of -1 has no cell, so DrawCellImage skips it.
    if (m_nPressed >= 0 && m_bLeftPressing && m_nFrames[kPressedFrame] != -1)
        DrawCellImage(m_nFrames[kPressedFrame], m_nPressed, kFrameInset, surface);
    else if (m_nHover >= 0)
        DrawCellImage(m_nFrames[kHoverFrame], m_nHover, kFrameInset, surface);
    DrawCellImage(m_nFrames[kSelectedFrame], m_nSelected, kFrameInset, surface);
    DrawCellImage(m_nFrames[kRightFrame], m_nRightSelected, kFrameInset, surface);
}

// Relative to the control, 8 pixels in from the cell's lower right corner: an unscrolled 40 by 40
// cell at (100, 60) gives (132, 92). Without a hovered cell the caller's values stay.
void PetSkillGridCtrl::GetTipAnchor(int* x, int* y) {
    ekRect r;
    if (!GetCellRect(m_nHover, &r))
        return;
    *x = r.right - m_tWndRect.left - kTipInset;
    *y = r.bottom - m_tWndRect.top - kTipInset;
}
