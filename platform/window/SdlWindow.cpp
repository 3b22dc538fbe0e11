// The main frame window, its message queue and the cursor on SDL.
#include <SDL.h>

#include <cstring>
#include <deque>

#include "platform/window/Message.h"
#include "platform/window/ScanCodes.h"
#include "platform/window/SdlBackEnds.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The name under which a window's data holds its SdlWindow; the constructor stores it and
// WindowFromId looks it up, so both must use the same key.
const char kWindowKey[] = "ekWindow";

// Owns its SDL_Window and one count on SDL's video subsystem, which the factory functions below
// take before they construct it. Neither the presenter nor the input device it opens is kept here;
// the caller owns them.
class SdlWindow : public Window {
public:
    explicit SdlWindow(SDL_Window* window) : m_window(window) {
        SDL_SetWindowData(m_window, kWindowKey, this);
    }
    ~SdlWindow() override {
        // The renderer has to go before its window. A presenter the caller still holds survives
        // this, but with its pointers cleared.
        DetachSdlPresenter(m_window);
        SDL_DestroyWindow(m_window);
        // Gives back the count taken by the factory. SDL counts these, so video stays up while
        // another window still holds one.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Show(bool visible) override {
        if (visible)
            SDL_ShowWindow(m_window);
        else
            SDL_HideWindow(m_window);
    }
    bool IsVisible() override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0; }
    void SetTitle(const char* title) override { SDL_SetWindowTitle(m_window, title ? title : ""); }
    void SetClientSize(int width, int height) override {
        if (width > 0 && height > 0)
            SDL_SetWindowSize(m_window, width, height);
    }
    // Fails for a minimised or empty window and then leaves the rectangle untouched. Right and
    // bottom are exclusive: a 640x480 window at (100, 50) gives {100, 50, 740, 530}.
    bool GetClientRect(Rect* onScreen) override {
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)
            return false;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
        if (w <= 0 || h <= 0)
            return false;
        *onScreen = Rect{x, y, x + w, y + h};
        return true;
    }
    void Centre() override {
        SDL_Rect area;
        if (!WorkArea(&area))
            return;
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        // Half of the spare room goes on each side: 640x480 in a 1920x1040 area at (0, 0) lands at
        // (640, 280). The size is that of the client area, without borders.
        SDL_SetWindowPosition(m_window, area.x + (area.w - w) / 2, area.y + (area.h - h) / 2);
    }
    void MoveIntoWorkArea() override {
        SDL_Rect area;
        if (!WorkArea(&area))
            return;
        int x = 0, y = 0, top = 0, left = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        // SDL positions the client area and the borders lie outside it, so they are taken into
        // account below. With a 30 pixel title bar, an area starting at 0 and y at 10, the bar
        // would begin at -20, so y becomes 30. Only the left and top edges are corrected; a window
        // too far right or down stays there.
        SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr);
        if (x - left < area.x)
            x = area.x + left;
        if (y - top < area.y)
            y = area.y + top;
        SDL_SetWindowPosition(m_window, x, y);
    }
    // The position is applied in any case; an empty or inverted rectangle only leaves the size as
    // it was.
    void MoveTo(const Rect& r) override {
        SDL_SetWindowPosition(m_window, r.left, r.top);
        if (r.right > r.left && r.bottom > r.top)
            SDL_SetWindowSize(m_window, r.right - r.left, r.bottom - r.top);
    }
    void SetMinimumSize(int width, int height) override {
        if (width > 0 && height > 0)
            SDL_SetWindowMinimumSize(m_window, width, height);
    }
    void CaptureMouse(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
    bool SetFullScreen(bool on, int width, int height) override {
        if (!on)
            return SDL_SetWindowFullscreen(m_window, 0) == 0;
        int display = SDL_GetWindowDisplayIndex(m_window);
        SDL_DisplayMode want{};
        want.w = width;
        want.h = height;
        SDL_DisplayMode mode{};
        // SDL may offer a larger mode than the one wanted, so the size is compared again: asking
        // for 800x600 where the closest is 1024x768 fails, before anything about the window has
        // changed. Refresh rate and pixel format are left at zero for SDL to pick.
        if (display < 0 || !SDL_GetClosestDisplayMode(display, &want, &mode) || mode.w != width ||
            mode.h != height)
            return false;
        // The mode must be set before the switch, since entering full screen uses whatever display
        // mode the window has by then.
        if (SDL_SetWindowDisplayMode(m_window, &mode) != 0)
            return false;
        return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    bool IsFullScreen() override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }
    // Reports the current mode of the display the window is on, so after a switch to full screen
    // it is the switched size. On failure the outputs are not written.
    bool GetDisplaySize(int* width, int* height) override {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(m_window);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
            return false;
        *width = mode.w;
        *height = mode.h;
        return true;
    }
    bool IsActive() override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0; }
    void* GetNativeHandle() override { return m_window; }
    std::unique_ptr<Presenter> OpenPresenter(int width, int height, int* error) override {
        return CreateSdlPresenter(m_window, width, height, error);
    }
    std::unique_ptr<InputDevice> OpenInput() override { return CreateSdlInputDevice(m_window); }

