/*
 * Builds a box of variable size out of nine equally sized tiles. Load takes an image from the
 * source and caches its frame records; Draw turns the rounded inner size into tile counts and
 * paints edges, corners and filling from those records. The records are held only between Load and
 * Release, and Draw paints nothing until an image, a tile size and an inner size are set.
 */
#include "ui/controls/wsFrameImage.h"

#include <algorithm>

#include "engine/raster/ekSpriteDraw.h"
#include "ui/core/wsImageSource.h"

namespace {

// Size 100 with tile 32 leaves a rest of 4 and gives 100 + 32 - 4 = 128; a negative size becomes
// 0.
int RoundUp(int size, int tile) {
    if (tile <= 0 || size <= 0)
        return std::max(size, 0);
    const int rest = size % tile;
    return rest > 0 ? size + tile - rest : size;
}

enum Tile { kCentre, kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };

}  // namespace

void wsFrameImage::Load(wsImageSource* source, const char* path) {
    Release();
    m_source = source;
    if (!source || !path || !*path) {
        m_source = nullptr;
        m_image = -1;
        return;
    }
    m_image = source->LoadImage(path, nullptr);
    if (m_image != -1)
        ReadFrames();
}

// An image with fewer than nine frames leaves the remaining entries null, and DrawTile skips
// those. SetFrame goes first because GetFrameRecord takes no frame number.
void wsFrameImage::ReadFrames() {
    const int n = std::min(m_source->GetFrameCount(m_image), int(kTiles));
    for (int i = 0; i < n; ++i) {
        m_source->SetFrame(m_image, i);
        m_frames[i] = m_source->GetFrameRecord(m_image);
    }
}

void wsFrameImage::Release() {
    std::fill(m_frames, m_frames + kTiles, nullptr);
    if (m_source && m_image != -1)
        m_source->ReleaseImage(m_image);
    m_source = nullptr;
    m_image = -1;
}

void wsFrameImage::SetTileSize(int width, int height) {
    m_tileWidth = width;
    m_tileHeight = height;
}

void wsFrameImage::SetInnerSize(int width, int height) {
    m_innerWidth = RoundUp(width, m_tileWidth);
    m_innerHeight = RoundUp(height, m_tileHeight);
}

// The frame's own offset less its anchor shifts the sprite from the tile's position.
void wsFrameImage::DrawTile(ekPixelBuffer* surface, int tile, int x, int y, uint8_t alpha) const {
    const ekMGFFFrame* f = m_frames[tile];
    if (f && f->sprite)
        ekDrawSprite(x + int32_t(f->left) - int32_t(f->anchorX), y + int32_t(f->top) - int32_t(f->anchorY), f->sprite,
                     surface, alpha);
}

int wsFrameImage::Draw(ekPixelBuffer* surface, int x, int y) const {
    if (!m_source || m_image == -1 || m_innerWidth <= 0 || m_innerHeight <= 0 || m_tileWidth <= 0 ||
        m_tileHeight <= 0)
        return 0;
    const int tw = m_tileWidth, th = m_tileHeight;
    const int c = m_innerWidth / tw, r = m_innerHeight / th;
    const int a = m_source->GetAlpha();
    // -1 outside fades: drawn opaque.
    const uint8_t alpha = static_cast<uint8_t>(a < 0 || a > 255 ? 255 : a);
    // An inner width of 128 with tiles of 32 gives c = 4, so the right column starts 5 * 32 = 160
    // past x.
    const int right = x + (c + 1) * tw, bottom = y + (r + 1) * th;

    DrawTile(surface, kTopLeft, x, y, alpha);
    for (int i = 1; i <= c; ++i)
        DrawTile(surface, kTop, x + i * tw, y, alpha);
    DrawTile(surface, kTopRight, right, y, alpha);
    for (int j = 1; j <= r; ++j)
        DrawTile(surface, kRight, right, y + j * th, alpha);
    DrawTile(surface, kBottomRight, right, bottom, alpha);
    for (int i = c; i >= 1; --i)
        DrawTile(surface, kBottom, x + i * tw, bottom, alpha);
    DrawTile(surface, kBottomLeft, x, bottom, alpha);
    for (int j = r; j >= 1; --j)
        DrawTile(surface, kLeft, x, y + j * th, alpha);
    for (int j = 1; j <= r; ++j)
        for (int i = 1; i <= c; ++i)
            DrawTile(surface, kCentre, x + i * tw, y + j * th, alpha);
    return 1;
}
