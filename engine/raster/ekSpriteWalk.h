// The two walks over a sprite's colour plane that every blitter shares,
// parameterised by a painter that draws one visible part of a run:
//   Solid(dst, pixels, n)         op 2
//   Alpha(dst, pixels, alpha, n)  op 4; kNeedsAlpha false ignores the plane
// Reads never pass the plane ends the header gives, and runs are cut to
// the frame, so a sprite with bad runs draws clipped instead of overrunning.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/raster/ekSprite.h"
#include "include/ekPixelBuffer.h"

struct ekSpritePlanes {
    const uint8_t* colour;  // first byte of the colour plane
    const uint8_t* colourEnd;
    const uint8_t* alpha;  // null without an alpha table
    const uint8_t* alphaEnd;
};

// False when the sprite has nothing to draw (no colour plane or table,
// empty size).
inline bool ekResolvePlanes(const ekSprite* s, ekSpritePlanes* p) {
    if (!s || !(s->flags & kSpriteColour) || !s->HasTable(ekSprite::kColourPlane) || s->width <= 0 ||
        s->height <= 0)
        return false;
    p->colour = s->Row(ekSprite::kColourPlane, 0);
    p->colourEnd = p->colour + s->colourSize;
    if (s->HasTable(ekSprite::kAlphaPlane)) {
        p->alpha = s->Row(ekSprite::kAlphaPlane, 0);
        p->alphaEnd = p->alpha + s->alphaSize;
    } else {
        p->alpha = p->alphaEnd = nullptr;
    }
    return true;
}

// A row's first colour byte, or null when the table points outside the plane.
inline const uint8_t* ekColourRow(const ekSprite* s, const ekSpritePlanes& p, int row) {
    const uint8_t* c = s->Row(ekSprite::kColourPlane, row);
    return c >= p.colour && c <= p.colourEnd ? c : nullptr;
}

inline const uint8_t* ekAlphaRow(const ekSprite* s, const ekSpritePlanes& p, int row) {
    if (!p.alpha) return nullptr;
    const uint8_t* a = s->Row(ekSprite::kAlphaPlane, row);
    return a >= p.alpha && a <= p.alphaEnd ? a : nullptr;
}

// The whole sprite lies inside dst at (x, y): the plane is walked from its
// first byte to its last without the row tables.
template <class Painter>
void ekWalkSpriteFast(const ekSprite* s, ekPixelBuffer* dst, int x, int y, Painter& paint) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    const uint8_t* c = p.colour;
    const uint8_t* a = p.alpha;
    const int width = s->width;
    int row = 0, col = 0;
    uint16_t* out = dst->rows[y] + x;
    // Ordered by how often each op comes: pixel runs, skips, row ends.
    while (p.colourEnd - c >= 2) {
        const uint8_t op = c[0];
        const int n = c[1];
        c += 2;
        if (op == kRleSolid) {
            if (p.colourEnd - c < 2 * n) return;
            const int m = std::min(n, width - col);
            if (m > 0) paint.Solid(out + col, c, m);
            c += 2 * n;
            col = std::min(col + n, width);
        } else if (op == kRleSkip || op == kRleSkip2) {
            col = std::min(col + n, width);
        } else if (op == kRleEndRow) {
            if (++row >= s->height) return;
            out = dst->rows[y + row] + x;
            col = 0;
        } else if (op == kRleAlpha) {
            if (p.colourEnd - c < 2 * n) return;
            const int m = std::min(n, width - col);
            if (Painter::kNeedsAlpha) {
                if (!a || p.alphaEnd - a < n) return;
                if (m > 0) paint.Alpha(out + col, c, a, m);
                a += n;
            } else if (m > 0) {
                paint.Alpha(out + col, c, nullptr, m);
            }
            c += 2 * n;
            col = std::min(col + n, width);
        } else {
            return;
        }
    }
}

// Sprite rows firstRow .. firstRow + rowCount - 1, columns skipX ..
// skipX + w - 1 (already cut to the sprite and to dst), drawn with sprite
// pixel (skipX, firstRow) at dst (dx, dy).
template <class Painter>
void ekWalkSpriteRows(const ekSprite* s, ekPixelBuffer* dst, int firstRow, int rowCount, int skipX, int w, int dx,
                      int dy, Painter& paint) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    const int limit = skipX + w;
    for (int r = 0; r < rowCount; ++r) {
        const uint8_t* c = ekColourRow(s, p, firstRow + r);
        if (!c) continue;
        const uint8_t* a = ekAlphaRow(s, p, firstRow + r);
        uint16_t* out = dst->rows[dy + r] + dx;
        int start = 0;
        bool rowDone = false;
        while (!rowDone && p.colourEnd - c >= 2) {
            const uint8_t op = c[0];
            const int n = c[1];
            const int end = start + n;
            c += 2;
            switch (op) {
                case kRleSkip:
                case kRleSkip2:
                    break;
                case kRleSolid:
                case kRleAlpha: {
                    if (p.colourEnd - c < 2 * n) return;
                    const bool withAlpha = op == kRleAlpha && Painter::kNeedsAlpha;
                    if (withAlpha && (!a || p.alphaEnd - a < n)) return;
                    if (end > skipX) {
                        const int from = std::max(start, skipX), to = std::min(end, limit);
                        if (to > from) {
                            const uint8_t* px = c + 2 * (from - start);
                            if (op == kRleSolid)
                                paint.Solid(out + (from - skipX), px, to - from);
                            else
                                paint.Alpha(out + (from - skipX), px, withAlpha ? a + (from - start) : nullptr, to - from);
                        }
                    }
                    if (withAlpha) a += n;
                    c += 2 * n;
                    break;
                }
                case kRleEndRow:
                    rowDone = true;
                    break;
                default:
                    return;
            }
            start = end;
            if (end >= limit) rowDone = true;
        }
    }
}
