// The window image interface: every image a window or control shows is an
// id of this interface (the window manager implements it over its MGFF
// cache). An id is the cache handle plus 1; -1 means none, and every
// operation treats an id below 1 as no image (nothing done; 0, null or -1).
#pragma once
#include "engine/raster/ekRecolor.h"
#include "include/ekPixelBuffer.h"

class ekMGFF;
struct ekMGFFFrame;
struct ekSprite;

class wsImageSource {
public:
    // -1 for a null or empty path or an image that does not load; loading
    // a path again adds a reference.
    virtual int LoadImage(const char* path, const ekRecolorKey* key) = 0;
    virtual void ReleaseImage(int id) = 0;
    virtual int GetFrameCount(int id) = 0;
    virtual void SetFrame(int id, int index) = 0;
    // One frame on, wrapping at either end.
    virtual void AdvanceFrame(int id, int backwards) = 0;
    // The current frame's sprite with its top-left at (x, y), at the
    // source's constant alpha.
    virtual void DrawImage(int id, int x, int y, ekPixelBuffer* surface) = 0;
    virtual ekSprite* GetFrame(int id) = 0;
    virtual ekMGFFFrame* GetFrameRecord(int id) = 0;
    // Whether (x, y), relative to the image's top-left, is on a pixel.
    virtual int HitTestPixel(int id, int x, int y) = 0;
    // The outputs stay untouched without a frame.
    virtual void GetFrameSize(int id, int* w, int* h) = 0;
    virtual void GetFrameOffset(int id, int* x, int* y) = 0;
    // Non-zero while the frame being drawn uses a changed alpha: controls
    // that keep an off-screen copy of their picture redraw it then.
    virtual int GetBlend() = 0;
    virtual void SetBlend(int flag) = 0;
    // -1 (drawn as 255) outside fades.
    virtual int GetAlpha() = 0;
    virtual void SetAlpha(int alpha) = 0;
    virtual ekMGFF* GetImageCache() = 0;
    // Changes whenever the id is loaded or released, so that an id handed
    // out again for another image never passes for the old one (its sprite
    // may even sit where the old one sat). 0 for a source that never
    // hands an id out again.
    virtual uint32_t GetImageSerial(int) { return 0; }

protected:
    ~wsImageSource() = default;
};
