// "IVideo": the frame output the engine draws into (class "video" of the
// screenix plug-in).
#pragma once
#include <cstdint>

#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

namespace platform {
class Window;
}

// Bit counts from the masks, then the masks.
struct ekPixelFormat {
    uint8_t redBits;
    uint8_t greenBits;
    uint8_t blueBits;
    uint8_t alphaBits;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};
static_assert(sizeof(ekPixelFormat) == 20, "pixel format record is 20 bytes");

class IVideo : public IEngineObject {
public:
    virtual int Init(platform::Window* window, int windowed, int width, int height) = 0;
    virtual int UpdateScreenRect() = 0;
    virtual int Clear(int colour) = 0;
    virtual void SetBrightness(int percent) = 0;
    virtual int GetBrightness() = 0;
    virtual platform::Window* GetHwnd() = 0;
    virtual int IsWindowed() = 0;
    virtual void SetWindowed(int flag) = 0;
    virtual int SetSize(int width, int height) = 0;
    virtual void GetSize(int* width, int* height) = 0;
    virtual int SetBitDepth(int bits) = 0;
    virtual int GetBitDepth() = 0;
    // Fills out and returns it; null while nothing is created.
    virtual ekPixelFormat* GetPixelFormat(ekPixelFormat* out) = 0;
    virtual int GetPitch() = 0;
    // The render buffer, locked until Present; null while nothing is created.
    virtual ekPixelBuffer* Lock() = 0;
    virtual int Present() = 0;
    // Whether the render buffer still holds what was drawn into it for the
    // last Present, shown without trouble (nothing cleared, made or lost
    // it since).
    virtual int IsFrameKept() { return 0; }
    // Present for a render buffer left as it was at the last Present: the
    // window is shown again only where it lost its picture.
    virtual int PresentUnchanged() { return Present(); }

protected:
    ~IVideo() = default;
};
