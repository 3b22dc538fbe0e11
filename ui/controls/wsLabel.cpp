/*
 * Keeps a block of text lines and draws it aligned inside the control's rectangle. AddLine, Clear
 * and SetName change the lines together with the stored count and longest length, while Draw works
 * out the position afresh from the lines, the font size, the offsets and the rectangle.
 * AddLabelKey gathers what the picture depends on, so a new input to Draw has to be added there
 * too.
 */
#include "ui/controls/wsLabel.h"

#include <algorithm>

#include "include/IWinFont.h"

wsLabel::wsLabel() { m_pFont = wsQueryFont(); }

wsLabel::~wsLabel() {
    if (m_pFont)
        m_pFont->Release();
}

// Clear drops the offsets as well, so SetTextOffset has to come after a change of name. Null text
// leaves the label without lines.
void wsLabel::SetName(const char* text) {
    wsControl::SetName(text);
    Clear();
    AddLine(text);
}

void wsLabel::GetTextOffset(int* vertical, int* horizontal) {
    if (vertical)
        *vertical = m_nTextOffsetV;
    if (horizontal)
        *horizontal = m_nTextOffsetH;
}

void wsLabel::SetTextOffset(int vertical, int horizontal) {
    m_nTextOffsetV = vertical;
    m_nTextOffsetH = horizontal;
}

void wsLabel::AddLine(const char* text) {
    if (!text)
        return;
    m_vecLines.emplace_back(text);
    m_nLongest = std::max(m_nLongest, int(m_vecLines.back().size()));
    m_nLineCount = int(m_vecLines.size());
}

void wsLabel::Clear() {
    m_vecLines.clear();
    m_nTextOffsetV = m_nTextOffsetH = 0;
    m_nLongest = m_nLineCount = 0;
}

void wsLabel::Draw(ekPixelBuffer* surface) {
    if (!m_pFont || m_vecLines.empty())
        return;
    const int s = m_nTextSize, n = int(m_vecLines.size());
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    m_pFont->SetBkColor(int(m_dwTextColor >> 16));
    m_pFont->SetFontSize(s);
    // Lines of s pixels with one pixel between them: three lines at size 12 make 3 * 13 - 1 = 38,
    // which in a height of 100 start at 31 when centred and at 62 at the bottom. kAlignVCentre
    // alone matches neither case and stays at the top.
    const int block = n * (s + 1) - 1;
    const int vertical = m_nAlign & (kAlignVCentre | kAlignBottom);
    const int d = vertical == (kAlignVCentre | kAlignBottom) ? (Height() - block) / 2
                  : vertical == kAlignBottom                 ? Height() - block
                                                             : 0;
    const int horizontal = m_nAlign & (kAlignHCentre | kAlignRight);
    for (int k = 0; k < n; ++k) {
        const int width = int(m_vecLines[size_t(k)].size()) * s / 2;
        const int g = horizontal == (kAlignHCentre | kAlignRight) ? (Width() - width) / 2
                      : horizontal == kAlignRight                 ? Width() - width
                                                                  : 0;
        m_pFont->DrawText(m_tWndRect.left + m_nTextOffsetH + g, m_tWndRect.top + k * (s + 1) + m_nTextOffsetV + d,
                          m_vecLines[size_t(k)].c_str(), 0);
    }
    m_pFont->ReleaseTarget();
}

void wsLabel::Update(unsigned) {
    if (!m_bLayout)
        return;
    const int s = m_nTextSize;
    // A font size of 0 counts as one row and one column, since Width() / s would divide by zero.
    m_nRows = s ? Height() / (s + 1) : 1;
    m_nCols = s ? Width() / s : 1;
}

void wsLabel::AddLabelKey(ekPictureKey& key) const {
    AddControlKey(key);
    key.Add(m_vecLines.size());
    for (const std::string& line : m_vecLines)
        key.AddText(line);
    key.Add(m_nTextOffsetV);
    key.Add(m_nTextOffsetH);
    key.Add(m_nAlign);
}

void wsLabel::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddLabelKey(key);
}
