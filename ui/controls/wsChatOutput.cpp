/*
 * Keeps a growing rich text, lays it out in lines and shows the part from m_nFirstLine on.
 * Appended entries go into m_strText, and Relayout rebuilds m_doc from the whole of it. Changes
 * call MarkDirty, and the next Draw renders into m_pBuffer before copying that to the surface.
 * OnEvent turns points and keys into document positions for the links, the caret and the
 * selection. Methods that hold m_lock call others that take it again, so the lock has to allow
 * re-entry by its own thread.
 */
#include "ui/controls/wsChatOutput.h"

#include <algorithm>

#include "base/ekLock.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "platform/window/Clipboard.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsEditCommon.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/controls/wsTextSelection.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsInput.h"

namespace {


// A range test, so it depends on the order of the SRichItem kinds: whatever is numbered between
// kChar and kFace becomes a place where the caret can stop.
bool IsCaretStop(int32_t kind) { return kind >= SRichItem::kChar && kind <= SRichItem::kFace; }

}  // namespace

wsChatOutput::wsChatOutput() = default;

wsChatOutput::~wsChatOutput() {
    ekFreePixelBuffer(&m_pBuffer);
    if (m_pFont)
        m_pFont->Release();
    if (m_pGraphicx)
        m_pGraphicx->Release();
}

// Rounds up, so a partly visible line counts: a height of 100 at size 16 gives 7. The lower limit
// of 1 prevents a division by zero.
int wsChatOutput::LinesAtSize(int h) const {
    const int size = std::max(1, m_nTextSize);
    return (h + size - 1) / size;
}

// Replaces the buffer with an empty one of the control's current size; negative sizes count as 0.
// The old picture is lost, so it has to be rendered again before it can show.
void wsChatOutput::MakeBuffer() {
    ekFreePixelBuffer(&m_pBuffer);
    m_pBuffer = ekCreatePixelBuffer(std::max(0, Width()), 2 * std::max(0, Width()), std::max(0, Height()));
    ekClearPixelBuffer(m_pBuffer);
}

int wsChatOutput::OnCreate() {
    m_pGraphicx = wsQueryGraphicx();
    m_pFont = wsQueryFont();
    // Only the font is required. Rendering checks m_pGraphicx for null and goes on without it.
    if (!m_pFont)
        return 0;
    MakeBuffer();
    m_nVisibleLines = LinesAtSize(Height());
    m_doc.lineGap = m_nLineGap;
    return 1;
}

void wsChatOutput::SetSize(int w, int h) {
    CriticalSectionLock guard(m_lock);
    wsControl::SetSize(w, h);
    MakeBuffer();
    // A first estimate from the text size; CountVisibleLines replaces it with a count of real line
    // heights when the first line exists.
    m_nVisibleLines = LinesAtSize(h);
    if (m_bAutoScroll)
        ScrollToEnd();
    CountVisibleLines();
}

int wsChatOutput::GetMaxScrollPos() {
    CriticalSectionLock guard(m_lock);
    // With 50 lines of which 8 are visible the last scroll position is 42. Text shorter than the
    // view gives 0.
    return std::max(0, int(m_doc.GetLines().size()) - m_nVisibleLines);
}

void wsChatOutput::SetScrollPos(int pos) {
    CriticalSectionLock guard(m_lock);
    // Only the lower end is limited here; the wheel handling in OnEvent checks the upper end
    // before it calls.
    m_nFirstLine = std::max(0, pos);
    Relayout();
    CountVisibleLines();
}

int wsChatOutput::GetLineCount() {
    CriticalSectionLock guard(m_lock);
    return int(m_doc.GetLines().size());
}

int wsChatOutput::GetTextHeight() {
    CriticalSectionLock guard(m_lock);
    return m_doc.GetHeight();
}

// Returns a copy made under the lock, so the caller's string is unaffected by later appends.
std::string wsChatOutput::GetText() {
    CriticalSectionLock guard(m_lock);
    return m_strText;
}