private:
    bool WorkArea(SDL_Rect* area) {
        int display = SDL_GetWindowDisplayIndex(m_window);
        return display >= 0 && SDL_GetDisplayUsableBounds(display, area) == 0;
    }

    SDL_Window* m_window;
};

// Null when the id no longer names a window or the window has no SdlWindow attached. Translate
// still queues the message then, with a null window.
Window* WindowFromId(Uint32 id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    return w ? static_cast<Window*>(SDL_GetWindowData(w, kWindowKey)) : nullptr;
}

// The KMOD masks cover the left and right key alike, so the result does not tell which side is
// held.
int ModifiersFromSdl(Uint16 mod) {
    int m = 0;
    if (mod & KMOD_CTRL)
        m |= kModCtrl;
    if (mod & KMOD_SHIFT)
        m |= kModShift;
    if (mod & KMOD_ALT)
        m |= kModAlt;
    return m;
}

// The control characters a key gives, as a translated key message would.
int ControlCharFromKey(SDL_Keycode key) {
    // SDL sends no text event for these keys, so the character has to be made from the key press.
    // Printable keys give 0 because their text arrives as SDL_TEXTINPUT and would otherwise be
    // entered twice.
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

// Cuts the text to size - 1 bytes and terminates it in any case; size must be at least 1.
void CopyText(char* dst, size_t size, const char* src) {
    std::strncpy(dst, src, size - 1);
    dst[size - 1] = 0;
}

// Keeps two queues: m_pending holds translated SDL events, m_posted what the program posted
// itself. One SDL event can become no message, one or two, which is why translation goes through a
// queue rather than straight into the caller's message.
class SdlMessageQueue : public MessageQueue {
public:
    bool Peek(Message* message) override {
        SDL_Event event;
        // Events that translate to nothing are skipped here. Polling stops at the first one that
        // yields a message, so the rest wait in SDL's own queue.
        while (m_pending.empty() && SDL_PollEvent(&event))
            Translate(event);
        // A posted message is taken only once SDL has nothing left to give, so it comes after the
        // input already waiting.
        if (m_pending.empty() && !m_posted.empty()) {
            m_pending.push_back(m_posted.front());
            m_posted.pop_front();
        }
        if (m_pending.empty())
            return false;
        *message = m_pending.front();
        m_pending.pop_front();
        return true;
    }
    void Post(const Message& message) override { m_posted.push_back(message); }

private:
    void Translate(const SDL_Event& e) {
        Message m;
        switch (e.type) {
        case SDL_QUIT:
            m.type = MessageType::kQuit;
            break;
        case SDL_WINDOWEVENT:
            m.window = WindowFromId(e.window.windowID);
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: m.type = MessageType::kActivate; m.value = 1; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m.type = MessageType::kActivate; m.value = 0; break;
            case SDL_WINDOWEVENT_MOVED: m.type = MessageType::kMove; break;
            // SDL sends this one for size changes made by the program as well as by the user.
            // SDL_WINDOWEVENT_RESIZED is left out, as it would report a user's resize a second
            // time.
            case SDL_WINDOWEVENT_SIZE_CHANGED: m.type = MessageType::kSize; break;
            case SDL_WINDOWEVENT_CLOSE: m.type = MessageType::kClose; break;
            case SDL_WINDOWEVENT_EXPOSED: m.type = MessageType::kPaint; break;
            default: return;
            }
            // For kMove these are the new position, for kSize the new width and height.
            m.x = e.window.data1;
            m.y = e.window.data2;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            m.type = e.type == SDL_KEYDOWN ? MessageType::kKeyDown : MessageType::kKeyUp;
            m.window = WindowFromId(e.key.windowID);
            m.scanCode = ScanCodeFromSdl(e.key.keysym.scancode);
            // Nonzero for an auto-repeated press; WinMessageTranslator turns it into the "was down
            // before" bit.
            m.value = e.key.repeat;
            m.modifiers = ModifiersFromSdl(e.key.keysym.mod);
            // Pushed here because a press may give two messages and the key must come before its
            // character: Return queues kKeyDown, then kChar with 13. The same m is reused, so the
            // character keeps the window and modifiers.
            m_pending.push_back(m);
            int ch = e.type == SDL_KEYDOWN ? ControlCharFromKey(e.key.keysym.sym) : 0;
            if (ch) {
                m.type = MessageType::kChar;
                m.value = ch;
                m_pending.push_back(m);
            }
            return;
        }
        case SDL_TEXTINPUT:
            m.type = MessageType::kText;
            m.window = WindowFromId(e.text.windowID);
            CopyText(m.text, sizeof m.text, e.text.text);
            break;
        case SDL_TEXTEDITING:
            m.type = MessageType::kComposition;
            m.window = WindowFromId(e.edit.windowID);
            // A cursor position in characters, not bytes; the translator converts it.
            m.value = e.edit.start;
            CopyText(m.text, sizeof m.text, e.edit.text);
            break;
        case SDL_MOUSEMOTION:
            m.type = MessageType::kMouseMove;
            // Mouse events carry no modifiers, so the keyboard state is read at translation time.
            m.modifiers = ModifiersFromSdl(SDL_GetModState());
            m.window = WindowFromId(e.motion.windowID);
            m.x = e.motion.x;
            m.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m.type = e.type == SDL_MOUSEBUTTONDOWN ? MessageType::kMouseDown : MessageType::kMouseUp;
            m.window = WindowFromId(e.button.windowID);
            m.modifiers = ModifiersFromSdl(SDL_GetModState());
            m.button = ButtonFromSdl(e.button.button);
            m.x = e.button.x;
            m.y = e.button.y;
            if (m.button < 0)
                return;
            break;
        case SDL_MOUSEWHEEL:
            m.type = MessageType::kMouseWheel;
            m.window = WindowFromId(e.wheel.windowID);
            m.modifiers = ModifiersFromSdl(SDL_GetModState());
            // A flipped wheel reports its values with the opposite sign; negating them gives both
            // kinds the same direction.
            m.value = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        default:
            return;
        }
        m_pending.push_back(m);
    }

    std::deque<Message> m_pending;
    std::deque<Message> m_posted;
};

}  // namespace

