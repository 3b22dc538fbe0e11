/*
 * Lays out status icons in a grid, tracks the mouse over them, and provides the countdown text for
 * their tip. The grid remembers statuses by id, not by list position, with -1 for none. OnEvent
 * finds the status under the mouse, stores it and notifies the parent, which reads the public
 * members and may supply a tip with SetTip. Tips appear in a window shared with other controls.
 * RemainingTimeTag is separate shared state: Set starts a count, Update runs it down and Expand
 * turns it into text.
 */
#include "client/dialogs/character/StatusIconGrid.h"

#include <algorithm>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "client/shell/text/GameString.h"
#include "include/IInput.h"
#include "ui/controls/CellGrid.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

RemainingTimeTag& RemainingTimeTag::Shared() {
    static RemainingTimeTag tag;
    return tag;
}

void RemainingTimeTag::Set(int seconds) {
    m_nSeconds = seconds;
    // The part of a second left from the previous count must not shorten the new one.
    m_nMs = 0;
    m_bChanged = 1;
}

void RemainingTimeTag::Update(unsigned ms) {
    m_nMs += ms;
    // The remainder carries over: 2500 ms takes off two seconds and leaves 500. The count stops at
    // 0 and does not go negative.
    while (m_nMs > 1000 && m_nSeconds > 0) {
        --m_nSeconds;
        m_nMs -= 1000;
        m_bChanged = 1;
    }
}

std::string RemainingTimeTag::Expand(const std::string& key) const {
    if (key != "hms")
        return std::string();
    const int s = m_nSeconds;
    std::string text;
    // The largest unit that is not zero picks the text: 3725 seconds passes 1 and 2 (hours and
    // minutes, the 5 seconds dropped), 125 passes 2 and 5, and 45 passes only 45.
    if (s / 3600 >= 1)
        text = ekFormat(GAME_TEXT("STR_STA_REM_TIME0"), s / 3600, s % 3600 / 60);
    else if (s / 60 >= 1)
        text = ekFormat(GAME_TEXT("STR_STA_REM_TIME1"), s / 60, s % 60);
    else
        text = ekFormat(GAME_TEXT("STR_STA_REM_TIME2"), s);
    if (text.size() > 259)
        text.resize(ekDBCSFit(text.c_str(), text.size(), 259));
    return text;
}

StatusIconGrid::~StatusIconGrid() {
    Clear();
    wsReleaseImage(this, &m_nHoverFrame);
}

void StatusIconGrid::SetHoverFrame(const char* path) {
    wsReleaseImage(this, &m_nHoverFrame);
    m_nHoverFrame = wsLoadImage(this, path);
}

int StatusIconGrid::IndexOf(int32_t id) const {
    for (size_t k = 0; k < m_Cells.size(); ++k)
        if (m_Cells[k].id == id)
            return int(k);
    return -1;
}

void StatusIconGrid::SetIcon(int32_t id, const char* path) {
    int k = IndexOf(id);
    if (k < 0) {
        // A new status goes to the end with no image yet. A known one keeps its position and only
        // has its icon replaced.
        m_Cells.push_back({id, -1});
        k = Count() - 1;
    }
    wsReleaseImage(this, &m_Cells[size_t(k)].image);
    m_Cells[size_t(k)].image = wsLoadImage(this, path);
}

void StatusIconGrid::Remove(int32_t id) {
    const int k = IndexOf(id);
    if (k < 0)
        return;
    wsReleaseImage(this, &m_Cells[size_t(k)].image);
    // Later cells move up one position, which the remembered ids survive because they are not
    // indexes.
    m_Cells.erase(m_Cells.begin() + k);
    // The remembered cells of a status that went are forgotten.
    for (int32_t* cell : {&m_nHover, &m_nPressed, &m_nLeftClicked, &m_nRightClicked})
        if (*cell == id)
            *cell = -1;
}

void StatusIconGrid::Clear() {
    for (Cell& c : m_Cells)
        wsReleaseImage(this, &c.image);
    m_Cells.clear();
    m_nHover = m_nPressed = m_nLeftClicked = m_nRightClicked = -1;
}

// Positions run down a column, and columns run from right to left. In a control 110 wide and 44
// high the pitch of 22 gives 5 columns and 2 rows, so k = 3 falls in column 3, row 1: left 67, top
// 23, right 87, bottom 43.
bool StatusIconGrid::CellRect(int k, ekRect* out) const {
    const int rows = Rows(), columns = Columns();
    // The test for no rows also guards the division and remainder below.
    if (k < 0 || rows <= 0 || k >= rows * columns)
        return false;
    const int pitch = kCellSize + kGap;
    const int column = columns - 1 - k / rows, row = k % rows;
    out->left = column * pitch + kGap / 2;
    out->top = row * pitch + kGap / 2;
    out->right = out->left + kCellSize;
    out->bottom = out->top + kCellSize;
    return true;
}