std::string wsChatOutput::GetClickedLinkText() {
    CriticalSectionLock guard(m_lock);
    // Hovering changes m_nLinkId as well as clicking, so the text has to be fetched while the link
    // notification is handled to be sure of the clicked link.
    return m_nLinkId == -1 ? std::string() : m_doc.GetLink(m_nLinkId);
}

// Takes effect at the next append, which drops the surplus entries. With 0 or less, AppendEntry
// neither records nor drops any.
void wsChatOutput::SetMaxEntries(int n) {
    CriticalSectionLock guard(m_lock);
    m_nMaxEntries = n;
}

void wsChatOutput::SetAutoScroll(int flag) {
    CriticalSectionLock guard(m_lock);
    m_bAutoScroll = flag;
}

void wsChatOutput::SetLineGap(int pixels) {
    CriticalSectionLock guard(m_lock);
    m_nLineGap = pixels < 0 ? 0 : pixels;
    m_doc.lineGap = m_nLineGap;
    MarkDirty();
}

void wsChatOutput::SetFontEffects(int left, int right, int top, int bottom) {
    CriticalSectionLock guard(m_lock);
    m_nEffects[0] = left;
    m_nEffects[1] = right;
    m_nEffects[2] = top;
    m_nEffects[3] = bottom;
}

void wsChatOutput::SetSelection(int start, int length) {
    CriticalSectionLock guard(m_lock);
    m_nSelStart = start;
    m_nSelLength = length;
    MarkDirty();
}

// Relies on m_entries holding the byte sizes of the pieces from the front of m_strText, in order.
// The list must not be empty, which the loop in AppendEntry ensures.
void wsChatOutput::DropOldest() {
    const size_t bytes = m_entries.front();
    if (!m_bAutoScroll) {
        // The view stays on the same text: it moves up by the lines that go.
        wsRichText oldest;
        // Laid out with the same width, line height and gap as m_doc, so the entry wraps into the
        // same number of lines. This has to happen before the erase below.
        oldest.SetWidth(Width());
        oldest.SetLineHeight(m_nTextSize);
        oldest.lineGap = m_nLineGap;
        oldest.SetText(m_strText.substr(0, bytes).c_str());
        // The entry's last line is not counted, because the text that follows continues on it. An
        // entry of 3 lines moves the first line from 10 to 8.
        m_nFirstLine = std::max(0, m_nFirstLine - (int(oldest.GetLines().size()) - 1));
    }
    m_strText.erase(0, bytes);
    m_entries.pop_front();
}

int wsChatOutput::AppendEntry(const std::string& entry) {
    CriticalSectionLock guard(m_lock);
    m_strText += entry;
    if (m_nMaxEntries > 0) {
        m_entries.push_back(entry.size());
        // Trimming comes before Relayout, so the document is laid out once, from the final text.
        while (m_entries.size() > size_t(m_nMaxEntries))
            DropOldest();
    }
    Relayout();
    // Needs the lines Relayout has just built.
    if (m_bAutoScroll)
        ScrollToEnd();
    return 1;
}

int wsChatOutput::AppendText(const char* text) {
    // Null counts as empty text, but it still makes an entry that uses up one place of the limit.
    std::string copy = text ? text : "";
    return AppendEntry(wsRichText::EncodeFaceNames(copy));
}

int wsChatOutput::AppendItalicLine(const char* text) {
    // The leading line break puts the entry on a line of its own.
    std::string copy = text ? text : "";
    // The codes themselves hold no face names: only the text is encoded.
    return AppendEntry("\n[I]" + wsRichText::EncodeFaceNames(copy) + " [/I]");
}

void wsChatOutput::Clear() {
    CriticalSectionLock guard(m_lock);
    m_strText.clear();
    m_entries.clear();
    // Reset before Relayout, which counts the visible lines starting from this one.
    m_nFirstLine = 0;
    Relayout();
    m_nSelStart = m_nSelLength = 0;
}

