// Which pixels of a frame the draws still to come overwrite, whatever lies
// under them. Filled back to front before a pass of draws, it tells which
// draws would leave nothing of their own in the frame, so they can be left
// out without changing a pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/raster/ekSprite.h"

class ekCoverMask {
public:
    // A frame of width x height with nothing covered.
    void Reset(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Another number after every Reset of any mask: what was asked of one
    // mask since its last Reset is known by it.
    uint64_t Generation() const { return m_generation; }
    // Whether every pixel of row y in [x0, x1) is covered; pixels outside
    // the frame are never drawn, so they count as covered.
    bool Covered(int y, int x0, int x1) const {
        if (y < 0 || y >= m_height)
            return true;
        x0 = x0 < 0 ? 0 : x0;
        x1 = x1 > m_width ? m_width : x1;
        if (x0 >= x1)
            return true;
        const uint64_t* row = m_bits.data() + size_t(y) * size_t(m_words);
        const int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
        if (w0 == w1) {
            const uint64_t want = Bits(x0 & 63, ((x1 - 1) & 63) + 1);
            return (row[w0] & want) == want;
        }
        const uint64_t head = Bits(x0 & 63, 64), tail = Bits(0, ((x1 - 1) & 63) + 1);
        if ((row[w0] & head) != head || (row[w1] & tail) != tail)
            return false;
        for (int w = w0 + 1; w < w1; ++w)
            if (row[w] != ~uint64_t(0))
                return false;
        return true;
    }
    void Cover(int y, int x0, int x1) {
        if (y < 0 || y >= m_height)
            return;
        x0 = x0 < 0 ? 0 : x0;
        x1 = x1 > m_width ? m_width : x1;
        if (x0 >= x1)
            return;
        uint64_t* row = m_bits.data() + size_t(y) * size_t(m_words);
        const int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
        if (w0 == w1) {
            row[w0] |= Bits(x0 & 63, ((x1 - 1) & 63) + 1);
            return;
        }
        row[w0] |= Bits(x0 & 63, 64);
        for (int w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t(0);
        row[w1] |= Bits(0, ((x1 - 1) & 63) + 1);
    }

private:
    // Bits [from, to) of one word, 0 <= from < to <= 64.
    static uint64_t Bits(int from, int to) {
        const uint64_t high = to == 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
        return high & ~((uint64_t(1) << from) - 1);
    }

    int m_width = 0, m_height = 0, m_words = 0;
    uint64_t m_generation = 0;
    std::vector<uint64_t> m_bits;
};

// Per row of a sprite, as the blitters walk it: the columns [first, end) it
// draws on and its longest run of copied (op 2) pixels [coreFirst, coreEnd).
struct ekSpriteCover {
    struct Row {
        int16_t first, end, coreFirst, coreEnd;
    };
    std::vector<Row> rows;
};

// False (and out emptied) for a sprite whose rows are not each found at
// their table entry, ended by their own end head, within the planes: the
// walks treat such sprites in ways the rows above would not describe.
bool ekBuildSpriteCover(const ekSprite* s, ekSpriteCover* out);

// The sprite drawn with its top-left at (x, y): true when some pixel it
// draws is not covered yet, with [*firstRow, *endRow) the sprite rows that
// hold such pixels. Its copied runs join the mask.
bool ekCoverBySprite(const ekSpriteCover& cover, int x, int y, ekCoverMask* mask, int* firstRow, int* endRow);
