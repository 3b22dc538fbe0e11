/*
 * Reads a PNG file into one packed block of RGB bytes with libpng. Failures give an empty vector.
 */
#include "tests/support/PngPixels.h"

#include <png.h>

#include <cstdio>

namespace ektest {

std::vector<uint8_t> ReadPngRgb(const std::string& path, int* w, int* h) {
    std::vector<uint8_t> pixels;
    *w = *h = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return pixels;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which leads to the else branch; both paths
    // then reach the cleanup below.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        *w = int(png_get_image_width(png, info));
        *h = int(png_get_image_height(png, info));
        // Other colour types or depths leave the pixels empty, though the size is already set.
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
            // Rows are w * 3 bytes with no padding: at width 10, row 2 starts at byte 60.
            pixels.resize(size_t(*w) * size_t(*h) * 3);
            for (int y = 0; y < *h; ++y)
                png_read_row(png, pixels.data() + size_t(y) * size_t(*w) * 3, nullptr);
        }
    } else {
        pixels.clear();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return pixels;
}

}  // namespace ektest
