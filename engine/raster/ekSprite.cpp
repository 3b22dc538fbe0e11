/*
 * Measures, copies, checks and hit-tests sprite blocks. Since tables and rows are offsets from the
 * block start, a copy that packs the planes differently has to rebase each row entry. The copy
 * routines read the target's header before writing, so the caller must put the height and reserved
 * field there first. They take the source's tables as they stand, which is why Validate belongs
 * before them for a block from outside.
 */
#include "engine/raster/ekSprite.h"

#include <algorithm>

#include "engine/raster/ekSpriteWalk.h"

namespace {

// A negative height counts as no rows, so it cannot turn into a huge size_t.
size_t Height(const ekSprite* s) { return s->height > 0 ? size_t(s->height) : 0; }

}  // namespace

size_t ekSprite::GetSize(const ekSprite* s) {
    if (!s) return 0;
    size_t size = kHeaderSize;
    // Sizes go by the flags, whereas CopyTo lays out by the table offsets; Validate ties the two
    // by refusing a table whose plane is not flagged.
    for (int p = 0; p < kPlaneCount; ++p)
        if (s->flags & FlagOf(p)) size += size_t(s->PlaneSize(p)) + 4 * Height(s);
    return size;
}

size_t ekSprite::GetColorPlaneSize(const ekSprite* s) {
    if (!s) return 0;
    size_t size = kHeaderSize;
    if (s->flags & kSpriteColour) size += size_t(s->colourSize) + 4 * Height(s);
    return size;
}

int ekSprite::CopyTo(void* target, const ekSprite* src, size_t size) {
    if (!target || !src || size == 0 || size < kHeaderSize || src->height < 0) return 0;
    ekSprite* t = static_cast<ekSprite*>(target);
    if (t->height != src->height || t->reserved != src->reserved) return 0;
    const size_t h = Height(src);
    // Lay the copy out first, so nothing is written unless all of it fits.
    size_t tables[kPlaneCount] = {}, data[kPlaneCount] = {};
    // All tables come first, then all data. With two planes and 10 rows the tables land at 52 and
    // 92 and the data starts at 132. An entry left at 0 means no table, which cannot clash with a
    // real one because the header fills the first 52 bytes.
    size_t at = kHeaderSize;
    for (int p = 0; p < kPlaneCount; ++p) {
        if (!src->HasTable(p)) continue;
        at = (at + 3) & ~size_t(3);
        tables[p] = at;
        at += 4 * h;
    }
    for (int p = 0; p < kPlaneCount; ++p) {
        if (!src->HasTable(p)) continue;
        data[p] = at;
        if (h > 0) at += src->PlaneSize(p);
    }
    // Row entries are 32-bit, so a layout that ends beyond that range is refused as well.
    if (at > size || at > UINT32_MAX) return 0;

    // Brings over width, flags and plane sizes; the table offsets copied with them still describe
    // the source layout and are replaced in the loop below.
    std::memcpy(t, src, kHeaderSize);
    t->tag = kSpriteTag;
    for (int p = 0; p < kPlaneCount; ++p) {
        t->SetTableOffset(p, uint32_t(tables[p]));
        if (!tables[p] || h == 0) continue;
        // Row 0 is taken as the start of the plane's data, and the other rows keep their distance
        // from it. With first 400 and data at 132, a row at 460 moves to 192.
        const uint32_t first = src->RowOffset(p, 0);
        for (size_t i = 0; i < h; ++i)
            t->SetRowOffset(p, int(i), uint32_t(data[p] + (src->RowOffset(p, int(i)) - first)));
        std::memcpy(t->Block() + data[p], src->Block() + first, src->PlaneSize(p));
    }
    return 1;
}

int ekSprite::CopyColorPlaneTo(const ekSprite* src, void* target, size_t size) {
    if (!target || !src || size < kHeaderSize || src->height < 0) return 0;
    ekSprite* t = static_cast<ekSprite*>(target);
    if (t->height != src->height || t->reserved != src->reserved) return 0;
    const size_t h = Height(src);
    const bool table = src->HasTable(kColourPlane);
    if (table && kHeaderSize + 4 * h + (h ? src->colourSize : 0) > size) return 0;
    // Zeroing the header after the checks leaves the other planes without size or table. Op-4 runs
    // stay in the colour data as they are, now with no alpha to go with them.
    std::memset(t, 0, kHeaderSize);
    t->tag = kSpriteTag;
    t->width = src->width;
    t->height = src->height;
    t->reserved = src->reserved;
    t->flags = src->flags & kSpriteColour;
    t->colourSize = src->colourSize;
    if (!table) return 1;
    t->colourRows = kHeaderSize;
    if (h == 0) return 1;
    const uint32_t data = uint32_t(kHeaderSize + 4 * h);
    const uint32_t first = src->RowOffset(kColourPlane, 0);
    for (size_t i = 0; i < h; ++i)
        t->SetRowOffset(kColourPlane, int(i), data + (src->RowOffset(kColourPlane, int(i)) - first));
    std::memcpy(t->Block() + data, src->Block() + first, src->colourSize);
    return 1;
}

