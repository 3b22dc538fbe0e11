// The keyboard and mouse as the input object reads them once per turn, and
// the system values it needs.
#pragma once
#include <cstdint>

namespace platform {

class Window;

// What one mouse read returns: the movement since the last read and the
// buttons (top bit = down, or pressed since the last read).
struct MouseState {
    int32_t dx;
    int32_t dy;
    int32_t dz;  // wheel, 120 a notch, positive away from the user
    uint8_t buttons[8];
};
static_assert(sizeof(MouseState) == 20, "mouse state is 20 bytes");

// Keyboard states are 256 bytes indexed by set-1 scan code (extended keys
// at 0x80 + code); top bit = down, or pressed since the last read.
enum { kKeyStateSize = 256 };

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // False when the device was lost (focus gone, not acquired).
    virtual bool ReadKeyboard(uint8_t* state) = 0;
    virtual bool AcquireKeyboard() = 0;
    virtual bool ReadMouse(MouseState* state) = 0;
    virtual bool AcquireMouse() = 0;
    virtual void UnacquireMouse() = 0;

    // The system cursor in client coordinates of window; false when unknown.
    virtual bool GetCursorPos(Window* window, int* x, int* y) = 0;
    virtual bool SetCursorPos(Window* window, int x, int y) = 0;

    // Milliseconds of the clock key repeats and clicks are timed by.
    virtual uint32_t GetTime() = 0;
    virtual int GetDoubleClickTime() = 0;
    // Keyboard repeat speed 0 (slow) .. 31 (fast).
    virtual int GetKeyboardSpeed() = 0;
    virtual bool GetSwapButtons() = 0;
};

// System values where the system offers none.
enum {
    kDefaultDoubleClickTime = 500,
    kDefaultKeyboardSpeed = 31,
};

}  // namespace platform