// Width and line height are set before the text, the same order DropOldest uses for its own
// layout. The cost grows with the whole text, not with the part that changed.
void wsChatOutput::Relayout() {
    CriticalSectionLock guard(m_lock);
    m_doc.SetWidth(Width());
    m_doc.SetLineHeight(m_nTextSize);
    m_doc.SetText(m_strText.c_str());
    CountVisibleLines();
}

void wsChatOutput::CountVisibleLines() {
    CriticalSectionLock guard(m_lock);
    const auto& lines = m_doc.GetLines();
    // When the first line is out of range, as with an empty document, the previous count stays.
    if (m_nFirstLine >= 0 && size_t(m_nFirstLine) < lines.size()) {
        const int32_t top = lines[size_t(m_nFirstLine)].y;
        int n = 0;
        // Counts only lines that fit completely. With tops at 0, 30, 60 and 90, a line height of
        // 30 and a view of 100, the fourth would end at 120, so the count is 3.
        for (size_t i = size_t(m_nFirstLine); i < lines.size() && lines[i].y + lines[i].height - top <= Height(); ++i)
            ++n;
        m_nVisibleLines = n;
    }
    MarkDirty();
}

// Walks back from the last line until the view is full. With a view of 100, lines of 30 and a gap
// of 2, the room goes 68, 36, 4, -28, so the fourth line from the end is too much and the view
// starts at the third from the end.
void wsChatOutput::ScrollToEnd() {
    CriticalSectionLock guard(m_lock);
    const auto& lines = m_doc.GetLines();
    const int n = int(lines.size());
    if (n < 2)
        return;
    int room = Height();
    for (int i = n - 1; i >= 1; --i) {
        room -= lines[size_t(i)].height + m_nLineGap;
        if (room < 0) {
            // A last line taller than the view still shows, from its top.
            m_nFirstLine = std::min(i + 1, n - 1);
            return;
        }
    }
}

void wsChatOutput::Update(unsigned ms) {
    m_dwElapsed += ms;
    m_dwFaceTimer += ms;
    if (m_dwFaceTimer > kFaceStepMs) {
        // Keeps the remainder, but a long update still makes a single animation step, however many
        // periods have passed.
        m_dwFaceTimer %= kFaceStepMs;
        CriticalSectionLock guard(m_lock);
        // Redraws only if the call reports a change, so text without moving faces does not cost a
        // render at each step.
        if (wsRichText::AnimateFaces(m_doc, uint32_t(m_nFirstLine)))
            MarkDirty();
    }
}

// Draws the visible text into m_pBuffer. The caller has to hold the lock and to have checked the
// buffer and the font, as Draw does.
void wsChatOutput::Render() {
    ekClearPixelBuffer(m_pBuffer);
    m_pFont->SetTarget(m_pBuffer);
    if (m_pGraphicx)
        m_pGraphicx->SetTarget(m_pBuffer);
    m_pFont->SetTextColor(0xFFFFFF);
    int x = 0;
    // Text 120 wide in a view of 200 starts at 40 when centred and at 80 when aligned right.
    if (m_nAlign == kAlignCentre)
        x = (Width() - m_doc.GetWidth()) / 2;
    else if (m_nAlign == kAlignRight)
        x = Width() - m_doc.GetWidth();
    // The bits do not follow the order of the array: left is 1, top 2, right 4 and bottom 8. Left
    // and bottom together give 9.
    const int mask = (m_nEffects[0] ? 1 : 0) | (m_nEffects[1] ? 4 : 0) | (m_nEffects[2] ? 2 : 0) | (m_nEffects[3] ? 8 : 0);
    if (mask) {
        m_pFont->AddStyle(kFontStyleOutline);
        m_pFont->SetStyleParam(kFontParamOutline, mask, 1);
    }
    m_pFont->SetTransparent(1);
    // Without focus, or with the caret hidden, -1 is passed in place of a position.
    const int caret = m_bFocus && !m_bCaretHidden ? m_nCaret : -1;
    wsRichText::DrawLines(m_pFont, m_doc, x, 0, m_nTextSize, 0, m_pBuffer, uint32_t(m_nFirstLine), -1, m_pGraphicx,
                          m_nLinkId, caret, m_nSelStart, m_nSelLength);
    // Taken off again so the outline does not stay on the font for a later render with no effects
    // set.
    if (mask)
        m_pFont->RemoveStyle(kFontStyleOutline);
    if (m_pGraphicx)
        m_pGraphicx->ReleaseTarget();
    m_pFont->ReleaseTarget();
}

