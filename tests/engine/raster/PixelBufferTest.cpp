// Whole-buffer routines, on the pixels of small RGB565 buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ekPixel565.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "platform/Bitmap.h"

namespace {

struct BufferFree {
    // ekFreePixelBuffer takes the address of a pointer, so it gets that of the by-value parameter.
    void operator()(ekPixelBuffer* b) const { ekFreePixelBuffer(&b); }
};
using Buffer = std::unique_ptr<ekPixelBuffer, BufferFree>;

// The pitch is exactly 2 * w, so the rows have no padding between them; the full-frame comparison
// relies on that. The result of the create call is used unchecked, so w and h must be sizes it
// accepts.
Buffer Make(int w, int h, uint16_t fill) {
    Buffer b(ekCreatePixelBuffer(w, 2 * w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->rows[y][x] = fill;
    return b;
}

// Pixel (x, y) holds x + 16 y + 1, so any misplaced copy shows.
Buffer Numbered(int w, int h) {
    // In the small buffers, up to 16 wide, no two pixels are equal and none is 0, the usual
    // background: pixel (2, 1) holds 2 + 16 + 1 = 19.
    Buffer b = Make(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->rows[y][x] = uint16_t(x + 16 * y + 1);
    return b;
}

TEST(PixelBuffer, CreateLaysOutOneBlockAndRefusesBadSizes) {
    // Five pixels need 10 bytes, so a pitch of 12 leaves 2 bytes of padding; the rows must step by
    // the pitch and not by the width.
    Buffer b(ekCreatePixelBuffer(5, 12, 3));
    ASSERT_TRUE(b);
    EXPECT_EQ(5, b->width);
    EXPECT_EQ(12, b->pitch);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<uint8_t*>(b->rows[0]) + 12 * i, reinterpret_cast<uint8_t*>(b->rows[i]));
    // No rows is a valid size: the buffer exists, but its row table is null.
    Buffer empty(ekCreatePixelBuffer(4, 8, 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(nullptr, empty->rows);
    // In order: a negative width, a pitch of 6 below the 8 bytes that 4 pixels need, an odd pitch,
    // a negative height, a width whose 2 * w = 0x80000000 does not fit an int, and a block of
    // 131072 * 65536 = 2^33 bytes, more than 32 bits can count.
    struct {
        int w, pitch, h;
    } refused[] = {{-1, 8, 2}, {4, 6, 2}, {4, 9, 2}, {4, 8, -1}, {0x40000000, 0x7FFFFFFE, 2}, {65536, 131072, 65536}};
    for (auto& c : refused) EXPECT_EQ(nullptr, ekCreatePixelBuffer(c.w, c.pitch, c.h)) << c.w << "x" << c.h;
    // Both a null pointer behind a valid address and a null address must be accepted.
    ekPixelBuffer* none = nullptr;
    ekFreePixelBuffer(&none);
    ekFreePixelBuffer(nullptr);
}

TEST(PixelBuffer, ClearZeroesEveryRow) {
    Buffer b = Make(3, 4, 0xFFFF);
    // The return value is the number of rows cleared, 0 for no buffer.
    EXPECT_EQ(4, ekClearPixelBuffer(b.get()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(0, b->rows[y][x]);
    EXPECT_EQ(0, ekClearPixelBuffer(nullptr));
}

TEST(PixelBuffer, BltCopiesExactlyAndBlendsBelow255) {
    Buffer black = Make(4, 4, 0x0000), white = Make(2, 2, 0xFFFF);
    // The 2 x 2 source covers (1, 1) to (2, 2), so the corners (0, 0) and (3, 3) must stay black.
    ekBltPixelBuffer(black.get(), 1, 1, white.get(), 255);
    EXPECT_EQ(0xFFFF, black->rows[1][1]);
    EXPECT_EQ(0xFFFF, black->rows[2][2]);
    EXPECT_EQ(0x0000, black->rows[0][0]);
    EXPECT_EQ(0x0000, black->rows[3][3]);
    Buffer dark = Make(2, 2, 0x0000);
    // Alpha drops to 254 >> 3 = 31 parts of 32, so white over black gives 31 * 31 >> 5 = 30 for
    // red and blue and 63 * 31 >> 5 = 61 for green.
    ekBltPixelBuffer(dark.get(), 0, 0, white.get(), 254);
    EXPECT_EQ(uint16_t(30 << 11 | 61 << 5 | 30), dark->rows[0][0]);
}

// Placements of a 3 x 3 numbered source on a 4 x 4 destination, each with
// the source pixel expected at every destination pixel (0 = untouched).
TEST(PixelBuffer, CopyClipsOnEverySide) {
    // The first four cross the edges, the next four lie just outside one side each, and (1, 1)
    // fits exactly against the right and bottom edges.
    struct {
        int x, y;
    } places[] = {{-2, -1}, {2, 3}, {-1, 2}, {3, -2}, {-3, 0}, {4, 0}, {0, 4}, {0, -3}, {1, 1}};
    Buffer src = Numbered(3, 3);
    for (auto& p : places) {
        for (uint8_t alpha : {uint8_t(255), uint8_t(0)}) {
            Buffer dst = Make(4, 4, 0);
            ekBltPixelBuffer(dst.get(), p.x, p.y, src.get(), alpha);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Maps the destination pixel back to its source pixel: with the source at (-2,
                    // -1), destination (0, 0) shows source (2, 1), which holds 19.
                    const int sx = x - p.x, sy = y - p.y;
                    const bool inside = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
                    // Alpha 0 keeps all of the destination but still may only touch the overlap.
                    const uint16_t want = inside && alpha == 255 ? src->rows[sy][sx] : 0;
                    ASSERT_EQ(want, dst->rows[y][x]) << p.x << "," << p.y << " at " << x << "," << y;
                }
        }
    }
}

// The colour-keyed copies and the fill at the same placements, each against
// the pixel it must leave at every destination pixel.
TEST(PixelBuffer, ColorKeyAndFillClipOnEverySide) {
    struct {
        int x, y;
    } places[] = {{-2, -1}, {2, 3}, {-1, 2}, {3, -2}, {-3, 0}, {4, 0}, {0, 4}, {0, -3}, {1, 1}};
    const uint16_t kKey = 0xF81F, kBack = 0x1111;
    Buffer src = Numbered(3, 3);
    // One key pixel lies in the middle, inside the part below; the other is in row 0, which the
    // part leaves out.
    src->rows[1][1] = src->rows[0][2] = kKey;
    const ekRect part{-1, 1, 3, 5};  // raised to 0 on the left, lowered to 3 below
    for (auto& p : places)
        for (const ekRect* rect : {static_cast<const ekRect*>(nullptr), &part})
            for (int kind = 0; kind < 3; ++kind) {
                // The backdrop is neither the key nor 0, so a skipped pixel can be told from one
                // that was cleared.
                Buffer dst = Make(4, 4, kBack);
                if (kind == 0)
                    ekBltColorKey(dst.get(), p.x, p.y, src.get(), rect, kKey);
                else if (kind == 1)
                    ekBltColorKeyAlpha(dst.get(), p.x, p.y, src.get(), rect, kKey, 128);
                else
                    ekFillRect(p.x, p.y, 3, 3, 0x0F0F, dst.get(), 255);
                const ekRect r = rect ? *rect : ekRect{0, 0, 3, 3};
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        // The corner of the clipped part lands on p, and the columns cut off on
                        // the left do not shift it. With the part at (1, 1), destination (1, 1)
                        // shows source (0, 1).
                        const int sx = x - p.x + std::max(r.left, 0), sy = y - p.y + std::max(r.top, 0);
                        // The tests against p are needed besides the upper bounds: one row above
                        // p.y, the part gives sy = 0, a real source row that the part leaves out.
                        const bool inside = x >= p.x && y >= p.y && sx < std::min(r.right, 3) &&
                                            sy < std::min(r.bottom, 3);
                        uint16_t want = kBack;
                        // The fill has no source, so it ignores the part and always covers 3 x 3
                        // pixels from p.
                        if (kind == 2 && x >= p.x && y >= p.y && x < p.x + 3 && y < p.y + 3)
                            want = 0x0F0F;
                        else if (kind < 2 && inside && src->rows[sy][sx] != kKey)
                            want = kind == 0 ? src->rows[sy][sx] : ekBlend565(src->rows[sy][sx], kBack, 128 >> 3);
                        ASSERT_EQ(want, dst->rows[y][x]) << "kind " << kind << (rect ? " part" : "") << " at " << p.x
                                                         << "," << p.y << " pixel " << x << "," << y;
                    }
            }
}

TEST(PixelBuffer, FullFrameCopyOfLargeBuffers) {
    Buffer a = Numbered(800, 600), b = Make(800, 600, 0);
    ekBltCopy(0, 0, a.get(), b.get());
    // One comparison over the whole block works because the rows lie back to back, 1600 bytes
    // each.
    EXPECT_EQ(0, std::memcmp(a->rows[0], b->rows[0], 800 * 600 * 2));
}

TEST(PixelBuffer, FillRectClipsAndBlends) {
    Buffer b = Make(4, 3, 0xFFFF);
    // Columns -1 to 1 are cut to 0 and 1, and rows 1 to 5 to 1 and 2.
    ekFillRect(-1, 1, 3, 5, 0x0000, b.get(), 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ((y >= 1 && x < 2) ? 0x0000 : 0xFFFF, b->rows[y][x]) << x << "," << y;
    Buffer c = Make(2, 1, 0x0000);
    ekFillRect(0, 0, 2, 1, 0xFFFF, c.get(), 100);  // a = 12
    EXPECT_EQ(uint16_t((31 * 12 >> 5) << 11 | (63 * 12 >> 5) << 5 | (31 * 12 >> 5)), c->rows[0][1]);
    ekFillRect(0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x1111, c.get(), 255);  // no overflow in the clip
    EXPECT_EQ(0x1111, c->rows[0][1]);
    // Starts at x = 2, one past the last column of a buffer 2 wide, so nothing may change.
    ekFillRect(2, 0, 1, 1, 0x2222, c.get(), 255);
    EXPECT_EQ(0x1111, c->rows[0][1]);
}

TEST(PixelBuffer, DarkenScalesChannelsAndClipsRows) {
    Buffer b = Make(3, 2, 0xFFFF);
    ekDarkenPixelBuffer(b.get(), 255);
    EXPECT_EQ(0xFFFF, b->rows[1][2]);
    ekDarkenPixelBuffer(b.get(), 128);  // l = 16: half
    // Halving rounds down: 31 * 16 >> 5 = 15 and 63 * 16 >> 5 = 31.
    EXPECT_EQ(uint16_t(15 << 11 | 31 << 5 | 15), b->rows[1][2]);
    // The 50 x 50 area starts at column 2 of row 1 and is cut to that single pixel; its neighbours
    // to the left and above must not go black.
    ekDarkenRows(b.get(), 1, 0, 2, 50, 50);
    EXPECT_EQ(0, b->rows[1][2]);
    EXPECT_NE(0, b->rows[1][1]);
    EXPECT_NE(0, b->rows[0][2]);
}

TEST(PixelBuffer, ColorKeySkipsKeyAndClips) {
    Buffer src = Numbered(3, 2);
    src->rows[0][1] = 0xF81F;
    Buffer dst = Make(3, 3, 0x0000);
    ekBltColorKey(dst.get(), -1, 1, src.get(), nullptr, 0xF81F);
    // Source column 1 lands at 0: row 0 is the key there.
    EXPECT_EQ(0x0000, dst->rows[1][0]);
    EXPECT_EQ(src->rows[0][2], dst->rows[1][1]);
    EXPECT_EQ(src->rows[1][1], dst->rows[2][0]);
    // Only source columns 1 and 2 are left after the cut, so destination column 2 gets nothing.
    EXPECT_EQ(0x0000, dst->rows[1][2]);
    // Two pixels of source row 1, columns 1 and 2; they land at the destination corner and not at
    // their place in the source.
    const ekRect part{1, 1, 3, 2};
    Buffer dst2 = Make(3, 3, 0x0000);
    ekBltColorKey(dst2.get(), 0, 0, src.get(), &part, 0xF81F);
    EXPECT_EQ(src->rows[1][1], dst2->rows[0][0]);
    EXPECT_EQ(src->rows[1][2], dst2->rows[0][1]);
    EXPECT_EQ(0x0000, dst2->rows[1][0]);

    Buffer blend = Make(3, 1, 0x0000), white = Make(3, 1, 0xFFFF);
    white->rows[0][1] = 0xF81F;
    // Unlike ekBltPixelBuffer, which copies at 255, this one weighs by 255 >> 3 = 31 of 32.
    ekBltColorKeyAlpha(blend.get(), 0, 0, white.get(), nullptr, 0xF81F, 255);
    EXPECT_EQ(uint16_t(30 << 11 | 61 << 5 | 30), blend->rows[0][0]);  // 255 still blends here
    EXPECT_EQ(0x0000, blend->rows[0][1]);

    // Three bytes per pixel: not drawn.
    Buffer deep(ekCreatePixelBuffer(2, 6, 1));
    // The bytes differ from the key 0, so any pixel drawn from here would show in the target.
    std::memset(deep->rows[0], 0x11, 6);
    Buffer target = Make(2, 1, 0);
    ekBltColorKey(target.get(), 0, 0, deep.get(), nullptr, 0);
    EXPECT_EQ(0, target->rows[0][0]);
}

TEST(PixelBuffer, SubBufferViewsThePartInside) {
    Buffer src = Numbered(4, 4);
    ekPixelBufferView view;
    ekRect out{};
    // Clipped to the 4 x 4 source this becomes 0, 1, 3, 4, which is 3 x 3 pixels.
    const ekRect r{-1, 1, 3, 9};
    ASSERT_EQ(&view, ekSubPixelBuffer(&r, &view, src.get(), &out));
    EXPECT_EQ(0, out.left);
    EXPECT_EQ(1, out.top);
    EXPECT_EQ(3, out.right);
    EXPECT_EQ(4, out.bottom);
    EXPECT_EQ(3, view.width);
    EXPECT_EQ(3, view.height);
    // The pitch is the view's own width in bytes, 3 * 2, while its rows still lie 8 bytes apart in
    // the source: step through the row table and not by the pitch.
    EXPECT_EQ(6, view.pitch);
    // The rows point into the source's pixels, so the view is only good while the source lives.
    EXPECT_EQ(src->rows[2], view.rows[1]);
    // Shorter rectangles reuse the table.
    uint16_t** table = view.table;
    const ekRect small{1, 1, 2, 2};
    ASSERT_EQ(&view, ekSubPixelBuffer(&small, &view, src.get(), nullptr));
    EXPECT_EQ(table, view.table);
    EXPECT_EQ(src->rows[1] + 1, view.rows[0]);
    const ekRect outside{5, 0, 8, 2};
    // Left 5 lies past the width of 4. The call returns null and leaves the view at the 1 x 1 size
    // of the call before.
    EXPECT_EQ(nullptr, ekSubPixelBuffer(&outside, &view, src.get(), &out));
    EXPECT_EQ(1, view.width);
    EXPECT_EQ(1, view.height);
}

TEST(PixelBuffer, DibHoldsTheConvertedPictureAndScales) {
    Buffer src = Make(2, 2, 0);
    src->rows[0][0] = 0xF800;
    src->rows[0][1] = 0x07E0;
    src->rows[1][0] = 0x001F;
    src->rows[1][1] = 0xFFFF;
    // A size of 0 x 0 keeps the source's own size.
    std::unique_ptr<platform::Bitmap> bmp = ekPixelBufferToDIB(src.get(), 0, 0);
    ASSERT_TRUE(bmp);
    // Channels are widened by shifting, with the low bits left 0: 31 << 3 = 0xF8 and 63 << 2 =
    // 0xFC, so white comes out as F8FCF8.
    EXPECT_EQ(0xF80000u, bmp->Pixel(0, 0));
    EXPECT_EQ(0x00FC00u, bmp->Pixel(1, 0));
    EXPECT_EQ(0x0000F8u, bmp->Pixel(0, 1));
    EXPECT_EQ(0xF8FCF8u, bmp->Pixel(1, 1));
    std::unique_ptr<platform::Bitmap> big = ekPixelBufferToDIB(src.get(), 4, 6);
    ASSERT_TRUE(big);
    EXPECT_EQ(4, big->Width());
    EXPECT_EQ(6, big->Height());
    // Nearest pixel: column 3 * 2 / 4 = 1 and row 2 * 2 / 6 = 0 give the green one; (1, 3) below
    // gives column 0, row 1, the blue one.
    EXPECT_EQ(0x00FC00u, big->Pixel(3, 2));
    EXPECT_EQ(0x0000F8u, big->Pixel(1, 3));
    EXPECT_EQ(1, ekStretchBitmap(&big, 4, 6));
    EXPECT_EQ(1, ekStretchBitmap(&big, 1, 1));
    EXPECT_EQ(0xF80000u, big->Pixel(0, 0));
    EXPECT_EQ(nullptr, ekPixelBufferToDIB(nullptr, 0, 0));
}

}  // namespace
