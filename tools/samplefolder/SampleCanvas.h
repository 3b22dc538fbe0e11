// The hand-drawn pictures of the sample folder: a canvas that starts
// see-through, takes dots clipped to it, filled rectangles and a rim.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

// c a step lighter (above 0) or darker, never the see-through colour.
inline uint16_t Shade(uint16_t c, int step) {
    auto clamp = [](int v, int top) { return v < 0 ? 0 : v > top ? top : v; };
    const int r = clamp((c >> 11) + step, 31), g = clamp(((c >> 5) & 63) + 2 * step, 63), b = clamp((c & 31) + step, 31);
    const uint16_t out = uint16_t(r << 11 | g << 5 | b);
    return out == kSeeThrough ? uint16_t(kSeeThrough - 1) : out;
}

class SampleCanvas {
public:
    SampleCanvas(int w, int h) : m_p(ekCreatePixelBuffer(w, 2 * w, h)), m_w(w), m_h(h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Dot(x, y, kSeeThrough);
    }
    ~SampleCanvas() { ekFreePixelBuffer(&m_p); }
    SampleCanvas(const SampleCanvas&) = delete;
    SampleCanvas& operator=(const SampleCanvas&) = delete;

    ekPixelBuffer* Get() const { return m_p; }
    void Dot(int x, int y, uint16_t c) {
        if (m_p && x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_p->rows[y][x] = c;
    }
    uint16_t At(int x, int y) const {
        return m_p && x >= 0 && y >= 0 && x < m_w && y < m_h ? m_p->rows[y][x] : kSeeThrough;
    }
    void Rect(int x0, int y0, int x1, int y1, uint16_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }

protected:
    // A rim of c on the see-through pixels next to one inside says is drawn.
    template <class Inside>
    void Rim(uint16_t c, Inside inside) {
        std::vector<std::pair<int, int>> rim;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (At(x, y) == kSeeThrough &&
                    (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)))
                    rim.push_back({x, y});
        for (const auto& p : rim) Dot(p.first, p.second, c);
    }

    ekPixelBuffer* m_p;
    int m_w, m_h;
};

}  // namespace samplefolder
