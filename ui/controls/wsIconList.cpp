/*
 * Lays icons out in rows, scrolls them by whole rows and lights the one pressed. The scroll
 * position reaches Draw through the start flag: SetScrollPos marks one icon, and Draw skips those
 * before it. Draw in turn writes the rectangle of each icon it shows, and IconAt tests these, so
 * the mouse finds an icon only after it has been drawn. OnCreate fetches the font that the labels
 * need.
 */
#include "ui/controls/wsIconList.h"

#include "base/ekDBCS.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

constexpr int kNormalLabel = 0xFFFFFF;
constexpr int kPressedLabel = 0xFFFF00;

// The first count characters; a double-byte character counts as one.
std::string FirstChars(const std::string& text, int count) {
    // A lead byte at the very end of the text has no trail and is taken as one byte, so the
    // position never passes the size.
    size_t at = 0;
    for (int n = 0; n < count && at < text.size(); ++n)
        at += ekIsDBCSLead(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
    return text.substr(0, at);
}

}  // namespace

wsIconList::~wsIconList() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    RemoveAll();
    wsReleaseImage(this, &m_nBackImage);
}

int wsIconList::OnCreate() {
    if (!m_pFont)
        m_pFont = wsQueryFont();
    CountPerRow();
    return 1;
}

const IconListItem* wsIconList::GetIcon(int index) const {
    return index >= 0 && index < GetIconCount() ? &m_vecIcons[size_t(index)] : nullptr;
}

void wsIconList::AddIcon(const char* name, const char* image1, const char* image2, const char* label,
                         const char* tip, int value) {
    if (!name || !image1 || !image2)
        return;
    IconListItem icon;
    icon.name = name;
    icon.label = label ? label : "";
    icon.tip = tip ? tip : "";
    icon.value = value;
    icon.image = wsLoadImage(this, image1);
    icon.image2 = wsLoadImage(this, image2);
    // The first icon starts out marked, or Draw would show nothing until the first SetScrollPos.
    icon.start = m_vecIcons.empty() ? 1 : 0;
    m_vecIcons.push_back(icon);
    ++m_nIconCount;
}

void wsIconList::SetLayout(int rowHeight, int cellWidth, int a, int labelX, int b, int c) {
    m_nRowHeight = rowHeight;
    m_nCellWidth = cellWidth;
    m_nLabelX = labelX;
    m_nLayoutA = a;
    m_nLayoutB = b;
    m_nLayoutC = c;
    CountPerRow();
}

void wsIconList::RemoveAll() {
    for (IconListItem& icon : m_vecIcons) {
        wsReleaseImage(this, &icon.image);
        wsReleaseImage(this, &icon.image2);
    }
    m_vecIcons.clear();
    m_nIconCount = 0;
}

// Ten icons at 4 per row make (10 + 3) / 4 = 3 rows, and with 2 rows on a page the last position
// is 1. The result is negative when the page has more rows than the icons fill.
int wsIconList::GetMaxScrollPos() {
    CountPerRow();
    if (m_nPerRow == 0)
        return 0;
    return (m_nIconCount + m_nPerRow - 1) / m_nPerRow - GetPageLines();
}

int wsIconList::GetPageLines() { return m_nRowHeight > 0 ? Height() / m_nRowHeight : 0; }

void wsIconList::SetScrollPos(int pos) {
    // GetMaxScrollPos also recounts m_nPerRow from the current width, which the product below
    // relies on.
    if (pos < 0 || pos > GetMaxScrollPos())
        return;
    m_nFirstRow = pos;
    if (m_vecIcons.empty())
        return;
    // Without a whole row on screen the last row may begin past the icons.
    const size_t first = size_t(pos) * size_t(m_nPerRow);
    if (first >= m_vecIcons.size())
        return;
    for (IconListItem& icon : m_vecIcons)
        icon.start = 0;
    m_vecIcons[first].start = 1;
}

// Without a label, the name "Icons\sword.mgff" gives "sword": the text after the last backslash up
// to its first dot.
std::string wsIconList::ShownText(const IconListItem& icon) {
    if (!icon.label.empty())
        return FirstChars(icon.label, kLabelChars);
    const std::string& name = icon.name;
    const size_t slash = name.rfind('\\');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

std::string wsIconList::FitBytes(const std::string& text, size_t bytes) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = ekIsDBCSLead(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
        // One single byte followed by five double-byte characters is 11 bytes; with a limit of 10
        // the loop stops at 9 rather than split the last character.
        if (at + step > bytes)
            break;
        at += step;
    }
    return text.substr(0, at);
}

