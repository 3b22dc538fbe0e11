// Pictures of frames as 32-bit memory bitmaps.
#include "base/ekPixel565.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "platform/Bitmap.h"

// Converts at the buffer's own size first and scales afterwards; a width or height of zero or less
// skips the scaling. Null without a buffer, its rows or a bitmap.
std::unique_ptr<platform::Bitmap> ekPixelBufferToDIB(const ekPixelBuffer* buffer, int width, int height) {
    if (!buffer || !buffer->rows) return nullptr;
    std::unique_ptr<platform::Bitmap> bitmap = platform::Bitmap::Create(buffer->width, buffer->height);
    if (!bitmap) return nullptr;
    for (int y = 0; y < buffer->height; ++y) {
        const uint16_t* from = buffer->rows[y];
        uint32_t* to = bitmap->Row(y);
        for (int x = 0; x < buffer->width; ++x) to[x] = ek565ToRgb888(from[x]);
    }
    if (width > 0 && height > 0) ekStretchBitmap(&bitmap, width, height);
    return bitmap;
}

// Returns 1 on every path: when scaling yields nothing the old bitmap stays, so callers must read
// the size from the bitmap.
int ekStretchBitmap(std::unique_ptr<platform::Bitmap>* bitmap, int width, int height) {
    if (!bitmap || !*bitmap) return 1;
    if ((*bitmap)->Width() == width && (*bitmap)->Height() == height) return 1;
    if (std::unique_ptr<platform::Bitmap> scaled = (*bitmap)->Scaled(width, height)) *bitmap = std::move(scaled);
    return 1;
}
