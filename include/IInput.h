// "IInput" (version 2): keyboard and mouse polled once per turn into at most
// one key code and one mouse code (class "input" of the keystrel plug-in).
#pragma once
#include <cstdint>

#include "include/IVideo.h"
#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

// Key codes carry the set-1 scan code in the low byte; mouse codes are
// 0xFF000000 + kind * 0x10000 + button * 0x100000 + (255 - button).
enum InputEventCode : uint32_t {
    kInputNone = 0,
    kInputKeyDown = 0xFF510000,
    kInputKeyUp = 0xFF520000,
    kInputKeyPress = 0xFF530000,
    kInputWheelUp = 0xFF3100FC,    // away from the user
    kInputWheelDown = 0xFF3200FC,  // toward the user
    kInputMouseMove = 0xFF400000,
};

enum ekMouseKind {
    kMouseDown = 1,
    kMouseUp = 2,
    kMouseClick = 3,
    kMouseDoubleClick = 4,
    kMouseDrag = 5,
};

// Button 0 left, 1 right, 2 middle, 3 fourth.
constexpr uint32_t ekMouseCode(int kind, int button) {
    return 0xFF000000u + static_cast<uint32_t>(kind) * 0x10000u + static_cast<uint32_t>(button) * 0x100000u +
           static_cast<uint32_t>(255 - button);
}

// Modifier flags of input events.
enum ekInputModifier {
    kModifierCtrl = 1,
    kModifierShift = 0x100,
    kModifierAlt = 0x10000,
};

class IInput : public IEngineObject {
public:
    // instance is unused on this platform.
    virtual int Init(void* instance, platform::Window* mainWindow, IVideo* video) = 0;
    virtual void Shutdown() = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;
    virtual int GetKeyCode() = 0;
    virtual int IsKeyDown(int scanCode) = 0;
    virtual uint32_t GetKeyEvent() = 0;
    virtual int SetMouseMode(int flag) = 0;
    virtual int GetMouseMode() = 0;
    virtual void SetMouseClip(const ekRect* clip) = 0;
    virtual const ekRect* GetMouseClip() = 0;
    virtual int GetMouseCode() = 0;
    virtual int IsMouseButtonDown(uint32_t code) = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    virtual void GetCursorPos(int* x, int* y) = 0;
    virtual void GetMousePos(int* x, int* y) = 0;
    virtual uint32_t GetMouseEvent() = 0;
    virtual platform::Window* GetVideoHwnd() = 0;
    virtual int SetVideo(IVideo* video) = 0;
    virtual platform::Window* GetHwnd() = 0;

protected:
    ~IInput() = default;
};

// The modifier flags of an input event, from the keys held now (left and
// right Ctrl, Shift, Alt).
inline int ekInputModifiers(IInput* input) {
    if (!input)
        return 0;
    int flags = 0;
    if (input->IsKeyDown(29) || input->IsKeyDown(157))
        flags |= kModifierCtrl;
    if (input->IsKeyDown(42) || input->IsKeyDown(54))
        flags |= kModifierShift;
    if (input->IsKeyDown(56) || input->IsKeyDown(184))
        flags |= kModifierAlt;
    return flags;
}
