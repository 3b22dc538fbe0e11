/*
 * Walks a sprite's run-length rows into column spans, then tests those spans against a frame's
 * covered pixels. ekBuildSpriteCover reads the planes and can serve many draws of the same sprite;
 * ekCoverBySprite needs just its result, a position and a mask that Reset has sized. The mask
 * carries state from one call to the next, so the order of calls decides what counts as covered.
 */
#include "engine/raster/ekCoverMask.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> g_maskResets{0};
}  // namespace

void ekCoverMask::Reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Rounded up to whole 64-bit words: a width of 64 takes one, 65 takes two.
    m_words = (m_width + 63) / 64;
    m_bits.assign(size_t(m_words) * size_t(m_height), 0);
    // fetch_add gives the old count, so the first Reset yields 1 and 0 stays the number of a mask
    // never reset.
    m_generation = g_maskResets.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool ekBuildSpriteCover(const ekSprite* s, ekSpriteCover* out) {
    out->rows.clear();
    // Columns are stored as int16_t, hence the limit of 32767 on the width.
    if (!s || !(s->flags & kSpriteColour) || !s->HasTable(ekSprite::kColourPlane) || s->width <= 0 ||
        s->height <= 0 || s->width > 32767)
        return false;
    const uint8_t* const colour = s->Row(ekSprite::kColourPlane, 0);
    const uint8_t* const end = colour + s->colourSize;
    const bool hasAlpha = s->HasTable(ekSprite::kAlphaPlane);
    const uint8_t* const alpha = hasAlpha ? s->Row(ekSprite::kAlphaPlane, 0) : nullptr;
    const uint8_t* const alphaEnd = hasAlpha ? alpha + s->alphaSize : nullptr;
    const uint8_t* c = colour;
    const uint8_t* a = alpha;
    std::vector<ekSpriteCover::Row> rows(size_t(s->height));
    for (int r = 0; r < s->height; ++r) {
        // The walk reads the planes straight through, so the table must place this row exactly
        // where the previous one ended.
        if (s->Row(ekSprite::kColourPlane, r) != c || (hasAlpha && s->Row(ekSprite::kAlphaPlane, r) != a))
            return false;
        int col = 0, first = s->width, last = 0, coreFirst = 0, coreEnd = 0;
        for (;;) {
            if (end - c < 2)
                return false;
            const unsigned op = c[0];
            const int n = c[1];
            c += 2;
            if (op == kRleEndRow)
                break;
            if (op == kRleSkip || op == kRleSkip2) {
                col = std::min(col + n, s->width);
                continue;
            }
            if (op != kRleSolid && op != kRleAlpha)
                return false;
            if (end - c < 2 * n)
                return false;
            c += 2 * n;
            if (op == kRleAlpha) {
                if (!a || alphaEnd - a < n)
                    return false;
                a += n;
            }
            // Runs are cut at the sprite's width, but their bytes were consumed in full above.
            // With width 10, skip 2, solid 3, alpha 4 gives [2, 9) drawn and [2, 5) as the core.
            const int to = std::min(col + n, s->width);
            if (to > col) {
                first = std::min(first, col);
                last = std::max(last, to);
                if (op == kRleSolid && to - col > coreEnd - coreFirst)
                    coreFirst = col, coreEnd = to;
            }
            col = to;
        }
        if (first >= last)
            first = last = 0;
        rows[size_t(r)] = {int16_t(first), int16_t(last), int16_t(coreFirst), int16_t(coreEnd)};
    }
    // Handed over after the last row has passed, so a failure midway leaves out empty.
    out->rows = std::move(rows);
    return true;
}

bool ekCoverBySprite(const ekSpriteCover& cover, int x, int y, ekCoverMask* mask, int* firstRow, int* endRow) {
    const int rows = int(cover.rows.size());
    // Sprite rows inside the frame: 8 rows at y = -3 start at row 3; at y = 6 in a frame 10 high
    // they stop before row 4.
    const int from = std::max(0, -y), to = std::min(rows, mask->Height() - y);
    int first = to, end = from;
    for (int r = from; r < to; ++r) {
        const ekSpriteCover::Row& row = cover.rows[size_t(r)];
        // A row covered already gains nothing from its own copied run.
        if (row.first >= row.end || mask->Covered(y + r, x + row.first, x + row.end))
            continue;
        if (first > r)
            first = r;
        end = r + 1;
        // Blended pixels let the ground show through, so they must not join the mask.
        if (row.coreFirst < row.coreEnd)
            mask->Cover(y + r, x + row.coreFirst, x + row.coreEnd);
    }
    *firstRow = first;
    *endRow = end;
    return first < end;
}