int wsIconList::IconAt(int x, int y) const {
    for (size_t i = 0; i < m_vecIcons.size(); ++i)
        if (wsInRect(m_vecIcons[i].rect, x, y))
            return int(i);
    return -1;
}

int wsIconList::PtInCtrl(int x, int y) { return wsInRect(m_tWndRect, x, y) && IconAt(x, y) >= 0; }

void wsIconList::Draw(ekPixelBuffer* surface) {
    // Icons scrolled away or past the bottom must not keep a place where
    // others now stand: only the icons drawn below have rectangles.
    for (IconListItem& icon : m_vecIcons)
        icon.rect = ekRect{0, 0, 0, 0};
    if (!m_bActive || !m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    m_pImageSource->DrawImage(m_nBackImage, left, top, surface);
    if (Width() < kMinWidth || Height() < kMinHeight || m_vecIcons.empty() || m_nCellWidth <= 0 ||
        m_nRowHeight <= 0)
        return;
    if (m_pFont)
        m_pFont->SetTarget(surface);
    int x = left, y = top;
    bool started = false;
    for (IconListItem& icon : m_vecIcons) {
        started = started || icon.start;
        if (!started)
            continue;
        icon.rect = ekRect{x, y, x + m_nCellWidth, y + m_nRowHeight};
        int colour = kNormalLabel;
        if (icon.state == kStatePressed && m_bPressLight) {
            ekDrawSpriteBright(x, y, 50, m_pImageSource->GetFrame(icon.image), surface);
            colour = kPressedLabel;
        } else {
            m_pImageSource->DrawImage(icon.image, x, y, surface);
        }
        const std::string text = ShownText(icon);
        // Only drawn icons can be hit, so a missing tip is filled in before the mouse can ask for
        // it.
        if (icon.tip.empty())
            icon.tip = text;
        if (m_bShowLabels && m_pFont) {
            m_pFont->SetTextColor(colour);
            m_pFont->DrawText(x + m_nLabelX, y + m_nRowHeight / 3, FitBytes(text, kLabelBytes).c_str(), 0);
        }
        // x + 2 * m_nCellWidth is where the next cell would end. With left 0, right 250 and cells
        // of 100, the second icon wraps, which agrees with 250 / 100 = 2 in CountPerRow.
        if (m_tWndRect.right < x + 2 * m_nCellWidth) {
            x = left;
            y += m_nRowHeight;
        } else {
            x += m_nCellWidth;
        }
        // A further row that would be cut off at the bottom is not begun, and its icons keep their
        // empty rectangles.
        if (m_tWndRect.bottom < y + m_nRowHeight)
            break;
    }
    if (m_pFont)
        m_pFont->ReleaseTarget();
}

int wsIconList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    switch (code) {
    case kLButtonDown: {
        // The old press goes out first, so at most one icon is lit and a press between icons
        // leaves none.
        for (IconListItem& icon : m_vecIcons)
            icon.state = 0;
        const int hit = IconAt(x, y);
        if (hit >= 0)
            m_vecIcons[size_t(hit)].state = kStatePressed;
        wsFocusSelf(this);
        break;
    }
    case kMouseMoved: {
        const int hit = m_bActive ? IconAt(x, y) : -1;
        SetTipText(hit >= 0 ? m_vecIcons[size_t(hit)].tip.c_str() : "");
        break;
    }
    case kInputWheelUp:
        if (wsInRect(m_tWndRect, x, y) && m_nFirstRow > 0)
            SetScrollPos(m_nFirstRow - 1);
        break;
    case kInputWheelDown:
        if (wsInRect(m_tWndRect, x, y) && m_nFirstRow < GetMaxScrollPos())
            SetScrollPos(m_nFirstRow + 1);
        break;
    default:
        break;
    }
    return 0;
}

// The key takes what Draw turns into pixels: the start flags stand for the scroll position, and
// ShownText is used in place of the label. Something new that Draw depends on belongs here as
// well.
void wsIconList::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_bActive);
    AddImageKey(key, m_nBackImage);
    key.Add(m_nCellWidth);
    key.Add(m_nRowHeight);
    key.Add(m_nLabelX);
    key.Add(m_bShowLabels);
    key.Add(m_bPressLight);
    key.Add(m_vecIcons.size());
    for (const IconListItem& icon : m_vecIcons) {
        key.Add(icon.start);
        key.Add(icon.state);
        AddImageKey(key, icon.image);
        key.AddText(ShownText(icon));
    }
}
