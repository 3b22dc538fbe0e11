// The opaque blitters: the most used draw of the game, so they have walks
// of their own instead of the shared painter walk. Op 4 is copied like
// op 2, so one test picks out every pixel run; runs stay cut to the frame
// and reads stop at the plane end, as in the shared walk. Where the
// processor has AVX2 the wide walks (ekSpriteWide.cpp) draw instead.
#include <algorithm>
#include <cstring>

#include "base/ekSpan565.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekSpritePlace.h"
#include "engine/raster/ekSpriteWalk.h"
#include "engine/raster/ekSpriteWide.h"

#define EK_ALWAYS_INLINE inline __attribute__((always_inline))
#define EK_FLATTEN __attribute__((flatten))

namespace {

inline bool IsPixelRun(unsigned op) { return ((op - kRleSolid) & ~2u) == 0; }  // 2 or 4
inline bool IsSkip(unsigned op) { return ((op - kRleSkip) & ~2u) == 0; }       // 1 or 3

// A head and its pixels take at most 2 + 2 x 255 bytes, so while that
// much of the plane is left no read can pass its end and the per-run
// checks are skipped.
constexpr ptrdiff_t kRoomyPlane = 2 + 2 * 255;
enum class Fit { kYes, kNoHead, kNoPixels };
EK_ALWAYS_INLINE Fit HeadFits(const uint8_t* c, const uint8_t* end) {
    const ptrdiff_t left = end - c;
    if (__builtin_expect(left >= kRoomyPlane, 1)) return Fit::kYes;
    if (left < 2) return Fit::kNoHead;
    return IsPixelRun(c[0]) && left - 2 < 2 * ptrdiff_t(c[1]) ? Fit::kNoPixels : Fit::kYes;
}

struct CopySse2 {
    static EK_ALWAYS_INLINE void Run(uint16_t* d, const uint8_t* p, int n) {
        ekSpanCopy(d, reinterpret_cast<const uint16_t*>(p), n);
    }
};


// Most rows of a sprite are a skip, one pixel run and the row end. When
// the row at c starts with a skip and a pixel run, both are drawn here
// from one look at their heads, cut to limit columns, c moves past them
// and *used is set to the columns they covered. False, with c left alone,
// when the row starts otherwise (or, without kCut, when the pair passes
// limit). After a true at least a head's bytes are left in the plane.
template <class Copier, bool kCut>
EK_ALWAYS_INLINE bool LeadingPair(const uint8_t*& c, const uint8_t* end, uint16_t* out, int limit, int* used) {
    if (end - c < kRoomyPlane + 4 || !IsSkip(c[0]) || !IsPixelRun(c[2])) return false;
    const int skip = c[1], run = c[3];
    if (!kCut && skip + run > limit) return false;
    const int shown = kCut ? std::min(skip + run, limit) : skip + run;
    if (!kCut || shown > skip) Copier::Run(out + skip, c + 4, shown - skip);
    c += 4 + 2 * run;
    *used = shown;
    return true;
}

// Whole sprite inside the frame: the plane is read front to back, rows
// found by their op 8, without the row tables.
template <class Copier>
void WalkInside(const ekSprite* s, ekPixelBuffer* dst, int x, int y) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    const uint8_t* c = p.colour;
    const uint8_t* const end = p.colourEnd;
    const int width = s->width;
    uint16_t* const* row = dst->rows + y;
    uint16_t* const* const lastRow = row + (s->height - 1);
    for (;; ++row) {
        uint16_t* out = *row + x;
        int lead = 0;
        if (LeadingPair<Copier, false>(c, end, out, width, &lead) && c[0] == kRleEndRow) {
            c += 2;
        } else {
            out += lead;
            int room = width - lead;  // columns left, so bad runs stay inside the row
            for (bool more = true; more;) {
                if (HeadFits(c, end) != Fit::kYes) return;
                const unsigned op = c[0];
                const int n = c[1];
                c += 2;
                if (IsPixelRun(op)) {
                    const int m = std::min(n, room);
                    Copier::Run(out, c, m);
                    out += m;
                    room -= m;
                    c += 2 * n;
                } else if (IsSkip(op)) {
                    const int m = std::min(n, room);
                    out += m;
                    room -= m;
                } else if (op == kRleEndRow) {
                    more = false;
                } else {
                    return;
                }
            }
        }
        if (row == lastRow) return;
    }
}

