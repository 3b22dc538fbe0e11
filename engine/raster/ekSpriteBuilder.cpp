/*
 * Collects each row's run heads, pixels and alpha bytes in separate vectors, then joins them into
 * one sprite block. Run calls append to the current row and EndRow moves on, so rows must be built
 * from top to bottom; ExtraRow addresses its row directly. Finish changes nothing in the builder.
 * ekEncodeSprite drives the same calls from a picture.
 */
#include "engine/raster/ekSpriteBuilder.h"

#include <algorithm>
#include <cstring>

// With no rows the head is dropped, as Current would have nothing to return. After the last
// EndRow, further heads land in the last row, behind its end marker.
void ekSpriteBuilder::Head(uint8_t op, uint8_t count) {
    if (height_ <= 0) return;
    Current().colour.push_back(op);
    Current().colour.push_back(count);
}

void ekSpriteBuilder::Skip(int n) {
    // The count is a single byte, so a skip of 600 becomes heads of 255, 255 and 90.
    for (; n > 0; n -= 255) Head(kRleSkip, uint8_t(std::min(n, 255)));
}

void ekSpriteBuilder::Pixels(const uint16_t* pixels, int n) {
    for (; n > 0;) {
        const int m = std::min(n, 255);
        Head(kRleSolid, uint8_t(m));
        if (height_ > 0) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(pixels);
            Current().colour.insert(Current().colour.end(), b, b + 2 * m);
        }
        pixels += m;
        n -= m;
    }
}

void ekSpriteBuilder::AlphaPixels(const uint16_t* pixels, const uint8_t* alpha, int n) {
    // Set even when n is 0, so the finished block then has an alpha table, possibly with no alpha
    // bytes.
    hasAlpha_ = true;
    for (; n > 0;) {
        const int m = std::min(n, 255);
        Head(kRleAlpha, uint8_t(m));
        if (height_ > 0) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(pixels);
            Current().colour.insert(Current().colour.end(), b, b + 2 * m);
            Current().alpha.insert(Current().alpha.end(), alpha, alpha + m);
        }
        pixels += m;
        alpha += m;
        n -= m;
    }
}

void ekSpriteBuilder::EndRow() {
    Head(kRleEndRow, 0);
    ++row_;
}

void ekSpriteBuilder::ExtraRow(int plane, int row, const std::vector<uint8_t>& bytes) {
    if (plane < 2 || plane > 3 || row < 0 || row >= height_) return;
    hasExtra_[plane - 2] = true;
    // Replaces what an earlier call stored for this row. Rows never given stay empty, and their
    // table entry equals the next row's offset.
    rows_[size_t(row)].extra[plane - 2] = bytes;
}

ekSpritePtr ekSpriteBuilder::Finish() const {
    const size_t h = rows_.size();
    // The colour plane is written even when it holds no bytes; the others depend on what was
    // added.
    bool present[ekSprite::kPlaneCount] = {true, hasAlpha_, hasExtra_[0], hasExtra_[1]};
    size_t sizes[ekSprite::kPlaneCount] = {};
    for (const Row& r : rows_) {
        sizes[0] += r.colour.size();
        sizes[1] += r.alpha.size();
        sizes[2] += r.extra[0].size();
        sizes[3] += r.extra[1].size();
    }
    size_t at = ekSprite::kHeaderSize, tables[ekSprite::kPlaneCount] = {}, data[ekSprite::kPlaneCount] = {};
    for (int p = 0; p < ekSprite::kPlaneCount; ++p)
        if (present[p]) tables[p] = at, at += 4 * h;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p)
        if (present[p]) data[p] = at, at += sizes[p];
    // Zeroed memory leaves flags, sizes and table offsets of absent planes at 0, and the reserved
    // field too.
    ekSprite* s = static_cast<ekSprite*>(std::calloc(1, at));
    if (!s) return nullptr;
    s->tag = kSpriteTag;
    s->width = width_;
    s->height = height_;
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        if (!present[p]) continue;
        s->flags |= ekSprite::FlagOf(p);
        s->SetPlaneSize(p, uint32_t(sizes[p]));
        s->SetTableOffset(p, uint32_t(tables[p]));
        // Rows are packed without gaps in table order, which is the order Validate demands and
        // lets row 0 mark the start of the plane.
        size_t offset = data[p];
        for (size_t i = 0; i < h; ++i) {
            const Row& r = rows_[i];
            const std::vector<uint8_t>& bytes = p == 0 ? r.colour : p == 1 ? r.alpha : r.extra[p - 2];
            s->SetRowOffset(p, int(i), uint32_t(offset));
            if (!bytes.empty()) std::memcpy(s->Block() + offset, bytes.data(), bytes.size());
            offset += bytes.size();
        }
    }
    return ekSpritePtr(s);
}

ekSpritePtr ekEncodeSprite(const ekPixelBuffer* picture, uint16_t key, const uint8_t* alpha) {
    if (!picture || !picture->rows || picture->width <= 0 || picture->height <= 0) return nullptr;
    const int w = picture->width;
    ekSpriteBuilder b(w, picture->height);
    // 0 skip, 1 op 2, 2 op 4
    auto kind = [&](int x, int y) {
        // With an alpha plane the key is ignored, so a key-coloured pixel with alpha 255 is still
        // drawn.
        const uint16_t p = picture->rows[y][x];
        if (!alpha) return p == key ? 0 : 1;
        const uint8_t a = alpha[size_t(y) * size_t(w) + size_t(x)];
        return a == 0 ? 0 : a == 255 ? 1 : 2;
    };
    for (int y = 0; y < picture->height; ++y) {
        const uint16_t* row = picture->rows[y];
        int x = 0;
        // A fully transparent row ends up with just its end-of-row head.
        int end = w;  // trailing transparency needs no run
        while (end > 0 && kind(end - 1, y) == 0) --end;
        while (x < end) {
            const int k = kind(x, y);
            // The run grows while the kind stays the same; the builder splits it if it passes 255.
            int e = x + 1;
            while (e < end && kind(e, y) == k) ++e;
            if (k == 0)
                b.Skip(e - x);
            else if (k == 1)
                b.Pixels(row + x, e - x);
            else
                b.AlphaPixels(row + x, alpha + size_t(y) * size_t(w) + size_t(x), e - x);
            x = e;
        }
        b.EndRow();
    }
    return b.Finish();
}