// The window starts hidden, and the caller brings it up with Show. Null means a bad size or an SDL
// failure.
std::unique_ptr<Window> CreateMainWindow(const char* title, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // Closing the window only asks the program to end; the program decides.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* w = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_HIDDEN);
    if (!w) {
        // No SdlWindow exists yet to release the count in its destructor, so it is released here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlWindow>(w);
}

// Unlike the main window this one is visible at once. The rectangle gives the client area on the
// screen, and the owner may be null.
std::unique_ptr<Window> CreateToolWindow(const char* title, Window* owner, const Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* w = SDL_CreateWindow(title ? title : "", r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_UTILITY);
    if (!w) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // On X11 this only marks the window as transient for its owner, which
    // keeps it above the owner; elsewhere it could make it modal.
    const char* driver = SDL_GetCurrentVideoDriver();
    // The cast holds only for an owner made by this back end, whose native handle is its
    // SDL_Window.
    auto* ownerWindow = owner ? static_cast<SDL_Window*>(owner->GetNativeHandle()) : nullptr;
    if (ownerWindow && driver && std::strcmp(driver, "x11") == 0)
        SDL_SetWindowModalFor(w, ownerWindow);
    return std::make_unique<SdlWindow>(w);
}

std::unique_ptr<MessageQueue> CreateSdlMessageQueue() { return std::make_unique<SdlMessageQueue>(); }

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// The coordinates are relative to the window's client area, not to the screen.
bool WarpCursor(Window* window, int x, int y) {
    SDL_Window* w = window ? static_cast<SDL_Window*>(window->GetNativeHandle()) : nullptr;
    if (!w)
        return false;
    SDL_WarpMouseInWindow(w, x, y);
    return true;
}

}  // namespace platform