void wsChatOutput::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource || !m_pBuffer || !m_pFont)
        return;
    CriticalSectionLock guard(m_lock);
    if (m_doc.GetLines().empty())
        return;
    // The buffer is reused while nothing changes, except that a source with a blend set forces a
    // render on every draw.
    if (m_bDirty || m_pImageSource->GetBlend()) {
        Render();
        m_bDirty = 0;
    }
    const int alpha = m_pImageSource->GetAlpha();
    // -1 selects the copy without alpha. Both copies use colour key 0, which leaves the background
    // visible around the text.
    if (alpha == -1)
        ekBltColorKey(surface, m_tWndRect.left, m_tWndRect.top, m_pBuffer, nullptr, 0);
    else
        ekBltColorKeyAlpha(surface, m_tWndRect.left, m_tWndRect.top, m_pBuffer, nullptr, 0, uint8_t(alpha));
}

// Takes coordinates relative to the control and returns a document position, or -1 when no line
// covers y. A position is the line's firstPosition plus the counts of the items before the hit.
int wsChatOutput::CharPosAt(int x, int y) {
    const auto& lines = m_doc.GetLines();
    if (m_nFirstLine < 0 || size_t(m_nFirstLine) >= lines.size())
        return -1;
    const int32_t top = lines[size_t(m_nFirstLine)].y;
    for (size_t l = size_t(m_nFirstLine); l < lines.size(); ++l) {
        const SRichLine& line = lines[l];
        const int ly = line.y - top;
        if (y < ly || y >= ly + line.height)
            continue;
        int pos = line.firstPosition;
        for (const SRichItem& item : line.items) {
            if (x >= item.x && x < item.x + item.width)
                return pos;
            pos += item.count;
        }
        // No item was hit, so the result is the position behind the line's last item: a line
        // starting at 10 with three items of count 1 gives 13.
        return pos;
    }
    return -1;
}

// Finds the first caret stop after p, stepping over items that are not stops. With stops at 0, 1
// and 3 and another item at 2, 1 leads to 3. Behind the last stop comes the end of the text, and
// from there -1.
int wsChatOutput::NextCharPos(int p) {
    int q = 0;
    for (const SRichLine& line : m_doc.GetLines())
        for (const SRichItem& item : line.items) {
            if (q > p && IsCaretStop(item.kind))
                return q;
            q += item.count;
        }
    return q > p ? q : -1;
}

// Remembers the latest stop passed and gives it back on reaching p, so with the same stops 3 leads
// to 1. -1 means there is no stop before p.
int wsChatOutput::PrevCharPos(int p) {
    int q = 0, found = -1;
    for (const SRichLine& line : m_doc.GetLines())
        for (const SRichItem& item : line.items) {
            if (q >= p)
                return found;
            if (IsCaretStop(item.kind))
                found = q;
            q += item.count;
        }
    return found;
}

void wsChatOutput::ClickLinkAt(int x, int y) {
    const SRichItem* item = wsRichText::ItemAt(m_doc, x, y, uint32_t(m_nFirstLine));
    if (item && item->link != -1) {
        m_bLink = 1;
        // Stored before the parent is told, so GetClickedLinkText already returns this link during
        // the notification.
        m_nLinkId = item->link;
        wsNotifyParent(this, kNotifyLink);
    }
}

