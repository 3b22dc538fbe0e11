/*
 * Converts an RGB565 picture in memory to a PNG on disk through libpng. DumpFrame makes the path
 * from an environment variable and a filtered name, then hands it to WritePng565, which converts
 * and writes one row at a time. Failures come back as false or an empty path, so a caller can
 * carry on without the picture.
 */
#include "tools/framedump/FrameDump.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace framedump {
namespace {

// 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132; a plain shift would stop at 248.
uint8_t Widen5(unsigned v) { return uint8_t(v << 3 | v >> 2); }
uint8_t Widen6(unsigned v) { return uint8_t(v << 2 | v >> 4); }

}  // namespace

bool WritePng565(const std::string& path, const ekPixelBuffer& buffer) {
    if (!buffer.rows || buffer.width <= 0 || buffer.height <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // Made before setjmp: a libpng error jumps back there and would skip the destructor of a
    // vector created later.
    std::vector<uint8_t> row(size_t(buffer.width) * 3);
    // On a libpng error setjmp returns a second time, non-zero, and the block is skipped with ok
    // still false.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, uint32_t(buffer.width), uint32_t(buffer.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < buffer.height; ++y) {
            for (int x = 0; x < buffer.width; ++x) {
                const uint16_t p = buffer.rows[y][x];
                row[size_t(x) * 3] = Widen5(p >> 11);
                row[size_t(x) * 3 + 1] = Widen6((p >> 5) & 0x3F);
                row[size_t(x) * 3 + 2] = Widen5(p & 0x1F);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so the file is closed after a failure too; its result reports buffered
    // bytes that could not be written.
    return std::fclose(file) == 0 && ok;
}

std::string DumpFrame(const ekPixelBuffer& buffer, const std::string& name) {
    const char* dir = std::getenv("TARNWICK_DUMP_DIR");
    if (!dir || !*dir)
        return std::string();
    std::string safe = name;
    for (char& c : safe) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        // Slashes are replaced too, so "a/b" gives the single file "a_b.png"; the folder itself
        // must already exist.
        if (!keep)
            c = '_';
    }
    const std::string path = std::string(dir) + "/" + safe + ".png";
    return WritePng565(path, buffer) ? path : std::string();
}

}  // namespace framedump
