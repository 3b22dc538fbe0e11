// The main frame window: the surface the video output shows and the source
// of the keyboard, mouse and window messages of the program.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/window/Presenter.h"

namespace platform {

class InputDevice;
struct Message;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;  // exclusive
};

// Receives the messages the message loop dispatches to a window.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual void OnMessage(const Message& message) = 0;
};

class Window {
public:
    virtual ~Window() = default;

    virtual void Show(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // Titles are UTF-8; game text is converted before it gets here.
    virtual void SetTitle(const char* title) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // The client area in screen coordinates; false when there is none.
    virtual bool GetClientRect(Rect* onScreen) = 0;
    virtual void Centre() = 0;
    // Moves the window so that its left and top edges lie on the work area.
    virtual void MoveIntoWorkArea() = 0;
    // Moves and sizes the window so that its client area covers onScreen,
    // kept at least at the minimum size.
    virtual void MoveTo(const Rect& onScreen) = 0;
    // The smallest client area the window takes.
    virtual void SetMinimumSize(int width, int height) = 0;
    // While on, the mouse reaches this window even outside it.
    virtual void CaptureMouse(bool on) = 0;
    // Full screen at width x height (a display mode), or back to a window.
    virtual bool SetFullScreen(bool on, int width, int height) = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool GetDisplaySize(int* width, int* height) = 0;
    // Whether the window has the keyboard focus.
    virtual bool IsActive() = 0;
    // The SDL window behind it; null for windows without one (tests).
    virtual void* GetNativeHandle() = 0;

    // The frame output of this window for a render size; null on failure.
    // Only one presenter at a time.
    virtual std::unique_ptr<Presenter> OpenPresenter(int width, int height, int* error) = 0;
    // The keyboard and mouse as seen from this window; null on failure.
    virtual std::unique_ptr<InputDevice> OpenInput() = 0;

    void SetHandler(WindowHandler* handler) { m_handler = handler; }
    WindowHandler* GetHandler() const { return m_handler; }

private:
    WindowHandler* m_handler = nullptr;
};

// A hidden top-level window with a client area of width x height, on SDL.
// Null when there is no display.
std::unique_ptr<Window> CreateMainWindow(const char* title, int width, int height);

// A shown, captioned window beside owner, its client area covering
// onScreen, that keeps out of the task bar (a tool window). Null when
// there is no display or the rectangle is empty.
std::unique_ptr<Window> CreateToolWindow(const char* title, Window* owner, const Rect& onScreen);

// The system cursor over every window of the program.
void ShowSystemCursor(bool show);
// Moves the system cursor to (x, y) of the window's client area.
bool WarpCursor(Window* window, int x, int y);

}  // namespace platform
