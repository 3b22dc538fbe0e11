#include "ui/controls/wsProgressBar.h"

#include <algorithm>

#include "base/ekClock.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsControlOps.h"

namespace {

// part x size / M rounded toward zero, in 64 bits so large values cannot
// overflow.
int Scale(int part, int size, int max) { return int(int64_t(part) * size / max); }

}  // namespace

wsProgressBar::~wsProgressBar() { FreeImages(); }

int wsProgressBar::SetKind(int orientation, int kind) {
    FreeImages();
    if (orientation == 0 || kind == 0)
        return 0;
    if (orientation == kHorizontal ? kind != 1 && kind != 2 && kind != 5 && kind != 6 : kind == 2)
        return 0;
    m_nOrientation = orientation;
    m_nKind = kind;
    return 1;
}

int wsProgressBar::SetImage(const char* path) {
    wsReleaseImage(this, &m_nImage);
    m_nImage = wsLoadImage(this, path);
    if (m_nImage < 1) {
        m_nImage = -1;
        return 0;
    }
    int w = 0, h = 0;
    m_pImageSource->GetFrameSize(m_nImage, &w, &h);
    m_nImageWidth = std::max(w, 1);
    m_nImageHeight = std::max(h, 1);
    if (m_nOrientation == kHorizontal)
        m_nMax = m_nImageWidth;
    else if (m_nOrientation == kVertical)
        m_nMax = m_nImageHeight;
    m_nAnimated = m_pImageSource->GetFrameCount(m_nImage) > 1 ? 2 : 1;
    return 1;
}

void wsProgressBar::SetMax(int max) { m_nMax = max <= 0 ? 1 : max; }

void wsProgressBar::SetValue(int v) { m_nValue = std::clamp(v, 0, std::max(m_nMax, 0)); }

void wsProgressBar::AddValue(int v) {
    v = std::max(v, 0);
    m_nAccum = int(std::min<int64_t>(int64_t(m_nAccum) + std::min(v, m_nMax), m_nMax));
    m_nValue = m_nAccum;
}

void wsProgressBar::SetValueNow(int v) { m_nAccum = m_nValue = std::clamp(v, 0, std::max(m_nMax, 0)); }

void wsProgressBar::FreeImages() {
    wsReleaseImage(this, &m_nImage);
    m_dwAnimTimer = 0;
    m_nImageWidth = m_nImageHeight = 0;
    m_nAnimated = m_nOrientation = m_nKind = 0;
    m_nMax = m_nAccum = m_nValue = 0;
}

void wsProgressBar::Update(unsigned ms) {
    if (m_nAnimated != 2)
        return;
    m_dwAnimTimer += ms;
    if (m_dwAnimTimer > 100) {
        m_dwAnimTimer -= 100;
        if (m_pImageSource)
            m_pImageSource->AdvanceFrame(m_nImage, 0);
    }
}

ekRect wsProgressBar::CurrentRect() const {
    const int W = m_nImageWidth, H = m_nImageHeight;
    if (m_nKind == 5)
        return {Scale(std::max(m_nMax - m_nValue, 0), W, m_nMax), 0, W, H};
    return {0, 0, Scale(m_nValue, W, m_nMax), H};
}

void wsProgressBar::Refresh() {
    const uint32_t now = ekGetTime();
    if (now - m_dwRectTime > kRefreshMs) {
        m_tSrcRect = CurrentRect();
        m_dwRectTime = now;
    }
}

void wsProgressBar::Draw(ekPixelBuffer* surface) {
    if (m_nMax == 0 || m_nImage < 1 || !m_pImageSource)
        return;
    const ekSprite* sprite = m_pImageSource->GetFrame(m_nImage);
    if (!sprite)
        return;
    const int W = m_nImageWidth, H = m_nImageHeight, M = m_nMax, V = m_nValue;
    const int fW = Scale(V, W, M), fH = Scale(V, H, M);
    const int rest = std::max(M - V, 0);
    const int gW = Scale(rest, W, M), gH = Scale(rest, H, M);
    ekRect r{0, 0, 0, 0};
    int x = m_tWndRect.left;
    switch (m_nKind) {
    case 1: r = {0, 0, gW, H}; break;
    case 2: r = {fW, 0, W, H}; break;
    case 3: r = {0, 0, W, gH}; break;
    case 4: r = {0, fH, W, H}; break;
    case 5:
        Refresh();
        r = m_tSrcRect;
        x += r.left;
        break;
    case 6:
        if (V > m_nPrevValue)
            m_tSrcRect = CurrentRect();
        else
            Refresh();
        r = m_tSrcRect;
        break;
    case 7: r = {0, gH, W, H}; break;
    case 8: r = {0, 0, fH, H}; break;
    default: return;
    }
    const int alpha = m_pImageSource->GetAlpha();
    DrawBarPart(x, m_tWndRect.top, r, sprite, surface, uint8_t(alpha < 0 || alpha > 255 ? 255 : alpha));
}

void wsProgressBar::DrawBarPart(int x, int y, const ekRect& r, const ekSprite* sprite, ekPixelBuffer* surface,
                                uint8_t alpha) {
    ekDrawSpriteRect(x, y, r.left, r.top, r.right, r.bottom, sprite, surface, alpha);
}

void wsProgressBar::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddBarKey(key);
}

void wsProgressBar::AddBarKey(ekPictureKey& key) {
    AddControlKey(key);
    AddImageKey(key, m_nImage);
    key.Add(m_nImageWidth);
    key.Add(m_nImageHeight);
    key.Add(m_nKind);
    key.Add(m_nMax);
    key.Add(m_nValue);
    // Kinds 5 and 6 draw a kept rectangle that Draw itself refreshes by the
    // clock: while a refresh is owed the bar changes on its own, whenever
    // that draw comes.
    if (m_nKind == 5 || (m_nKind == 6 && m_nValue <= m_nPrevValue)) {
        const ekRect now = CurrentRect();
        if (now.left != m_tSrcRect.left || now.top != m_tSrcRect.top || now.right != m_tSrcRect.right ||
            now.bottom != m_tSrcRect.bottom) {
            key.MarkUnknown();
            return;
        }
        key.Add(m_tSrcRect);
    } else if (m_nKind == 6) {
        key.Add(CurrentRect());
    }
}
