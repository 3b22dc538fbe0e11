// Whole-buffer routines over ekPixelBuffer: create, clear, copy, fill,
// darken, colour-keyed copies, views and bitmap conversion. Every routine
// clips to the destination; a null buffer or a buffer without rows makes
// the call a no-op.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "include/ekPixelBuffer.h"

namespace platform {
class Bitmap;
}

// Largest pixel block a buffer may own; anything above is refused.
constexpr size_t kMaxPixelBufferBytes = size_t(1) << 30;

// New buffer owning one pixel block of height x pitch bytes, pixels not
// cleared. Height 0 gives a null row table. Null when the sizes are
// negative, pitch is odd or below 2 x width, the block would pass
// kMaxPixelBufferBytes, or memory runs out.
ekPixelBuffer* ekCreatePixelBuffer(int32_t width, int32_t pitch, int32_t height);
// Frees a buffer made by ekCreatePixelBuffer and stores null.
void ekFreePixelBuffer(ekPixelBuffer** buffer);
// Zeroes pitch bytes of every row; returns height.
int ekClearPixelBuffer(ekPixelBuffer* buffer);

// Whole src at (x, y); alpha 255 copies, anything else blends.
void ekBltPixelBuffer(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, uint8_t alpha);
void ekBltCopy(int x, int y, const ekPixelBuffer* src, ekPixelBuffer* dst);
void ekFillRect(int x, int y, int w, int h, uint16_t colour, ekPixelBuffer* dst, uint8_t alpha);

// level 255 leaves the buffer alone.
void ekDarkenPixelBuffer(ekPixelBuffer* buffer, uint8_t level);
// Rows and columns outside the buffer are cut off.
void ekDarkenRows(ekPixelBuffer* buffer, int firstRow, uint8_t level, int firstColumn, int width, int rowCount);

// Copies the source rectangle (null: all of src) to (x, y), skipping key
// pixels. Only 2-byte sources are drawn.
void ekBltColorKey(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, const ekRect* srcRect, uint16_t key);
// As ekBltColorKey, each run of non-key pixels blended at alpha (255 too).
void ekBltColorKeyAlpha(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, const ekRect* srcRect,
                        uint16_t key, uint8_t alpha);

// A buffer whose rows point into another buffer's pixels. It keeps its row
// table between uses and grows it only for taller rectangles.
struct ekPixelBufferView : ekPixelBuffer {
    uint16_t** table = nullptr;
    int32_t capacity = 0;

    ekPixelBufferView() : ekPixelBuffer{0, 0, 0, nullptr} {}
    ~ekPixelBufferView() { delete[] table; }
    ekPixelBufferView(const ekPixelBufferView&) = delete;
    ekPixelBufferView& operator=(const ekPixelBufferView&) = delete;
};

// Makes view describe the part of src inside rect (pitch 2 x width);
// returns the view, or null when nothing of rect lies inside (the view is
// then left as it was). out, when given, receives the clipped rectangle.
ekPixelBufferView* ekSubPixelBuffer(const ekRect* rect, ekPixelBufferView* view, const ekPixelBuffer* src,
                                    ekRect* out);

// 32-bit 0x00RRGGBB copy of the picture; when width and height are both
// positive it is scaled to that size. Null on failure.
std::unique_ptr<platform::Bitmap> ekPixelBufferToDIB(const ekPixelBuffer* buffer, int width, int height);
// Replaces the bitmap by a nearest-neighbour copy of the given size (kept
// when it already has it or the size is refused); returns 1.
int ekStretchBitmap(std::unique_ptr<platform::Bitmap>* bitmap, int width, int height);
