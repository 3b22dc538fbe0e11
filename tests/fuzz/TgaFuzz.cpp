// TGA files from untrusted bytes: the size is asked first, then colour
// (16- and 24-bit targets) and alpha are decoded into buffers of that size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/picturan/TgaImage.h"

namespace {

// Keeps the buffers small; the decoder itself is what is under test.
const size_t kMaxPixels = 1 << 16;

template <class T>
struct Rows {
    Rows(int w, int h, int bytesPerPixel)
        : bytes(static_cast<size_t>(w) * h * bytesPerPixel), rows(h) {
        for (int y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<T*>(bytes.data() + static_cast<size_t>(y) * w * bytesPerPixel);
    }
    std::vector<uint8_t> bytes;
    std::vector<T*> rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TgaImage image;
    if (!image.Attach(data, size))
        return 0;
    int w = 0, h = 0;
    if (!image.DecodeColor(nullptr, &w, &h) || static_cast<size_t>(w) * h > kMaxPixels)
        return 0;
    for (int bpp : {2, 3}) {
        Rows<uint16_t> color(w, h, bpp);
        ekPixelBuffer target = {w, h, w * bpp, h ? color.rows.data() : nullptr};
        image.DecodeColor(&target, nullptr, nullptr);
    }
    Rows<uint8_t> alpha(w, h, 1);
    ekAlphaPlane plane = {w, h, w, h ? alpha.rows.data() : nullptr};
    image.DecodeAlpha(&plane, nullptr, nullptr);
    return 0;
}
