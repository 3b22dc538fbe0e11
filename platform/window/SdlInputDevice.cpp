// Keyboard and mouse on SDL. The keyboard is SDL's key state in set-1
// numbering; key presses, mouse movement, wheel and button presses are
// gathered by an event watch between two reads, so a key or button
// released before the read still shows as down in that read.
#include <SDL.h>

#include <cstring>

#include "platform/window/ScanCodes.h"
#include "platform/window/SdlBackEnds.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Each read joins two sources: SDL's state at that moment and what Watch gathered since the last
// read. Both devices start unacquired, so reads fail until the matching Acquire call.
class SdlInputDevice : public InputDevice {
public:
    // SDL keeps the raw pointer to this object, so the destructor must remove the watch with the
    // same function and pointer.
    explicit SdlInputDevice(SDL_Window* window) : m_window(window) { SDL_AddEventWatch(&Watch, this); }
    ~SdlInputDevice() override { SDL_DelEventWatch(&Watch, this); }

    bool ReadKeyboard(uint8_t* state) override {
        if (!m_keyboardAcquired)
            return false;
        // Gathered presses go in first and held keys are added on top. A key tapped between two
        // reads therefore shows 0x80 in the next read and 0 in the one after.
        std::memcpy(state, m_keysPressed, kKeyStateSize);
        std::memset(m_keysPressed, 0, sizeof m_keysPressed);
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int i = 0; i < count; ++i) {
            if (!keys[i])
                continue;
            // Code 0 means set 1 has no such key, so it is skipped and entry 0 stays clear.
            if (uint8_t code = ScanCodeFromSdl(i))
                state[code] = 0x80;
        }
        return true;
    }
    bool AcquireKeyboard() override {
        // Drops presses gathered while the keyboard was not acquired, so they do not show up in
        // the first read.
        std::memset(m_keysPressed, 0, sizeof m_keysPressed);
        m_keyboardAcquired = true;
        return true;
    }
    bool ReadMouse(MouseState* state) override {
        if (!m_mouseAcquired)
            return false;
        std::memset(state, 0, sizeof *state);
        state->dx = m_dx;
        state->dy = m_dy;
        state->dz = m_dz;
        Uint32 held = SDL_GetMouseState(nullptr, nullptr);
        for (int b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
            int n = ButtonFromSdl(b);
            // SDL's mask uses its own button numbers, while m_pressed uses the program's. The
            // right button is 3 in SDL and 1 here, so its gathered bit is 1 << 1 = 2.
            if ((held & SDL_BUTTON(b)) || (m_pressed & (1u << n)))
                state->buttons[n] = 0x80;
        }
        ClearGathered();
        return true;
    }
    bool AcquireMouse() override {
        // Gather keeps adding movement even while the mouse is not acquired; without this reset
        // the first read would jump by all of it.
        ClearGathered();
        m_mouseAcquired = true;
        return true;
    }
    void UnacquireMouse() override { m_mouseAcquired = false; }

    bool GetCursorPos(Window* window, int* x, int* y) override {
        SDL_Window* w = window ? static_cast<SDL_Window*>(window->GetNativeHandle()) : nullptr;
        if (!w)
            return false;
        // SDL's window-relative position is current only while the mouse is over this window.
        // Otherwise it is worked out from desktop coordinates: cursor 500 and window at 420 give
        // 80. The result may be negative or beyond the client area.
        if (SDL_GetMouseFocus() == w) {
            SDL_GetMouseState(x, y);
            return true;
        }
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(w, &wx, &wy);
        *x = gx - wx;
        *y = gy - wy;
        return true;
    }
    bool SetCursorPos(Window* window, int x, int y) override { return WarpCursor(window, x, y); }

    uint32_t GetTime() override { return SDL_GetTicks(); }
    int GetDoubleClickTime() override { return kDefaultDoubleClickTime; }
    int GetKeyboardSpeed() override { return kDefaultKeyboardSpeed; }
    bool GetSwapButtons() override { return false; }

private:
    static int SDLCALL Watch(void* self, SDL_Event* e) {
        static_cast<SdlInputDevice*>(self)->Gather(*e);
        // SDL ignores what an event watch returns, so the event still reaches the queue.
        return 0;
    }
    void Gather(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEMOTION:
            m_dx += e.motion.xrel;
            m_dy += e.motion.yrel;
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, which is turned back: y = -1 while
            // flipped adds 120.
            m_dz += 120 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_KEYDOWN:
            if (uint8_t code = ScanCodeFromSdl(e.key.keysym.scancode))
                m_keysPressed[code] = 0x80;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            int n = ButtonFromSdl(e.button.button);
            // Buttons the program has no number for come back as -1, which must not be used as a
            // shift count.
            if (n >= 0)
                m_pressed |= 1u << n;
            break;
        }
        // Only this device's own window counts. Keyboard reads then fail until AcquireKeyboard is
        // called again; the mouse stays acquired.
        case SDL_WINDOWEVENT:
            // Like a foreground device: losing the focus loses the keyboard.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && e.window.windowID == SDL_GetWindowID(m_window))
                m_keyboardAcquired = false;
            break;
        default:
            break;
        }
    }
    void ClearGathered() {
        m_dx = m_dy = m_dz = 0;
        m_pressed = 0;
    }

    SDL_Window* m_window;
    bool m_keyboardAcquired = false;
    bool m_mouseAcquired = false;
    int32_t m_dx = 0, m_dy = 0, m_dz = 0;
    // Bit n is the program's button n, set on a press and kept until ClearGathered even if the
    // button is released.
    uint32_t m_pressed = 0;
    uint8_t m_keysPressed[kKeyStateSize] = {};  // down since the last read
};

}  // namespace

std::unique_ptr<InputDevice> CreateSdlInputDevice(SDL_Window* window) {
    if (!window)
        return nullptr;
    return std::make_unique<SdlInputDevice>(window);
}

}  // namespace platform