void wsChatOutput::HoverLinkAt(int x, int y) {
    const SRichItem* item = wsRichText::ItemAt(m_doc, x, y, uint32_t(m_nFirstLine));
    if (item && item->link != -1) {
        m_bLink = 1;
        // The link id goes into the rendering, so a redraw is needed only when the mouse reaches a
        // different link, not on every move.
        if (item->link != m_nLinkId) {
            m_nLinkId = item->link;
            MarkDirty();
        }
    } else if (m_bLink) {
        m_bLink = 0;
        m_nLinkId = -1;
        MarkDirty();
    }
}

void wsChatOutput::CopySelection() {
    // The selection counts positions, not bytes: codes take more bytes than
    // they show, so the document maps it back to its text.
    const std::string text = m_doc.TextOfPositions(m_nSelStart, m_nSelLength);
    // An empty selection leaves the clipboard as it was.
    if (!text.empty())
        platform::SetClipboardText(text);
}

int wsChatOutput::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    CriticalSectionLock guard(m_lock);
    // Relative to the control, as CharPosAt and the link lookups expect; the inside test works on
    // the unshifted point.
    const int x = wsEventX(data) - m_tWndRect.left, y = wsEventY(data) - m_tWndRect.top;
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    // Kept so that the selection step at the end can compare where the caret was with where it is
    // now.
    const int oldCaret = m_nCaret;
    bool shift = wsShiftHeld(modifiers);
    switch (code) {
    case kLButtonDrag:
        // A drag extends the selection as a move with shift held does, and otherwise shares the
        // handling of a press.
        shift = true;
        [[fallthrough]];
    case kLButtonDown:
        if (inside) {
            wsFocusSelf(this);
            const int pos = CharPosAt(x, y);
            // A point below the last line has no position, and the caret then stays where it is.
            if (pos != -1)
                m_nCaret = pos;
            m_bMousePressed = 1;
        }
        break;
    case kLButtonUp:
        if (inside && m_bMousePressed) {
            wsFocusSelf(this);
            ClickLinkAt(x, y);
            m_bMousePressed = 0;
        }
        break;
    case kMouseMoved:
        HoverLinkAt(x, y);
        break;
    case wsKeyDown(kScanC):
        if (modifiers & kModifierCtrl)
            CopySelection();
        break;
    case wsKeyPress(kScanLeft):
    case wsKeyPress(kScanRight): {
        const int p = code == wsKeyPress(kScanLeft) ? PrevCharPos(m_nCaret) : NextCharPos(m_nCaret);
        if (p != -1)
            m_nCaret = p;
        break;
    }
    case kInputWheelUp:
    case kInputWheelDown:
        if (inside) {
            if (code == kInputWheelUp && m_nFirstLine > 0)
                SetScrollPos(m_nFirstLine - 1);
            else if (code == kInputWheelDown && m_nFirstLine < GetMaxScrollPos())
                SetScrollPos(m_nFirstLine + 1);
        }
        // Scrolling does not move the caret, so the selection step is skipped. The wheel reports 0
        // even when the view has moved.
        return 0;
    default:
        break;
    }
    // Reached by all cases except the wheel. The event counts as handled only if this call reports
    // a change, so a link click alone returns 0.
    if (!wsSelectionAfterMove(oldCaret, m_nCaret, shift, &m_nSelStart, &m_nSelLength))
        return 0;
    MarkDirty();
    return 1;
}

void wsChatOutput::AddPictureKey(ekPictureKey& key) {
    // A derived class may draw something not listed below, so only this exact type gets a usable
    // key.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    CriticalSectionLock guard(m_lock);
    AddControlKey(key);
    // Draw shows nothing without a buffer or without lines, so both facts belong to the key.
    key.Add(m_pBuffer);
    key.Add(m_doc.GetLines().empty());
    // What Render reads changes the version; the settings are added as well
    // for any setter that leaves the picture to the next change.
    key.Add(m_nVersion);
    key.Add(m_nAlign);
    key.Add(m_nEffects);
    key.Add(m_nFirstLine);
    key.Add(m_nLinkId);
    key.Add(m_nSelStart);
    key.Add(m_nSelLength);
}