// Every row from its table entry; runs cut to columns skipX .. limit - 1.
// The pixel stores may alias anything, so whatever the loops need is held
// in locals rather than read again from the sprite, frame or window.
// kCutLeft is false when nothing is cut on the left (the usual case: the
// sprite crosses the top or bottom edge), which spares the left-hand
// arithmetic on every run.
template <class Copier, bool kCutLeft>
void WalkClippedRows(const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    const uint8_t* const block = s->Block();
    const uint8_t* entry = block + s->TableOffset(ekSprite::kColourPlane) + 4 * size_t(w.skipY);
    const uint8_t* const begin = p.colour;
    const uint8_t* const end = p.colourEnd;
    uint16_t* const* row = dst->rows + w.dy;
    uint16_t* const* const rowsEnd = row + w.rows;
    const int skipX = kCutLeft ? w.skipX : 0, limit = skipX + w.cols, dx = w.dx;
    for (; row != rowsEnd; ++row, entry += 4) {
        uint32_t offset;
        std::memcpy(&offset, entry, 4);
        const uint8_t* c = block + offset;
        if (c < begin || c > end) continue;
        uint16_t* const out = *row + dx;
        int start = 0;
        if (!kCutLeft && LeadingPair<Copier, true>(c, end, out, limit, &start) &&
            (start == limit || c[0] == kRleEndRow))
            continue;
        for (;;) {
            const Fit fit = HeadFits(c, end);
            if (fit == Fit::kNoHead) break;  // on to the next row's table entry
            if (fit == Fit::kNoPixels) return;
            const unsigned op = c[0];
            const int n = c[1];
            const int stop = start + n;
            c += 2;
            if (IsPixelRun(op)) {
                if (!kCutLeft) {
                    Copier::Run(out + start, c, std::min(stop, limit) - start);
                } else if (stop > skipX) {
                    const int from = std::max(start, skipX), to = std::min(stop, limit);
                    Copier::Run(out + (from - skipX), c + 2 * (from - start), to - from);
                }
                c += 2 * n;
            } else if (!IsSkip(op)) {
                if (op == kRleEndRow) break;
                return;
            }
            start = stop;
            if (stop >= limit) break;
        }
    }
}

// One entry point per form of the clipped walk keeps each one's loop
// small enough for its values to stay in registers.
EK_FLATTEN void InsideSse2(const ekSprite* s, ekPixelBuffer* dst, int x, int y) { WalkInside<CopySse2>(s, dst, x, y); }
EK_FLATTEN void ClippedSse2(const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w) {
    WalkClippedRows<CopySse2, false>(s, dst, w);
}
EK_FLATTEN void ClippedLeftSse2(const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w) {
    WalkClippedRows<CopySse2, true>(s, dst, w);
}


void Inside(const ekSprite* s, ekPixelBuffer* dst, int x, int y) {
    if (ekSpriteWideInUse())
        ekWideInside(ekWidePaint::kOpaque, 255, s, dst, x, y);
    else
        InsideSse2(s, dst, x, y);
}

void Clipped(const ekSprite* s, ekPixelBuffer* dst, int x, int y) {
    ekClipWindow c;
    if (!s || !ekClipTo(dst, x, y, s->width, s->height, &c)) return;
    if (ekSpriteWideInUse())
        ekWideClipped(ekWidePaint::kOpaque, 255, s, dst, c);
    else if (c.skipX > 0)
        ClippedLeftSse2(s, dst, c);
    else
        ClippedSse2(s, dst, c);
}

}  // namespace

void ekDrawSpriteOpaque(ekPixelBuffer* dst, const ekSprite* s, int y, int x) {
    if (!s) return;
    switch (ekPlace(dst, x, y, s->width, s->height)) {
        case ekPlacement::kInside:
            Inside(s, dst, x, y);
            break;
        case ekPlacement::kPartly:
            Clipped(s, dst, x, y);
            break;
        case ekPlacement::kOutside:
            break;
    }
}

void ekDrawSpriteOpaqueFast(ekPixelBuffer* dst, const ekSprite* s, int y, int x) {
    if (s && ekPlace(dst, x, y, s->width, s->height) == ekPlacement::kInside) Inside(s, dst, x, y);
}

void ekDrawSpriteOpaqueClipped(ekPixelBuffer* dst, const ekSprite* s, int y, int x) { Clipped(s, dst, x, y); }
