/*
 * Draws the messenger's own controls and turns mouse input on them into notifications to the
 * parent window. The chat list reads the dialogs through a bound vector it does not own, maps a
 * point to an entry through the scroll position, and opens the dialog itself before it notifies.
 * The face grid maps a point to a face through the current page and stores the pick before it
 * notifies. Both advance their animation from the milliseconds passed to Update.
 */
#include "client/messenger/MessengerControls.h"

#include "base/ekReport.h"
#include "client/messenger/MessengerWindows.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/text/ChatFaceCache.h"

QQTextLabel::~QQTextLabel() {
    // Gives back the font reference obtained in OnCreate; it is null if creation never ran or
    // found no font.
    if (m_pFont)
        m_pFont->Release();
}

int QQTextLabel::OnCreate() {
    m_pFont = wsQueryFont();
    return 1;
}

void QQTextLabel::SetName(const char* text) {
    wsControl::SetName(text);
    // The wrap width is taken from the control at this moment. Draw does not refresh it, so after
    // a change of width the text has to be set again.
    m_Text.SetWidth(Width());
    m_Text.SetLineHeight(wsGetDefaultFontSize());
    m_Text.SetText(text ? text : "");
}

void QQTextLabel::Draw(ekPixelBuffer* surface) {
    if (!m_pFont || !surface)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    wsRichText::DrawLines(m_pFont, m_Text, m_tWndRect.left, m_tWndRect.top, -1, 0, surface, 0, -1, nullptr, -1, -1, -1,
                          0);
    m_pFont->ReleaseTarget();
}

wsQQChatList::~wsQQChatList() {
    if (m_pImageSource)
        for (int& id : m_nImages)
            if (id >= 0)
                m_pImageSource->ReleaseImage(id);
    if (m_pFont)
        m_pFont->Release();
}

// A missing picture only logs a warning and its bar is left undrawn, but a missing font makes
// creation fail with 0.
int wsQQChatList::OnCreate() {
    static const char* const kPaths[kImages] = {
        "UIGame\\UIQQ\\ChatBarNormal.mgff", "UIGame\\UIQQ\\ChatBarActive.mgff", "UIGame\\UIQQ\\ChatBarPressed.mgff",
        "UIGame\\UIQQ\\ChatBarEffe.mgff", "UIGame\\UIQQ\\ChatBardisabled.mgff"};
    for (int i = 0; i < kImages; ++i) {
        m_nImages[i] = m_pImageSource ? m_pImageSource->LoadImage(kPaths[i], nullptr) : -1;
        if (m_nImages[i] < 0)
            ekReport(kLevelWarning, "wsQQChatList Load Res Failed:%s", kPaths[i]);
    }
    m_pFont = wsQueryFont();
    if (!m_pFont) {
        ekReport(kLevelError, "wsQQChatList Load Font Res Failed!");
        return 0;
    }
    return 1;
}

// Returns an index into the bound vector, not a screen row. With the top at 100 and m_nFirst at 3,
// y = 140 gives row 40 / 17 = 2 and index 5, or -1 if there are fewer than six chats. Points above
// the top are refused first, because division rounds towards zero and would put them in row 0.
int wsQQChatList::RowAt(int x, int y) const {
    if (x < m_tWndRect.left || x >= m_tWndRect.right || y < m_tWndRect.top)
        return -1;
    const int row = (y - m_tWndRect.top) / kRowHeight;
    const int index = m_nFirst + row;
    return row < kRows && index < Count() ? index : -1;
}

// With nine chats and six rows the last position is 3; with six or fewer the list does not scroll.
int wsQQChatList::GetMaxScrollPos() { return Count() > kRows ? Count() - kRows : 0; }

void wsQQChatList::SetScrollPos(int pos) {
    // A position out of range is ignored rather than clamped, so the wheel does nothing at either
    // end.
    if (pos >= 0 && pos <= GetMaxScrollPos())
        m_nFirst = pos;
}

void wsQQChatList::Update(unsigned ms) {
    m_nBlinkClock += ms;
    // Time left over is carried on, so the rhythm holds over long frames: 450 ms from zero flips
    // the blink twice and leaves 50.
    while (m_nBlinkClock >= kBlinkMs) {
        m_nBlinkClock -= kBlinkMs;
        m_bBlink = !m_bBlink;
    }
}

void wsQQChatList::OnMouseLeave() {
    wsControl::OnMouseLeave();
    m_nHover = -1;
    m_nHoverState = kStateNormal;
    m_strTip.clear();
}

// Unread messages win over hover and press, so such a bar keeps blinking under the pointer.
int wsQQChatList::ImageOfRow(int index) const {
    if (index < 0 || index >= Count())
        return -1;
    const UIQChatDialog* dialog = (*m_pChats)[size_t(index)];
    if (dialog && dialog->m_nUnread > 0)
        return m_bBlink ? m_nImages[kEffect] : m_nImages[kNormal];
    if (index == m_nHover && m_nHoverState == kStateHover)
        return m_nImages[kActive];
    if (index == m_nHover && m_nHoverState == kStatePressed)
        return m_nImages[kPressed];
    return m_nImages[kNormal];
}