int32_t StatusIconGrid::StatusAt(int x, int y) const {
    for (int k = 0; k < Count(); ++k) {
        ekRect r;
        // Right and bottom edges are outside, and the gaps between cells belong to no status.
        if (CellRect(k, &r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return m_Cells[size_t(k)].id;
    }
    return -1;
}

void StatusIconGrid::ShowTip(int x, int y) {
    wsDialogBase* tip = wsGetSharedTipWindow(this);
    if (!tip || m_strTip.empty())
        return;
    // Only a frame dialog can take the field that keeps the time running; another kind of tip gets
    // the plain text.
    if (auto* frame = dynamic_cast<wsFrameDialog*>(tip))
        frame->SetText(m_strTip, m_pField);
    else
        tip->SetName(m_strTip.c_str());
    if (tip->m_pManager)
        tip->m_pManager->MoveWindow(tip, x, y, tip->Width(), tip->Height(), 1);
    tip->Show(1);
}

void StatusIconGrid::HideTip() {
    if (wsDialogBase* tip = wsGetSharedTipWindow(this))
        tip->Show(0);
}

void StatusIconGrid::OnMouseEnter() {
    m_bLeftDown = m_bRightDown = 0;
    // With no hover remembered, the first move onto an icon counts as a change and brings up its
    // tip.
    m_nHover = -1;
}

void StatusIconGrid::OnMouseLeave() {
    // Dropping the button flags means a release after the mouse has left is not reported as a
    // click.
    m_bLeftDown = m_bRightDown = 0;
    m_nHover = m_nPressed = -1;
    HideTip();
    wsNotifyParent(this, kNotifyLeave);
}

int StatusIconGrid::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const int lx = x - m_tWndRect.left, ly = y - m_tWndRect.top;
    const bool inside = lx >= 0 && ly >= 0 && lx < Width() && ly < Height();
    const int32_t under = inside ? StatusAt(lx, ly) : -1;
    switch (code) {
    case kLButtonDown:
    case kRButtonDown:
        if (!inside)
            return 0;
        // This is -1 when the press lands on an empty spot; the press is still taken.
        m_nPressed = under;
        (code == kLButtonDown ? m_bLeftDown : m_bRightDown) = 1;
        HideTip();
        if (m_pParent)
            m_pParent->SetFocusCtrl(this);
        return 1;
    case kLButtonUp:
        if (!m_bLeftDown)
            return 0;
        // The result is stored before the parent is told, since the handler reads it from here.
        // The release position is not tested: the status is the one last set by the press or a
        // drag.
        m_nLeftClicked = m_nPressed;
        m_nPressed = -1;
        m_bLeftDown = 0;
        wsNotifyParent(this, kNotifyLeftClick);
        return 1;
    case kRButtonUp:
        if (!m_bRightDown)
            return 0;
        m_nRightClicked = m_nPressed;
        m_nPressed = -1;
        m_bRightDown = 0;
        wsNotifyParent(this, kNotifyRightClick);
        return 1;
    case kLButtonDblClk:
        if (!inside)
            return 0;
        wsNotifyParent(this, kNotifyDoubleClick);
        return 1;
    case kLButtonDrag:
        // The pressed status follows the mouse, so dragging from one icon to another and releasing
        // clicks the second, and dragging off the icons gives -1.
        if (m_bLeftDown || m_bRightDown)
            m_nPressed = under;
        return 1;
    case kInputWheelUp:
    case kInputWheelDown:
        if (!inside)
            return 0;
        wsNotifyParent(this, code == kInputWheelUp ? kNotifyWheelUp : kNotifyWheelDown);
        (m_bLeftDown || m_bRightDown ? m_nPressed : m_nHover) = under;
        return 1;
    case kMouseMoved:
        if (!inside)
            return 0;
        // Still on the same status: the tip only follows the mouse and the parent is not told
        // again.
        if (under == m_nHover) {
            if (wsDialogBase* tip = wsGetSharedTipWindow(this); tip && tip->IsVisible() && tip->m_pManager)
                tip->m_pManager->MoveWindow(tip, x, y, tip->Width(), tip->Height(), 1);
            return 1;
        }
        HideTip();
        m_nHover = under;
        // The parent must be told before ShowTip, as its handler is the place to call SetTip for
        // the new status. If the handler removes that status, m_nHover becomes -1 and no tip
        // opens.
        wsNotifyParent(this, kNotifyHover);
        if (m_nHover >= 0)
            ShowTip(x, y);
        return 1;
    default:
        return 0;
    }
}

void StatusIconGrid::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    for (int k = 0; k < Count(); ++k) {
        ekRect r;
        if (CellRect(k, &r) && m_Cells[size_t(k)].image >= 0)
            m_pImageSource->DrawImage(m_Cells[size_t(k)].image, left + r.left + 1, top + r.top + 1, surface);
    }
    // While a button is held, the frame marks the pressed status instead of the hovered one.
    // AddPictureKey repeats this choice and must match it.
    const int32_t framed = m_bLeftDown || m_bRightDown ? m_nPressed : m_nHover;
    const int k = IndexOf(framed);
    ekRect r;
    if (k >= 0 && m_nHoverFrame >= 0 && CellRect(k, &r))
        m_pImageSource->DrawImage(m_nHoverFrame, left + r.left, top + r.top, surface);
}

void StatusIconGrid::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_Cells.size());
    for (const Cell& cell : m_Cells)
        AddImageKey(key, cell.image);
    AddImageKey(key, m_nHoverFrame);
    key.Add(m_bLeftDown || m_bRightDown ? m_nPressed : m_nHover);
}
