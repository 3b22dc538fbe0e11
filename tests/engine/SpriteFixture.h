// Small sprites and buffers for the sprite tests, and a plain decoder of
// the RLE rows that the blitters are checked against.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"

struct BufferFree {
    void operator()(ekPixelBuffer* b) const { ekFreePixelBuffer(&b); }
};
using Buffer = std::unique_ptr<ekPixelBuffer, BufferFree>;

// Every pixel different, so a misplaced write shows.
inline Buffer Backdrop(int w, int h) {
    Buffer b(ekCreatePixelBuffer(w, 2 * w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->rows[y][x] = uint16_t(0x4208 + 0x0841 * x + 0x1003 * y);
    return b;
}

inline Buffer Clone(const ekPixelBuffer* src) {
    Buffer b(ekCreatePixelBuffer(src->width, src->pitch, src->height));
    ekBltCopy(0, 0, src, b.get());
    return b;
}

struct Place {
    int x, y;
};

// One decoded sprite pixel: kind 0 transparent, 2 opaque, 4 with alpha.
struct Texel {
    int kind = 0;
    uint16_t colour = 0;
    uint8_t alpha = 0;
};

inline std::vector<Texel> Decode(const ekSprite* s) {
    std::vector<Texel> out(size_t(s->width) * size_t(s->height));
    for (int y = 0; y < s->height; ++y) {
        const uint8_t* c = s->Row(ekSprite::kColourPlane, y);
        const uint8_t* a = s->HasTable(ekSprite::kAlphaPlane) ? s->Row(ekSprite::kAlphaPlane, y) : nullptr;
        for (int x = 0; c[0] != 8;) {
            const int op = c[0], n = c[1];
            c += 2;
            for (int i = 0; i < n; ++i, ++x) {
                if (op != 2 && op != 4) continue;
                Texel& t = out[size_t(y) * size_t(s->width) + size_t(x)];
                t.kind = op;
                t.colour = uint16_t(c[2 * i] | c[2 * i + 1] << 8);
                if (op == 4) t.alpha = *a++;
            }
            if (op == 2 || op == 4) c += 2 * n;
        }
    }
    return out;
}

// w x h opaque pixels of one colour.
inline ekSpritePtr SolidSprite(int w, int h, uint16_t colour) {
    std::vector<uint16_t> row(size_t(w), colour);
    ekSpriteBuilder b(w, h);
    for (int y = 0; y < h; ++y) {
        b.Pixels(row.data(), w);
        b.EndRow();
    }
    return b.Finish();
}

// 6 x 4 with every op: skips (1 and 3), opaque runs, alpha runs with
// alpha 0 and 255, a row ending early.
inline ekSpritePtr MixedSprite() {
    const uint16_t p[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0x1234, 0xABCD, 0x5A5A, 0x0F0F, 0xC3C3};
    const uint8_t a0[] = {0, 255}, a2[] = {128, 64, 200}, a3[] = {10};
    ekSpriteBuilder b(6, 4);
    b.Skip(1);
    b.Pixels(p, 3);
    b.AlphaPixels(p + 3, a0, 2);
    b.EndRow();
    b.Pixels(p + 4, 6);
    b.EndRow();
    b.Head(3, 2);
    b.AlphaPixels(p + 1, a2, 3);
    b.Skip(1);
    b.EndRow();
    b.AlphaPixels(p + 7, a3, 1);
    b.Pixels(p + 8, 2);
    b.EndRow();
    return b.Finish();
}
