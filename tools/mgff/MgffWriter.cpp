/*
 * Turns a list of sprites into the bytes of one file and can save them to disk. BuildMgff checks
 * the version and the sprites, settles the palette, then emits the header, the palette and one
 * record per frame. Within a record the colour plane alone is re-encoded for the palette versions;
 * the planes after it are copied as they are. The bytes gather in a local string that reaches the
 * caller only on success. PatternSprite supplies test pictures to feed in.
 */
#include "tools/mgff/MgffWriter.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "engine/raster/ekPixelBufferOps.h"

namespace mgff {
namespace {

// Shifts fix the order to low byte first whatever the host's own order: 0x00010002 becomes 02 00
// 01 00.
void Put32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(char(v >> (8 * i)));
}
void Put16(std::string* out, uint16_t v) {
    out->push_back(char(v));
    out->push_back(char(v >> 8));
}

uint16_t Pixel(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Calls visit(pixel) for every pixel of every run 2 and 4 of the plane;
// false when the plane's heads run past its size.
template <class Visit>
bool WalkColour(const ekSprite* s, Visit visit) {
    if (s->colourSize == 0) return true;
    const uint8_t* p = s->Row(ekSprite::kColourPlane, 0);
    const uint8_t* end = p + s->colourSize;
    while (p < end) {
        if (end - p < 2) return false;
        const uint8_t op = p[0], n = p[1];
        p += 2;
        // Other ops carry no pixels, so the next head follows at once.
        if (op != kRleSolid && op != kRleAlpha) continue;
        if (end - p < 2 * n) return false;
        for (int k = 0; k < n; ++k) visit(Pixel(p + 2 * k));
        p += 2 * n;
    }
    return true;
}

// BuildMgff asks for row 0 of each plane that has data, so such a plane needs a row table and at
// least one row.
bool Usable(const ekSprite* s) {
    if (!s || s->width < 0 || s->height < 0) return false;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p)
        if (s->PlaneSize(p) != 0 && (!s->HasTable(p) || s->height == 0)) return false;
    return true;
}

// Keeps the op and count heads and replaces each 16-bit pixel by its palette index; fails on a
// pixel that index does not hold.
bool EncodeColour(const ekSprite* s, uint32_t version, const std::map<uint16_t, int>& index, std::string* out) {
    if (s->colourSize == 0) return true;
    const uint8_t* p = s->Row(ekSprite::kColourPlane, 0);
    if (version == kMGFFDirect) {
        out->append(reinterpret_cast<const char*>(p), s->colourSize);
        return true;
    }
    const uint8_t* end = p + s->colourSize;
    while (p < end) {
        const uint8_t op = p[0], n = p[1];
        out->push_back(char(op));
        out->push_back(char(n));
        p += 2;
        if (op != kRleSolid && op != kRleAlpha) continue;
        std::vector<uint8_t> idx(n);
        for (int k = 0; k < n; ++k) {
            auto it = index.find(Pixel(p + 2 * k));
            if (it == index.end()) return false;
            idx[size_t(k)] = uint8_t(it->second);
        }
        if (version == kMGFFPalette8) {
            out->append(idx.begin(), idx.end());
        } else {
            // Two indices share a byte, the first in the low nibble. A run of odd length leaves
            // the last high nibble 0: indices 1, 2, 3 become 0x21, 0x03.
            for (int k = 0; k < n; k += 2)
                out->push_back(char((idx[size_t(k)] & 15) | (k + 1 < n ? (idx[size_t(k) + 1] & 15) << 4 : 0)));
        }
        p += 2 * n;
    }
    return true;
}

}  // namespace

