#include "plugins/glyphora/LinePictures.h"


namespace {
// Two backgrounds that differ in every bit: a pixel the line puts reads
// the same over both.
constexpr uint16_t kGrounds[2] = {0x0000, 0xFFFF};
}  // namespace

size_t LinePictures::PictureCount() const {
    size_t n = 0;
    for (const auto& [key, line] : m_lines)
        n += line.made ? 1 : 0;
    return n;
}

void LinePictures::Sweep(uint32_t now) {
    if (m_swept && now - m_lastSweep < kSweepMs)
        return;
    for (auto it = m_lines.begin(); it != m_lines.end();)
        it = now - it->second.lastUse >= kSweepMs ? m_lines.erase(it) : std::next(it);
    m_lastSweep = now;
    m_swept = true;
}

void LinePictures::Make(Line& line, int width, int height, const Paint& paint) {
    const int w = width + 2, h = height + 2;
    for (int k = 0; k < 2; ++k) {
        m_scratch[k].assign(size_t(w) * h, kGrounds[k]);
        m_rows[k].resize(size_t(h));
        for (int r = 0; r < h; ++r)
            m_rows[k][size_t(r)] = m_scratch[k].data() + size_t(r) * w;
        paint(ekPixelBuffer{w, h, 2 * w, m_rows[k].data()}, 1, 1);
    }
    line.colours.clear();
    line.runs.clear();
    const uint16_t* a = m_scratch[0].data();
    const uint16_t* b = m_scratch[1].data();
    for (int r = 0; r < h; ++r) {
        const size_t base = size_t(r) * w;
        for (int c = 0; c < w;) {
            if (a[base + c] != b[base + c]) {
                ++c;
                continue;
            }
            const int from = c;
            while (c < w && a[base + c] == b[base + c])
                ++c;
            line.runs.push_back(Run{int16_t(r), int16_t(from), uint16_t(c - from), uint32_t(line.colours.size())});
            line.colours.insert(line.colours.end(), a + base + from, a + base + c);
        }
    }
    line.made = true;
}

void LinePictures::Draw(const std::string& key, int width, int height, const ekPixelBuffer& target, int x, int y,
                        uint32_t now, const Paint& paint) {
    const bool inside = width > 0 && height > 0 && width < 4096 && height < 4096 && x >= 1 && y >= 1 &&
                        int64_t(x) + width + 1 <= target.width && int64_t(y) + height + 1 <= target.height;
    if (!inside) {
        paint(target, x, y);
        return;
    }
    Sweep(now);
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        if (m_lines.size() < kMaxLines)
            m_lines.emplace(key, Line{}).first->second.lastUse = now;
        paint(target, x, y);
        return;
    }
    Line& line = it->second;
    line.lastUse = now;
    if (!line.made)
        Make(line, width, height, paint);
    const int left = x - 1, top = y - 1;
    const uint16_t* colours = line.colours.data();
    // Runs of a glyph's strokes are a few pixels long: copied in place, not
    // through a call each.
    for (const Run& run : line.runs) {
        uint16_t* to = target.rows[top + run.row] + left + run.col;
        const uint16_t* from = colours + run.at;
        for (int k = 0; k < run.count; ++k)
            to[k] = from[k];
    }
}
