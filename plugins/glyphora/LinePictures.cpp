/*
 * Finds which pixels a line of text puts by painting it over two opposite backgrounds and
 * comparing the results. Draw looks the line up by its key: an unknown key is noted and painted,
 * the second drawing makes the picture, and later ones copy its spans straight into the target
 * rows. Sweeping happens in Draw before the lookup, so the reference it takes to a line cannot be
 * erased under it.
 */
#include "plugins/glyphora/LinePictures.h"

#include "base/ekSpan565.h"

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
    // Unsigned subtraction keeps the ages right when the millisecond clock wraps. Sweeps are at
    // least 2000 ms apart, so a line last used at 100 outlives a sweep at 2000 (age 1900) and goes
    // at the next one.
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
    line.spans.clear();
    const uint16_t* a = m_scratch[0].data();
    const uint16_t* b = m_scratch[1].data();
    // The key: the lowest colour the line does not put.
    std::vector<uint64_t> used(65536 / 64, 0);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        if (a[i] == b[i])
            used[a[i] >> 6] |= uint64_t(1) << (a[i] & 63);
    line.keyed = false;
    for (size_t word = 0; word < used.size() && !line.keyed; ++word)
        if (used[word] != ~uint64_t(0)) {
            int bit = 0;
            // With colours 0, 1 and 2 used, word 0 holds binary 111, the loop stops at bit 3 and
            // the key is 3.
            while (used[word] >> bit & 1)
                ++bit;
            line.key = uint16_t(word * 64 + bit);
            line.keyed = true;
        }
    if (!line.keyed) {
        line.made = true;
        return;
    }
    for (int r = 0; r < h; ++r) {
        const size_t base = size_t(r) * w;
        int first = 0, end = w;
        while (first < w && a[base + first] != b[base + first])
            ++first;
        while (end > first && a[base + end - 1] != b[base + end - 1])
            --end;
        if (first >= end)
            continue;
        line.spans.push_back(Span{int16_t(r), int16_t(first), uint16_t(end - first), uint32_t(line.colours.size())});
        for (int c = first; c < end; ++c)
            line.colours.push_back(a[base + c] == b[base + c] ? a[base + c] : line.key);
    }
    line.made = true;
}

void LinePictures::Draw(const std::string& key, int width, int height, const ekPixelBuffer& target, int x, int y,
                        uint32_t now, const Paint& paint) {
    // The extra 1 is the border: a width of 10 at x = 1 needs a target at least 12 wide. The 4096
    // limit also keeps rows and columns within the 16-bit fields of a span.
    const bool inside = width > 0 && height > 0 && width < 4096 && height < 4096 && x >= 1 && y >= 1 &&
                        int64_t(x) + width + 1 <= target.width && int64_t(y) + height + 1 <= target.height;
    if (!inside) {
        paint(target, x, y);
        return;
    }
    Sweep(now);
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        // When the table is full, a new line is painted without being noted until a sweep makes
        // room.
        if (m_lines.size() < kMaxLines)
            m_lines.emplace(key, Line{}).first->second.lastUse = now;
        paint(target, x, y);
        return;
    }
    Line& line = it->second;
    line.lastUse = now;
    if (!line.made)
        Make(line, width, height, paint);
    if (!line.keyed) {
        paint(target, x, y);
        return;
    }
    const int left = x - 1, top = y - 1;
    const uint16_t* colours = line.colours.data();
    for (const Span& span : line.spans)
        ekSpanCopyKeyed(target.rows[top + span.row] + left + span.col, colours + span.at, line.key, span.count);
}