bool ekSprite::Validate(const ekSprite* s, size_t blockSize) {
    if (!s || blockSize < kHeaderSize || s->width < 0 || s->height < 0) return false;
    // The sizes copies are allocated by must fit too, whatever the tables say.
    if (GetSize(s) > blockSize) return false;
    const size_t h = size_t(s->height);
    // Tables: inside the block, after the header, each for a flagged plane.
    size_t tablesEnd = kHeaderSize;
    for (int p = 0; p < kPlaneCount; ++p) {
        if (!s->HasTable(p)) continue;
        const size_t t = s->TableOffset(p);
        // Comparing against blockSize - t avoids a sum that could wrap; t > blockSize is tested
        // first so the subtraction cannot go below zero.
        if (!(s->flags & FlagOf(p)) || t < kHeaderSize || t > blockSize || 4 * h > blockSize - t) return false;
        tablesEnd = std::max(tablesEnd, t + 4 * h);
    }
    // Plane data: after every table, inside the block, rows inside the plane.
    size_t begin[kPlaneCount] = {}, end[kPlaneCount] = {};
    for (int p = 0; p < kPlaneCount; ++p) {
        if (!s->HasTable(p) || h == 0) continue;
        begin[p] = s->RowOffset(p, 0);
        end[p] = begin[p] + s->PlaneSize(p);
        if (begin[p] < tablesEnd || end[p] > blockSize) return false;
        for (size_t i = 0; i < h; ++i) {
            const size_t r = s->RowOffset(p, int(i));
            // A row may start exactly at the plane's end, as an empty row of a non-colour plane
            // does. A colour row there fails later, for want of a run head.
            if (r < begin[p] || r > end[p]) return false;
        }
    }
    if (!s->HasTable(kColourPlane) || h == 0) return true;
    // Rows: every run inside the plane, every op-4 run's alpha inside the
    // alpha plane when there is one, each row ended by op 8 (or the sprite's end marker)
    // before the next row begins, so the check is linear in the plane.
    const uint8_t* block = s->Block();
    // rowFloor is where the previous row stopped. A row starting before it is refused, so rows may
    // neither share bytes nor run backwards, though gaps between them are allowed.
    size_t rowFloor = begin[kColourPlane];
    for (size_t i = 0; i < h; ++i) {
        size_t c = s->RowOffset(kColourPlane, int(i));
        if (c < rowFloor) return false;
        size_t a = s->HasTable(kAlphaPlane) ? size_t(s->RowOffset(kAlphaPlane, int(i))) : 0;
        for (bool done = false; !done;) {
            // c and a never pass their plane's end, since each advance follows a check of the
            // bytes left; these unsigned differences therefore cannot wrap.
            if (end[kColourPlane] - c < 2) return false;
            const uint8_t op = block[c], n = block[c + 1];
            c += 2;
            switch (op) {
                case kRleSkip:
                case kRleSkip2:
                    break;
                case kRleSolid:
                case kRleAlpha:
                    if (end[kColourPlane] - c < 2 * size_t(n)) return false;
                    c += 2 * size_t(n);
                    // Without an alpha table (a colour-plane copy) op 4 is
                    // drawn only by the opaque blitter, which ignores alpha.
                    if (op == kRleAlpha && s->HasTable(kAlphaPlane)) {
                        if (end[kAlphaPlane] - a < n) return false;
                        a += n;
                    }
                    break;
                default:  // op 8, or the sprite's end marker
                    done = true;
                    break;
            }
        }
        rowFloor = c;
    }
    return true;
}

// Walks the row's runs up to column x without looking at alpha. Points outside the frame, and rows
// that end before x, give 0.
int ekSpriteHitTest(const ekSprite* s, int x, int y) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p) || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0;
    const uint8_t* c = ekColourRow(s, p, y);
    if (!c) return 0;
    int col = 0;
    while (p.colourEnd - c >= 2 && col <= x) {
        const uint8_t op = c[0];
        const int n = c[1];
        c += 2;
        switch (op) {
            case kRleSkip:
            case kRleSkip2:
                break;
            case kRleSolid:
            case kRleAlpha:
                // The loop condition already guarantees col <= x, so one comparison decides. For x
                // = 12 after a skip of 10, a run of 5 covers columns 10..14 and hits.
                if (x < col + n) return 1;
                c += 2 * n;
                break;
            default:
                return 0;
        }
        col += n;
    }
    return 0;
}
