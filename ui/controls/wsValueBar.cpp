/*
 * Draws a number, alone or with its maximum, from digit images held by the control's image source.
 * SetValue and SetMax cut each number into digits once, and Draw then only reads those digits and
 * the layout flags to place images six or eight pixels apart. AddPictureKey gathers the same
 * state, so a new field that changes the picture has to be added there as well.
 */
#include "ui/controls/wsValueBar.h"

#include <algorithm>

#include "ui/controls/wsControlOps.h"

namespace {

// Ones first; numbers past five digits show as 99999.
void Split(int n, int* digits) {
    // The clamp keeps the number within the five places: 123456 is split as 99999, and 305 gives
    // 5, 0, 3, 0, 0.
    n = std::min(std::max(n, 0), int(wsValueBar::kMaxShown));
    for (int i = 0; i < wsValueBar::kDigits; ++i, n /= 10)
        digits[i] = n % 10;
}

// The highest non-zero digit's place, or -1 for zero.
int TopDigit(const int* digits) {
    for (int i = wsValueBar::kDigits - 1; i >= 0; --i)
        if (digits[i])
            return i;
    // Callers count down from the result to 0, so -1 makes their loops draw no digit.
    return -1;
}

}  // namespace

wsValueBar::~wsValueBar() { FreeImages(); }

void wsValueBar::SetDigitImage(int digit, const char* path) {
    if (!path || digit < 0 || digit > 9)
        return;
    // The old image is released while its id is still known; the load on the next line overwrites
    // the id.
    wsReleaseImage(this, &m_nDigitImages[digit]);
    m_nDigitImages[digit] = wsLoadImage(this, path);
}

void wsValueBar::SetSeparatorImage(const char* path) {
    if (!path)
        return;
    wsReleaseImage(this, &m_nSeparator);
    m_nSeparator = wsLoadImage(this, path);
}

void wsValueBar::SetLabelImages(const char* first, const char* second) {
    if (!first && !second)
        return;
    wsReleaseImage(this, &m_nLabel1);
    wsReleaseImage(this, &m_nLabel2);
    m_nLabel1 = wsLoadImage(this, first);
    m_nLabel2 = wsLoadImage(this, second);
}

void wsValueBar::SetValue(int value) {
    // The full number is kept and only its digits are capped: after SetValue(123456), GetValue
    // returns 123456 while 99999 is drawn.
    m_nValue = std::max(value, 0);
    Split(m_nValue, m_nValueDigits);
}

void wsValueBar::SetMax(int max) {
    m_nMax = std::max(max, 0);
    Split(m_nMax, m_nMaxDigits);
}

void wsValueBar::FreeImages() {
    for (int& id : m_nDigitImages)
        wsReleaseImage(this, &id);
    wsReleaseImage(this, &m_nSeparator);
    wsReleaseImage(this, &m_nLabel1);
    wsReleaseImage(this, &m_nLabel2);
    m_nValue = m_nMax = 0;
    m_bHidden = 0;
    // The layout flags survive, but SetOrigin has to be called again before the control is reused.
    m_nOriginX = m_nOriginY = 0;
}

void wsValueBar::DrawDigit(int digit, int x, int y, ekPixelBuffer* surface) {
    m_pImageSource->DrawImage(m_nDigitImages[digit], x, y, surface);
}

void wsValueBar::Draw(ekPixelBuffer* surface) {
    if (m_bHidden || !m_pImageSource)
        return;
    const int ox = m_tWndRect.left + m_nOriginX, oy = m_tWndRect.top + m_nOriginY;
    // With both flags set, both layouts are drawn, the percent one over the label one.
    if (m_bLabelLayout) {
        DrawLabelLayout(ox, oy, surface);
        if (m_bPercentLayout)
            DrawPercentLayout(ox, oy, surface);
    } else if (m_bPercentLayout) {
        DrawPercentLayout(ox, oy, surface);
    } else {
        DrawDefaultLayout(ox, oy, surface);
    }
}

void wsValueBar::DrawLabelLayout(int ox, int oy, ekPixelBuffer* surface) {
    if (m_nValue > 0) {
        m_pImageSource->DrawImage(m_nLabel1, ox + 8, oy, surface);
        m_pImageSource->DrawImage(m_nLabel2, ox + 20, oy + 2, surface);
    }
    // Left-aligned: 305 puts 3 at ox + 26, 0 at ox + 34 and 5 at ox + 42. Zero draws nothing.
    int x = ox + 26;
    for (int i = TopDigit(m_nValueDigits); i >= 0; --i, x += 8)
        DrawDigit(m_nValueDigits[i], x, oy, surface);
}

void wsValueBar::DrawDefaultLayout(int ox, int oy, ekPixelBuffer* surface) {
    // Right-aligned on fixed places; the ones always show.
    const int top = std::max(TopDigit(m_nValueDigits), 0);
    // For 305 the 5 lands at ox - 6, the 0 at ox - 12 and the 3 at ox - 18, so longer numbers grow
    // to the left.
    for (int i = top; i >= 0; --i)
        DrawDigit(m_nValueDigits[i], ox - 6 - 6 * i, oy, surface);
    int x = ox + 6;
    for (int i = TopDigit(m_nMaxDigits); i >= 0; --i, x += 6)
        DrawDigit(m_nMaxDigits[i], x, oy, surface);
    m_pImageSource->DrawImage(m_nSeparator, ox, oy, surface);
}

void wsValueBar::DrawPercentLayout(int ox, int oy, ekPixelBuffer* surface) {
    // 1234 reads 12.34: 1 at ox - 12, 2 at ox - 6, the point at ox, 3 at ox + 6, 4 at ox + 12.
    const int* d = m_nValueDigits;
    m_pImageSource->DrawImage(m_nLabel1, ox, oy + 5, surface);
    m_pImageSource->DrawImage(m_nLabel2, ox + 18, oy, surface);
    if (d[4])
        DrawDigit(d[4], ox - 18, oy, surface);
    // Testing d[4] too keeps the inner zero of 10000, which reads 100.00.
    if (d[3] || d[4])
        DrawDigit(d[3], ox - 12, oy, surface);
    DrawDigit(d[2], ox - 6, oy, surface);
    DrawDigit(d[1], ox + 6, oy, surface);
    DrawDigit(d[0], ox + 12, oy, surface);
}

void wsValueBar::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    for (int image : m_nDigitImages)
        AddImageKey(key, image);
    AddImageKey(key, m_nSeparator);
    AddImageKey(key, m_nLabel1);
    AddImageKey(key, m_nLabel2);
    key.Add(m_nOriginX);
    key.Add(m_nOriginY);
    key.Add(m_nValue);
    key.Add(m_nMax);
    key.Add(m_bHidden);
    key.Add(m_bLabelLayout);
    key.Add(m_bPercentLayout);
}
