// The frame output of a window: a back surface the video object fills, then
// shows stretched over the window's client area.
#pragma once
#include <cstdint>

namespace platform {

// Errors OpenPresenter reports.
enum PresentError {
    kPresentOk = 0,
    kPresentNoDevice = 1,       // no renderer for the window
    kPresentNoBackSurface = 2,  // the frame texture could not be made
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // Bits per pixel of the back surface: 16 (RGB565) or 32 (0x00RRGGBB).
    virtual int GetBits() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The back surface's memory while locked (write-only: the content is
    // undefined until written).
    virtual bool LockBack(void** pixels, int* pitch) = 0;
    virtual void UnlockBack() = 0;
    // Shows the back surface in the window.
    virtual bool Show() = 0;
    // Makes the back surface anew after a device loss.
    virtual bool Restore() = 0;
    // The picture last shown, as RGB565 at the back surface's size.
    virtual bool ReadBack(uint16_t* pixels, int pitch) = 0;
    // Whether the window lost the picture last shown since the last call
    // (exposed, resized, shown again): the next frame must be shown even
    // when it equals that picture.
    virtual bool TakeDamage() { return false; }
    // Display gamma as a percentage of the normal ramp.
    virtual bool SetBrightness(int percent) = 0;
    virtual int GetBrightness() = 0;
};

}  // namespace platform
