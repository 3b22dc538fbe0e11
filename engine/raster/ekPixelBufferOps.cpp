/*
 * Creates, frees, copies, fills and darkens 16-bit pixel buffers, and makes views into them.
 * Drawing calls clip their area to the target first and then work row by row through the row
 * table, so rows need not lie next to each other in memory. Buffers own their pixels in one block
 * that starts at row 0, while a view borrows the rows of its source and must not outlive them.
 */
#include "engine/raster/ekPixelBufferOps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ekSpan565.h"

namespace {

bool Usable(const ekPixelBuffer* b) { return b && b->rows && b->width > 0 && b->height > 0; }

// One memcpy for the whole block when both buffers are single contiguous
// blocks and the copy spans whole rows: the common full-frame case.
bool Contiguous(const ekPixelBuffer* b) {
    // Needs at least one row, which Usable has checked for the caller. Each pointer is compared,
    // as the table may belong to a view whose rows lie further apart than its pitch.
    const uint8_t* first = reinterpret_cast<const uint8_t*>(b->rows[0]);
    for (int32_t i = 1; i < b->height; ++i)
        if (reinterpret_cast<const uint8_t*>(b->rows[i]) != first + ptrdiff_t(i) * b->pitch) return false;
    return true;
}

// The clipped overlap of src placed at (x, y) in dst.
struct Overlap {
    int dx, dy, sx, sy, w, h;
};

// The sums are 64-bit, so a position near the int limits cannot overflow. A source 10 wide at x =
// -3 in a target 5 wide gives dx 0, sx 3 and w 5.
bool Clip(const ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, Overlap* o) {
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t w = std::min<int64_t>(int64_t(x) + src->width, dst->width) - x0;
    int64_t h = std::min<int64_t>(int64_t(y) + src->height, dst->height) - y0;
    if (w <= 0 || h <= 0) return false;
    *o = {int(x0), int(y0), int(std::max<int64_t>(-int64_t(x), 0)), int(std::max<int64_t>(-int64_t(y), 0)), int(w),
          int(h)};
    return true;
}

}  // namespace

ekPixelBuffer* ekCreatePixelBuffer(int32_t width, int32_t pitch, int32_t height) {
    // Pixels take 2 bytes, so an odd pitch would misalign every second row, and a pitch below 2 x
    // width would let rows run into each other.
    if (width < 0 || height < 0 || pitch < 0 || (pitch & 1) || int64_t(pitch) < 2 * int64_t(width)) return nullptr;
    const uint64_t bytes = uint64_t(pitch) * uint64_t(height);
    if (bytes > kMaxPixelBufferBytes) return nullptr;
    ekPixelBuffer* b = static_cast<ekPixelBuffer*>(std::malloc(sizeof(ekPixelBuffer)));
    if (!b) return nullptr;
    *b = {width, height, pitch, nullptr};
    // A buffer without rows keeps a null table, which ekFreePixelBuffer accepts and the drawing
    // calls skip.
    if (height == 0) return b;
    b->rows = static_cast<uint16_t**>(std::malloc(sizeof(uint16_t*) * size_t(height)));
    // At least one byte, so a zero pitch still owns a block to free.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size_t(bytes), 1)));
    // Either allocation may have failed; freeing the null one does nothing, so one path cleans up
    // both.
    if (!b->rows || !block) {
        std::free(block);
        std::free(b->rows);
        std::free(b);
        return nullptr;
    }
    for (int32_t i = 0; i < height; ++i) b->rows[i] = reinterpret_cast<uint16_t*>(block + size_t(i) * size_t(pitch));
    return b;
}

void ekFreePixelBuffer(ekPixelBuffer** buffer) {
    if (!buffer || !*buffer) return;
    ekPixelBuffer* b = *buffer;
    if (b->rows) {
        // Row 0 is the start of the pixel block, so this frees all rows at once. It fits buffers
        // laid out by ekCreatePixelBuffer, not views or buffers sharing one block with their
        // descriptor.
        std::free(b->rows[0]);
        std::free(b->rows);
    }
    std::free(b);
    *buffer = nullptr;
}

// Clears the full pitch, padding included, and returns the number of rows, or 0 without a table.
int ekClearPixelBuffer(ekPixelBuffer* buffer) {
    if (!buffer || !buffer->rows) return 0;
    for (int32_t i = 0; i < buffer->height; ++i) std::memset(buffer->rows[i], 0, size_t(std::max(buffer->pitch, 0)));
    return buffer->height;
}

