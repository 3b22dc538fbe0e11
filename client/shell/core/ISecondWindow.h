// What the detached chat window asks of the main scene: to draw the chat
// panel into the window's own frame, and to take the window's mouse
// actions. The operations follow the object protocol's five, in this
// order.
#pragma once
#include <cstdint>

#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

class ISecondWindow : public IEngineObject {
public:
    // Event codes of OnMouse.
    enum : uint32_t {
        kMouseMove = 0xFF400000,
        kMouseDrag = 0xFF0500FF,  // moved with the left button held
        kLeftDown = 0xFF0100FF,
        kLeftUp = 0xFF0200FF,
        kWheelUp = 0xFF3100FC,
        kWheelDown = 0xFF3200FC,
    };
    // Modifier flags of OnMouse.
    enum { kFlagCtrl = 1, kFlagShift = 0x100 };

    virtual void Render(ekPixelBuffer* surface, int time, int delta) = 0;
    // position: x | y << 16 in the window's client coordinates.
    virtual void OnMouse(uint32_t code, uint32_t position, int flags) = 0;

protected:
    ~ISecondWindow() = default;
};
