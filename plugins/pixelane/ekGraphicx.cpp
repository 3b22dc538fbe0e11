/*
 * Draws points, lines, rectangles and copies on the surface in m_target and keeps them inside its
 * bounds. Lines are cut by ClipSegment and stepped through PutPixel, which checks each position
 * again; fills and copies work on whole rows and take only surfaces with 2 bytes per pixel.
 * Without a usable target the drawing calls return with no effect, so SetTarget comes first.
 * Colour and alpha stay in force between calls, and alpha 255 selects a plain write in place of a
 * blend.
 */
#include "plugins/pixelane/ekGraphicx.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "base/ekSpan565.h"
#include "plugins/pixelane/Span565.h"

namespace {

// Truncation toward zero that stays defined for any float: values far
// outside every surface are pinned well outside it, NaN included.
constexpr float kFar = 1 << 28;
int Trunc(float v) {
    // Written as a negated test because NaN fails the comparison, so it ends here as -268435456.
    if (!(v > -kFar))
        return -static_cast<int>(kFar);
    if (v > kFar)
        return static_cast<int>(kFar);
    return static_cast<int>(v);
}

int BytesPerPixel(const ekPixelBuffer* b) { return b->width > 0 ? b->pitch / b->width : 0; }

bool Usable16(const ekPixelBuffer* b) {
    return b && b->rows && b->width > 0 && b->height > 0 && BytesPerPixel(b) == 2;
}

// Cuts the segment to the box [0, w) x [0, h) (Liang-Barsky); false when
// nothing of it lies inside.
bool ClipSegment(float& x1, float& y1, float& x2, float& y2, float w, float h) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    // The far edge is pulled in so that truncation lands on the last pixel.
    const float maxX = std::nextafter(w, 0.0f), maxY = std::nextafter(h, 0.0f);
    const float dx = x2 - x1, dy = y2 - y1;
    float t0 = 0, t1 = 1;
    // For each edge p * t <= q must hold, with t from 0 at the first end to 1 at the second. A
    // negative p enters the box and raises t0; a positive one leaves it and lowers t1. From x =
    // -10 to 10 the left edge gives -10 / -20 = 0.5, so the line starts at x = 0.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x1, maxX - x1, y1, maxY - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const float ox = x1, oy = y1;
    // Only an end that was cut is computed anew; the clamp takes back rounding that would land
    // just outside.
    if (t1 < 1) {
        x2 = std::clamp(ox + t1 * dx, 0.0f, maxX);
        y2 = std::clamp(oy + t1 * dy, 0.0f, maxY);
    }
    if (t0 > 0) {
        x1 = std::clamp(ox + t0 * dx, 0.0f, maxX);
        y1 = std::clamp(oy + t0 * dy, 0.0f, maxY);
    }
    return true;
}

}  // namespace

ekGraphicx::~ekGraphicx() {
    if (GetRefCount() > 0)
        ekReport(kLevelWarning, "ekGraphicx:Delete object before Release!");
}

void ekGraphicx::SetAlpha(int alpha, int mode) {
    // Alpha goes to bits 0 to 7 and mode to bits 16 to 23: alpha 128 with mode 255 gives 0xFF0080.
    m_blend = ((static_cast<uint32_t>(mode) << 16) & 0xFFFFFFu) | (static_cast<uint32_t>(alpha) & 0xFFu);
}

bool ekGraphicx::Drawable() const { return m_target && m_target->rows && m_target->width > 0; }

void ekGraphicx::PutPixelAt(int x, int y) {
    const int alpha = Alpha();
    switch (BytesPerPixel(m_target)) {
    case 2: {
        uint16_t* p = m_target->rows[y] + x;
        // For a 16-bit target the low half of m_color is taken as a 565 value, without conversion.
        const uint16_t c = static_cast<uint16_t>(m_color);
        *p = alpha == 255 ? c : ekBlend565(c, *p, static_cast<uint32_t>(alpha) >> 3);
        break;
    }
    case 3:
    case 4: {
        // 24- and 32-bit targets: each 8-bit channel blended by alpha / 256.
        const int bpp = BytesPerPixel(m_target);
        uint8_t* p = reinterpret_cast<uint8_t*>(m_target->rows[y]) + static_cast<ptrdiff_t>(x) * bpp;
        for (int i = 0; i < 3; ++i) {
            const int s = (m_color >> (8 * i)) & 0xFF;
            // Alpha 128 mixes 200 over 100 to (25600 + 12800) >> 8 = 150; 255 is copied, as the
            // blend would still keep 1/256 of the target.
            p[i] = static_cast<uint8_t>(alpha == 255 ? s : (s * alpha + p[i] * (256 - alpha)) >> 8);
        }
        break;
    }
    default:
        break;
    }
}

void ekGraphicx::PutPixel(float x, float y) {
    if (!Drawable())
        return;
    // The negated tests also refuse NaN, and -0.5 is refused here before truncation could make it
    // 0.
    if (!(x >= 0) || !(y >= 0) || x >= m_target->width || y >= m_target->height)
        return;
    PutPixelAt(static_cast<int>(x), static_cast<int>(y));
}

