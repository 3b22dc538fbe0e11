// A resizable box drawn from the first nine frames of one image, all of one
// tile size: 0 centre, 1 top-left, 2 top, 3 top-right, 4 left, 5 right,
// 6 bottom-left, 7 bottom, 8 bottom-right. The inner area is rounded up to
// whole tiles and filled, the edges repeat along it and the corners close
// it. A plain object, not a window.
#pragma once
#include <cstdint>

#include "engine/image/ekMGFFFormat.h"
#include "include/ekPixelBuffer.h"

class wsImageSource;

class wsFrameImage {
public:
    enum { kTiles = 9 };

    ~wsFrameImage() { Release(); }

    // Releases what is held, then loads path through source; without a
    // source or with an empty path nothing is held afterwards.
    void Load(wsImageSource* source, const char* path);
    void Release();
    void SetTileSize(int width, int height);
    // Rounded up to whole tiles: set the tile size first.
    void SetInnerSize(int width, int height);
    int GetWidth() const { return m_innerWidth + 2 * m_tileWidth; }
    int GetHeight() const { return m_innerHeight + 2 * m_tileHeight; }
    int GetInnerWidth() const { return m_innerWidth; }
    int GetInnerHeight() const { return m_innerHeight; }
    int GetImage() const { return m_image; }
    // Draws the frame with its top-left at (x, y); 0 when nothing was drawn.
    int Draw(ekPixelBuffer* surface, int x, int y) const;

private:
    void ReadFrames();
    void DrawTile(ekPixelBuffer* surface, int tile, int x, int y, uint8_t alpha) const;

    wsImageSource* m_source = nullptr;
    int m_image = -1;
    const ekMGFFFrame* m_frames[kTiles] = {};
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
};