void wsQQChatList::Draw(ekPixelBuffer* surface) {
    if (!surface)
        return;
    for (int r = 0; r < kRows && m_nFirst + r < Count(); ++r) {
        const int index = m_nFirst + r;
        const UIQChatDialog* dialog = (*m_pChats)[size_t(index)];
        const int x = m_tWndRect.left, y = m_tWndRect.top + r * kRowHeight;
        const int image = ImageOfRow(index);
        if (image >= 0 && m_pImageSource)
            m_pImageSource->DrawImage(image, x, y, surface);
        // A row without a contact still shows its bar, just no name.
        if (!m_pFont || !dialog || !dialog->Contact())
            continue;
        m_pFont->SetTarget(surface);
        m_pFont->SetTextColor(0xFFFF);
        m_pFont->DrawText(x + 4, y + 2, dialog->Contact()->displayName, 0);
        m_pFont->ReleaseTarget();
    }
}

int wsQQChatList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (code == kInputWheelUp || code == kInputWheelDown) {
        SetScrollPos(m_nFirst + (code == kInputWheelUp ? -1 : 1));
        return 1;
    }
    if (!wsIsMouseEvent(code))
        return 0;
    // An index of 0 or more also proves that m_pChats is set, since Count() is 0 without it.
    const int index = RowAt(wsEventX(data), wsEventY(data));
    m_nHover = index;
    if (index < 0) {
        m_nHoverState = kStateNormal;
        m_strTip.clear();
        return 0;
    }
    UIQChatDialog* dialog = (*m_pChats)[size_t(index)];
    switch (code) {
    case kLButtonDown:
        m_nHoverState = kStatePressed;
        if (dialog && dialog->m_pManager) {
            dialog->m_pManager->ShowWindow(dialog, 1);
            dialog->m_pManager->TBringWindowToTop(dialog);
            dialog->FocusInput();
        }
        // The parent is told last, when the chat is already in front; the session answers by
        // hiding the tip window that holds this list.
        wsNotifyParent(this, kNotifyOpened);
        return 1;
    case kLButtonUp: m_nHoverState = kStateNormal; return 1;
    case kMouseMoved:
        // A pressed bar keeps its look while the pointer moves over the rows, until the button is
        // released or the pointer leaves them.
        if (m_nHoverState != kStatePressed)
            m_nHoverState = kStateHover;
        if (dialog && dialog->Contact())
            m_strTip = dialog->Contact()->name.substr(0, kTipChars);
        return 1;
    default: return 0;
    }
}

int QQFaceGrid::Pages() const {
    const int faces = ChatFaceCache::GetFaceCount();
    // Rounds up, so 95 faces need (95 + 39) / 40 = 3 pages; with no faces there is still one page.
    return faces > 0 ? (faces + kPerPage - 1) / kPerPage : 1;
}

// Cells repeat every 31 pixels and the last pixel of each step is the gap. On page 1, dx = 65 and
// dy = 35 give column 2, row 1 and face 40 + 10 + 2 = 52, while dx = 61 leaves a remainder of 30
// and hits a gap.
int QQFaceGrid::FaceAt(int x, int y) const {
    const int dx = x - m_tWndRect.left, dy = y - m_tWndRect.top;
    if (dx < 0 || dy < 0)
        return -1;
    const int step = kCell + kGap;
    const int column = dx / step, row = dy / step;
    ekReport(0, "CurrICO %d CY=%d m_XCount=%d CX=%d", row * kColumns + column, row, kColumns, column);
    if (dx % step >= kCell || dy % step >= kCell || column >= kColumns || row >= kRowsPerPage)
        return -1;
    const int face = m_nPage * kPerPage + row * kColumns + column;
    return face < ChatFaceCache::GetFaceCount() ? face : -1;
}

void QQFaceGrid::Update(unsigned ms) {
    m_nFrameClock += ms;
    if (m_nFrameClock < kFrameMs)
        return;
    // The remainder is dropped here, so steps are at least 100 ms apart and a long frame counts as
    // one. The loop covers all faces in the cache, not just those on the page.
    m_nFrameClock = 0;
    const int faces = ChatFaceCache::GetFaceCount();
    for (int f = 0; f < faces; ++f) ChatFaceCache::SetFaceFrame(uint32_t(f), -1);
}

void QQFaceGrid::Draw(ekPixelBuffer* surface) {
    const int faces = ChatFaceCache::GetFaceCount();
    const int step = kCell + kGap;
    for (int i = 0; i < kPerPage; ++i) {
        const int face = m_nPage * kPerPage + i;
        if (face >= faces)
            break;
        const int image = ChatFaceCache::GetFaceImage(uint32_t(face));
        // A face without a picture leaves its cell empty; the others keep their places.
        if (image < 0)
            continue;
        ChatFaceCache::DrawFaceImage(m_tWndRect.left + (i % kColumns) * step, m_tWndRect.top + (i / kColumns) * step,
                                     image, surface);
    }
}

int QQFaceGrid::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    // Only a release of the left button picks. Other mouse events are just claimed when they fall
    // inside the control.
    if (code != kLButtonUp)
        return wsIsMouseEvent(code) && PtInCtrl(wsEventX(data), wsEventY(data));
    const int face = FaceAt(wsEventX(data), wsEventY(data));
    if (face < 0)
        return 1;
    // The pick is stored before the notification so that the parent can read it through Picked().
    // A release on a gap keeps the earlier pick.
    m_nPicked = face;
    wsNotifyParent(this, kNotifyPicked);
    return 1;
}