void ekGraphicx::DrawLine(float x1, float y1, float x2, float y2) {
    if (!Drawable() || m_target->height <= 0)
        return;
    if (!ClipSegment(x1, y1, x2, y2, static_cast<float>(m_target->width), static_cast<float>(m_target->height)))
        return;
    int ax = Trunc(x1), ay = Trunc(y1), bx = Trunc(x2), by = Trunc(y2);
    if (ax == bx) {
        for (int y = std::min(ay, by), end = std::max(ay, by); y <= end; ++y)
            PutPixel(static_cast<float>(ax), static_cast<float>(y));
        return;
    }
    if (ay == by) {
        for (int x = std::min(ax, bx), end = std::max(ax, bx); x <= end; ++x)
            PutPixel(static_cast<float>(x), static_cast<float>(ay));
        return;
    }
    const int dx = bx - ax, dy = by - ay;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy), minor = xMajor ? std::abs(dy) : std::abs(dx);
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    // Steps once per pixel along the longer axis and moves on the shorter one when error reaches
    // major. From (0, 0) to (4, 2) this visits (1, 0), (2, 1), (3, 1) and (4, 2); no pixel is met
    // twice, so none is blended twice.
    int x = ax, y = ay, error = 0;
    PutPixel(static_cast<float>(x), static_cast<float>(y));
    for (int i = 0; i < major; ++i) {
        error += minor;
        if (xMajor)
            x += sx;
        else
            y += sy;
        if (error >= major) {
            error -= major;
            if (xMajor)
                y += sy;
            else
                x += sx;
        }
        PutPixel(static_cast<float>(x), static_cast<float>(y));
    }
}

// The sides start one row below the top line and the bottom line stops one pixel short of them, so
// that with alpha below 255 the corners are not blended twice.
void ekGraphicx::DrawRect(float l, float t, float r, float b) {
    DrawLine(l, t, r, t);
    DrawLine(r, t + 1, r, b);
    DrawLine(l, t + 1, l, b);
    DrawLine(l + 1, b, r - 1, b);
}

void ekGraphicx::FillRectInt(int l, int t, int r, int b) {
    FillRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
}

void ekGraphicx::FillRect(float l, float t, float r, float b) {
    if (!Usable16(m_target))
        return;
    // The right and bottom edges belong to the rectangle: l = 2 and r = 5 fill 4 pixels per row.
    const int right = std::min(m_target->width - 1, Trunc(r));
    const int bottom = std::min(m_target->height - 1, Trunc(b));
    const int left = std::max(Trunc(l), 0), top = std::max(Trunc(t), 0);
    if (left > right || top > bottom)
        return;
    const uint16_t c = static_cast<uint16_t>(m_color);
    const int alpha = Alpha(), count = right - left + 1;
    for (int y = top; y <= bottom; ++y) {
        uint16_t* row = m_target->rows[y] + left;
        if (alpha == 255)
            ekSpanSet(row, c, static_cast<size_t>(count));
        else
            ekSpanFill(row, c, static_cast<uint8_t>(alpha), count);
    }
}

// Makes no bounds checks: the callers have already cut the area to both surfaces.
void ekGraphicx::CopyArea(const ekPixelBuffer* source, int sx, int sy, int x0, int y0, int w, int h) {
    const int alpha = Alpha();
    for (int i = 0; i < h; ++i) {
        const uint16_t* src = source->rows[sy + i] + sx;
        uint16_t* dst = m_target->rows[y0 + i] + x0;
        // memmove allows the two row pieces to overlap when source and target are one surface.
        if (alpha == 255)
            std::memmove(dst, src, static_cast<size_t>(w) * sizeof(uint16_t));
        else
            pixelane::SpanBlend565(dst, src, alpha, w);
    }
}

void ekGraphicx::Blt(float x, float y, ekPixelBuffer* source) {
    if (!Usable16(m_target) || !Usable16(source))
        return;
    const int tx = Trunc(x), ty = Trunc(y);
    const int x0 = std::max(tx, 0), y0 = std::max(ty, 0);
    // At x = -3 a source 10 wide gives w = min(7, target width), and the copy starts at source
    // column 3.
    const int w = std::min(tx + source->width, m_target->width) - x0;
    const int h = std::min(ty + source->height, m_target->height) - y0;
    if (w <= 0 || h <= 0)
        return;
    CopyArea(source, std::max(-tx, 0), std::max(-ty, 0), x0, y0, w, h);
}

void ekGraphicx::BltRect(float a, float b, float c, float d, ekPixelBuffer* source) {
    if (!Usable16(m_target) || !Usable16(source))
        return;
    const int ta = Trunc(a), tb = Trunc(b), tc = Trunc(c), td = Trunc(d);
    const int x0 = std::max(tc, 0), y0 = std::max(td, 0);
    // Trunc holds tc and ta within 268435456 either way, so this sum stays inside int for ordinary
    // widths.
    int w = std::min(tc + source->width - ta, m_target->width) - x0;
    int h = std::min(td + source->height - tb, m_target->height) - y0;
    const int sx = std::max({-ta, 0, -tc}), sy = std::max({-tb, 0, -td});
    // A negative a or b would otherwise run the copy past the source's
    // right or bottom edge.
    w = std::min(w, source->width - sx);
    h = std::min(h, source->height - sy);
    if (w <= 0 || h <= 0)
        return;
    CopyArea(source, sx, sy, x0, y0, w, h);
}

IEngineObject* ekGraphicxFactory(int) { return new (std::nothrow) ekGraphicx; }
