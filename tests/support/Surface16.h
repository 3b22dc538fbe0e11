// A small RGB565 surface for drawing tests: owned pixels, a row table and
// helpers to fill, read and list the pixels of one colour.
#pragma once
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "include/ekPixelBuffer.h"

namespace ektest {

class Surface16 {
public:
    Surface16(int width, int height, uint16_t fill = 0)
        : m_pixels(static_cast<size_t>(width) * height, fill), m_rows(height) {
        for (int y = 0; y < height; ++y)
            m_rows[y] = m_pixels.data() + static_cast<size_t>(y) * width;
        buffer = {width, height, width * 2, height ? m_rows.data() : nullptr};
    }
    uint16_t at(int x, int y) const { return buffer.rows[y][x]; }
    void set(int x, int y, uint16_t v) { buffer.rows[y][x] = v; }
    void fill(uint16_t v) { std::fill(m_pixels.begin(), m_pixels.end(), v); }
    // (x, y) of every pixel that differs from the background value.
    std::set<std::pair<int, int>> marked(uint16_t background = 0) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < buffer.height; ++y)
            for (int x = 0; x < buffer.width; ++x)
                if (at(x, y) != background)
                    out.insert({x, y});
        return out;
    }
    int count(uint16_t value) const {
        int n = 0;
        for (uint16_t p : m_pixels)
            n += p == value;
        return n;
    }
    ekPixelBuffer* get() { return &buffer; }

    ekPixelBuffer buffer;

private:
    std::vector<uint16_t> m_pixels;
    std::vector<uint16_t*> m_rows;
};

using Points = std::set<std::pair<int, int>>;

// Pixels of one colour in [left, right) x [top, bottom) of any buffer.
inline int CountIn(const ekPixelBuffer& b, int left, int top, int right, int bottom, uint16_t colour) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, b.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, b.width); ++x)
            n += b.rows[y][x] == colour;
    return n;
}

}  // namespace ektest