void ekBltCopy(int x, int y, const ekPixelBuffer* src, ekPixelBuffer* dst) {
    if (!Usable(src) || !Usable(dst)) return;
    Overlap o;
    if (!Clip(dst, x, y, src, &o)) return;
    const size_t bytes = size_t(o.w) * 2;
    // The single move needs equal pitches without padding and full overlap; otherwise it would
    // write bytes outside the copied area.
    if (o.w == src->width && o.w == dst->width && src->pitch == dst->pitch && size_t(src->pitch) == bytes &&
        o.h == src->height && o.h == dst->height && Contiguous(src) && Contiguous(dst)) {
        std::memmove(dst->rows[0], src->rows[0], bytes * size_t(o.h));
        return;
    }
    for (int i = 0; i < o.h; ++i) std::memmove(dst->rows[o.dy + i] + o.dx, src->rows[o.sy + i] + o.sx, bytes);
}

void ekBltPixelBuffer(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, uint8_t alpha) {
    // Opaque copies need no blending. ekBltCopy takes its arguments in another order, target last,
    // and does its own checks.
    if (alpha == 255) {
        ekBltCopy(x, y, src, dst);
        return;
    }
    if (!Usable(src) || !Usable(dst)) return;
    Overlap o;
    if (!Clip(dst, x, y, src, &o)) return;
    for (int i = 0; i < o.h; ++i) ekSpanBlendAlpha(dst->rows[o.dy + i] + o.dx, src->rows[o.sy + i] + o.sx, alpha, o.w);
}

void ekFillRect(int x, int y, int w, int h, uint16_t colour, ekPixelBuffer* dst, uint8_t alpha) {
    if (!Usable(dst)) return;
    // Clipped as a half-open range: x = -4 with w = 10 fills columns 0 to 5. A negative w or h
    // leaves the range empty.
    int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + w, dst->width);
    int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t(y) + h, dst->height);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = int(x1 - x0);
    for (int64_t r = y0; r < y1; ++r) {
        uint16_t* p = dst->rows[r] + x0;
        if (alpha == 255)
            ekSpanSet(p, colour, size_t(n));
        else
            ekSpanFill(p, colour, alpha, n);
    }
}

void ekDarkenRows(ekPixelBuffer* buffer, int firstRow, uint8_t level, int firstColumn, int width, int rowCount) {
    if (!Usable(buffer)) return;
    int64_t c0 = std::max<int64_t>(firstColumn, 0), c1 = std::min<int64_t>(int64_t(firstColumn) + width, buffer->width);
    int64_t r0 = std::max<int64_t>(firstRow, 0), r1 = std::min<int64_t>(int64_t(firstRow) + rowCount, buffer->height);
    // The column test sits in the loop condition, so an empty column range never reaches
    // ekSpanScale.
    for (int64_t r = r0; r < r1 && c0 < c1; ++r) ekSpanScale(buffer->rows[r] + c0, level, int(c1 - c0));
}

void ekDarkenPixelBuffer(ekPixelBuffer* buffer, uint8_t level) {
    // Full level returns before touching a pixel; a direct ekDarkenRows call has no such shortcut.
    if (level == 255 || !Usable(buffer)) return;
    ekDarkenRows(buffer, 0, level, 0, buffer->width, buffer->height);
}

// Points the view at the part of rect inside src without copying pixels, so drawing into the view
// changes src. Null when nothing of rect lies inside.
ekPixelBufferView* ekSubPixelBuffer(const ekRect* rect, ekPixelBufferView* view, const ekPixelBuffer* src,
                                    ekRect* out) {
    if (!rect || !view || !src || !src->rows) return nullptr;
    const int32_t left = std::max(rect->left, 0), top = std::max(rect->top, 0);
    const int32_t right = std::min(rect->right, src->width), bottom = std::min(rect->bottom, src->height);
    if (left >= right || top >= bottom) return nullptr;
    const int32_t height = bottom - top;
    // The table grows but does not shrink, so a view can be reused without allocating again. The
    // old table is deleted after the new one exists, leaving the view intact on failure.
    if (view->capacity < height) {
        uint16_t** grown = new (std::nothrow) uint16_t*[size_t(height)];
        if (!grown) return nullptr;
        delete[] view->table;
        view->table = grown;
        view->capacity = height;
    }
    view->width = right - left;
    // Spans the view's own pixels, not the distance between rows: a view 10 wide has pitch 20 even
    // where src rows lie 1280 bytes apart. Clearing by pitch therefore stays inside the view.
    view->pitch = 2 * view->width;
    view->height = height;
    for (int32_t i = 0; i < height; ++i) view->table[i] = src->rows[top + i] + left;
    view->rows = view->table;
    // The clipped rectangle tells the caller which src pixel the view's corner is: a left of -5
    // comes back as 0.
    if (out) *out = {left, top, right, bottom};
    return view;
}