bool BuildMgff(const std::vector<Frame>& frames, const Options& o, std::string* out, std::vector<size_t>* starts) {
    if (o.version != kMGFFDirect && o.version != kMGFFPalette4 && o.version != kMGFFPalette8) return false;
    for (const Frame& f : frames)
        if (!Usable(f.sprite)) return false;
    const bool paletted = o.version != kMGFFDirect;
    std::vector<uint16_t> palette = o.palette;
    std::map<uint16_t, int> index;
    if (paletted) {
        if (palette.empty()) {
            for (const Frame& f : frames)
                if (!WalkColour(f.sprite, [&](uint16_t px) {
                        if (index.count(px)) return;
                        index[px] = int(palette.size());
                        palette.push_back(px);
                    }))
                    return false;
        } else {
            // Going backwards lets the lowest position win when a colour is listed twice: with A,
            // B, A the entry for A is first 2, then 0.
            for (size_t i = palette.size(); i-- > 0;) index[palette[i]] = int(i);
        }
        const size_t limit = o.version == kMGFFPalette4 ? 16 : 255;
        // 255 entries is the ceiling for both palette versions. The 16-colour limit here concerns
        // collected palettes; a given one is judged below by the positions of its colours.
        if (palette.size() > 255 || (index.size() > limit && o.palette.empty())) return false;
        // A 4-bit index reaches only the first 16 entries.
        if (o.version == kMGFFPalette4)
            for (auto& e : index)
                if (e.second > 15) return false;
    }

    std::string file;
    Put32(&file, o.version);
    // The override changes just this word; the number of records that follow is still
    // frames.size().
    Put32(&file, o.frameCountField >= 0 ? uint32_t(o.frameCountField) : uint32_t(frames.size()));
    Put32(&file, o.reserved8);
    Put32(&file, o.reserved12);
    if (paletted) {
        Put32(&file, o.paletteField >= 0 ? uint32_t(o.paletteField) : uint32_t(palette.size()));
        for (uint16_t p : palette) Put16(&file, p);
    }
    std::vector<size_t> at;
    for (const Frame& f : frames) {
        const ekSprite* s = f.sprite;
        at.push_back(file.size());
        Put32(&file, uint32_t(f.anchorX));
        Put32(&file, uint32_t(f.anchorY));
        Put32(&file, f.depth);
        Put32(&file, uint32_t(f.left));
        Put32(&file, uint32_t(f.top));
        Put32(&file, f.tag ? f.tag : s->tag);
        Put32(&file, uint32_t(s->width));
        Put32(&file, uint32_t(s->height));
        Put32(&file, s->reserved);
        Put32(&file, s->flags);
        // These are the decoded sizes, also in the palette versions, where the colour bytes stored
        // in the file are fewer.
        for (int p = 0; p < ekSprite::kPlaneCount; ++p) Put32(&file, s->PlaneSize(p));
        // The decoded layout: tables first, then the planes in order.
        const uint32_t h = uint32_t(s->height);
        // Offset of the first plane in the decoded block: each plane with data puts a table of 4
        // bytes per row before it, so two such planes of 96 rows add 768.
        uint32_t next = ekSprite::kHeaderSize;
        for (int p = 0; p < ekSprite::kPlaneCount; ++p)
            if (s->PlaneSize(p)) next += 4 * h;
        for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
            if (!s->PlaneSize(p)) continue;
            const uint32_t first = s->RowOffset(p, 0);
            // Rebases the sprite's own offsets onto the new layout: with row 0 at 500, row 2 at
            // 540 and next at 100, row 2 is written as 140.
            for (uint32_t r = 0; r < h; ++r) Put32(&file, next + (s->RowOffset(p, int(r)) - first));
            next += s->PlaneSize(p);
        }
        if (!EncodeColour(s, o.version, index, &file)) return false;
        for (int p = ekSprite::kAlphaPlane; p < ekSprite::kPlaneCount; ++p)
            if (s->PlaneSize(p)) file.append(reinterpret_cast<const char*>(s->Row(p, 0)), s->PlaneSize(p));
    }
    *out = std::move(file);
    if (starts) *starts = std::move(at);
    return true;
}

bool WriteMgff(const std::string& path, const std::vector<Frame>& frames, const Options& options) {
    std::string bytes;
    // The bytes are complete before the file is opened, so a refused build does not truncate an
    // existing file.
    if (!BuildMgff(frames, options, &bytes)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that it runs even after a short write; buffered data
    // may also fail to reach the disk only here.
    return std::fclose(f) == 0 && ok;
}

ekSpritePtr PatternSprite(int width, int height, int seed, bool alpha) {
    static const uint16_t kShades[] = {0x8000, 0x0400, 0x0010, 0xC618, 0xF800, 0x07E0, 0x001F, 0xFFE0,
                                       0x07FF, 0xFFFF, 0x8410, 0x4208};
    constexpr uint16_t kKey = 0xF81F;
    if (width <= 0 || height <= 0) return nullptr;
    ekPixelBuffer* picture = ekCreatePixelBuffer(width, 2 * width, height);
    if (!picture) return nullptr;
    std::vector<uint8_t> a(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
            const float d = dx * dx + dy * dy;
            const bool in = d <= 1.0f;
            // The key colour is not among the shades, so no pixel of the disc turns transparent by
            // accident.
            picture->rows[y][x] = in ? kShades[size_t((x / 3 + y / 5 + seed) % 12)] : kKey;
            a[size_t(y) * size_t(width) + size_t(x)] = !in ? 0 : d > 0.7f ? uint8_t(128) : uint8_t(255);
        }
    ekSpritePtr s = ekEncodeSprite(picture, kKey, alpha ? a.data() : nullptr);
    ekFreePixelBuffer(&picture);
    return s;
}

}  // namespace mgff
