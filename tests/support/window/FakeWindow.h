// A window without a display for tests: its presenter keeps the picture in
// memory and its input device plays back what the test sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/InputDevice.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

namespace platform {

// What the fake presenter shows and how it fails.
struct FakeScreen {
    int bits = 16;                // of the back surface: 16, 24 or 32
    int openError = kPresentOk;   // the next OpenPresenter fails with it
    bool failLock = false;
    bool failShow = false;
    bool open = false;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<uint8_t> back;    // kept from one lock to the next
    std::vector<uint8_t> shown;   // the back surface at the last Show
    int shows = 0;
    int restores = 0;
    bool damaged = false;         // the window lost its picture: told once
    int brightness = 100;
};

// What the fake input device reads.
struct FakeInput {
    uint8_t keys[kKeyStateSize] = {};
    uint8_t tapped[kKeyStateSize] = {};  // down since the last read, used up by it
    MouseState mouse = {};        // dx, dy, dz are used up by a read
    bool cursorKnown = true;
    int cursorX = 0;              // client coordinates
    int cursorY = 0;
    uint32_t time = 0;
    int doubleClickTime = kDefaultDoubleClickTime;
    int keyboardSpeed = kDefaultKeyboardSpeed;
    bool swapButtons = false;
    int failKeyboardReads = 0;    // that many reads fail
    bool mouseAcquired = false;
    int keyboardAcquires = 0;
    int mouseAcquires = 0;

    void Press(int scanCode) { keys[scanCode & 0xFF] = 0x80; }
    void Release(int scanCode) { keys[scanCode & 0xFF] = 0; }
    // Pressed and released before the next read, which still sees it down.
    void Tap(int scanCode) { tapped[scanCode & 0xFF] = 0x80; }
    void Button(int n, bool down) { mouse.buttons[n & 7] = down ? 0x80 : 0; }
};

class FakeWindow : public Window {
public:
    FakeWindow(int width = 800, int height = 600) { client = Rect{100, 50, 100 + width, 50 + height}; }

    void Show(bool visible) override { this->visible = visible; }
    bool IsVisible() override { return visible; }
    void SetTitle(const char* title) override { this->title = title ? title : ""; }
    void SetClientSize(int width, int height) override;
    bool GetClientRect(Rect* onScreen) override;
    void Centre() override {}
    void MoveIntoWorkArea() override;
    void MoveTo(const Rect& onScreen) override;
    void SetMinimumSize(int width, int height) override {
        minWidth = width;
        minHeight = height;
    }
    void CaptureMouse(bool on) override { captured = on; }
    bool SetFullScreen(bool on, int width, int height) override;
    bool IsFullScreen() override { return fullScreen; }
    bool GetDisplaySize(int* width, int* height) override;
    bool IsActive() override { return active; }
    void* GetNativeHandle() override { return nullptr; }
    std::unique_ptr<Presenter> OpenPresenter(int width, int height, int* error) override;
    std::unique_ptr<InputDevice> OpenInput() override;

    Rect client;
    bool visible = false;
    bool active = true;
    bool fullScreen = false;
    bool refuseFullScreen = false;
    bool refuseInput = false;
    bool minimised = false;
    int displayWidth = 1024;
    int displayHeight = 768;
    int moves = 0;
    int minWidth = 0;
    int minHeight = 0;
    bool captured = false;
    std::string title;
    FakeScreen screen;
    FakeInput input;
};

}  // namespace platform
