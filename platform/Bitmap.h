// Memory bitmaps of 32-bit 0x00RRGGBB pixels, top-down, and the
// nearest-neighbour scaler that stands where StretchBlt stood.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Bitmap {
public:
    // Null for a size of 0 or less, or one too large to hold.
    static std::unique_ptr<Bitmap> Create(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* Row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

    // A new bitmap of the given size; target pixel (x, y) takes source pixel
    // (x x w / width, y x h / height). Null when the size is refused.
    std::unique_ptr<Bitmap> Scaled(int width, int height) const;

private:
    Bitmap(int width, int height);
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace platform
