/*
 * Stands in for a window, its screen and its input devices with plain memory that a test sets and
 * inspects. The presenter and input device handed out hold just a pointer into the FakeWindow, so
 * it must outlive them, and what they recorded stays readable after they are gone. A picture is
 * written into the back buffer through LockBack, copied by Show and served from that copy by
 * ReadBack.
 */
#include "tests/support/window/FakeWindow.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

class FakePresenter : public Presenter {
public:
    explicit FakePresenter(FakeScreen* s) : m_s(s) {}
    // Clears just the flag; the pictures and counters stay for the test. Destroy one presenter
    // before opening the next, or this marks the new one closed.
    ~FakePresenter() override { m_s->open = false; }

    int GetBits() override { return m_s->bits; }
    int GetWidth() override { return m_s->width; }
    int GetHeight() override { return m_s->height; }
    bool LockBack(void** pixels, int* pitch) override {
        if (m_s->failLock)
            return false;
        *pixels = m_s->back.data();
        *pitch = m_s->pitch;
        return true;
    }
    void UnlockBack() override {}
    bool Show() override {
        if (m_s->failShow)
            return false;
        // A copy, not a swap, so drawing that continues in back doesn't alter the picture already
        // shown.
        m_s->shown = m_s->back;
        ++m_s->shows;
        return true;
    }
    bool Restore() override {
        ++m_s->restores;
        return true;
    }
    bool TakeDamage() override { return std::exchange(m_s->damaged, false); }
    bool ReadBack(uint16_t* pixels, int pitch) override {
        // Needs 16-bit pixels and a Show since the last OpenPresenter, which empties shown.
        if (m_s->bits != 16 || m_s->shown.empty())
            return false;
        // Row by row, because the caller's pitch may differ from the screen's; both count bytes,
        // hence the cast.
        for (int y = 0; y < m_s->height; ++y)
            std::memcpy(reinterpret_cast<uint8_t*>(pixels) + y * pitch, &m_s->shown[y * m_s->pitch],
                        m_s->width * 2);
        return true;
    }
    bool SetBrightness(int percent) override {
        m_s->brightness = percent;
        return true;
    }
    int GetBrightness() override { return m_s->brightness; }

private:
    FakeScreen* m_s;
};

class FakeInputDevice : public InputDevice {
public:
    explicit FakeInputDevice(FakeInput* in) : m_in(in) {}

    bool ReadKeyboard(uint8_t* state) override {
        // A failed read returns before tapped is cleared, so a tap survives until a read succeeds.
        if (m_in->failKeyboardReads > 0) {
            --m_in->failKeyboardReads;
            return false;
        }
        // A key reads as down if held or tapped; the next read sees just the held ones.
        for (int i = 0; i < kKeyStateSize; ++i) state[i] = m_in->keys[i] | m_in->tapped[i];
        std::memset(m_in->tapped, 0, kKeyStateSize);
        return true;
    }
    bool AcquireKeyboard() override {
        ++m_in->keyboardAcquires;
        return true;
    }
    bool ReadMouse(MouseState* state) override {
        if (!m_in->mouseAcquired)
            return false;
        *state = m_in->mouse;
        // Movement is relative, so it is reported once, while the buttons keep their state.
        m_in->mouse.dx = m_in->mouse.dy = m_in->mouse.dz = 0;
        return true;
    }
    bool AcquireMouse() override {
        ++m_in->mouseAcquires;
        m_in->mouseAcquired = true;
        return true;
    }
    void UnacquireMouse() override { m_in->mouseAcquired = false; }
    bool GetCursorPos(Window*, int* x, int* y) override {
        if (!m_in->cursorKnown)
            return false;
        *x = m_in->cursorX;
        *y = m_in->cursorY;
        return true;
    }
    // Moves the cursor without adding to the mouse's dx and dy, and leaves cursorKnown as it was.
    bool SetCursorPos(Window*, int x, int y) override {
        m_in->cursorX = x;
        m_in->cursorY = y;
        return true;
    }
    uint32_t GetTime() override { return m_in->time; }
    int GetDoubleClickTime() override { return m_in->doubleClickTime; }
    int GetKeyboardSpeed() override { return m_in->keyboardSpeed; }
    bool GetSwapButtons() override { return m_in->swapButtons; }

private:
    FakeInput* m_in;
};

}  // namespace

void FakeWindow::SetClientSize(int width, int height) {
    client.right = client.left + width;
    client.bottom = client.top + height;
}

bool FakeWindow::GetClientRect(Rect* onScreen) {
    if (minimised || client.right <= client.left || client.bottom <= client.top)
        return false;
    *onScreen = client;
    return true;
}

void FakeWindow::MoveIntoWorkArea() {
    ++moves;
    // Looks at the left and top edges alone: {-30, 10, 770, 610} gets dx 30 and dy 0 and becomes
    // {0, 10, 800, 610}.
    int dx = std::max(0, -client.left), dy = std::max(0, -client.top);
    client = Rect{client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
}

void FakeWindow::MoveTo(const Rect& r) {
    // The top left corner stays and the far edges give way: with minWidth 320, {10, 20, 110, 70}
    // becomes {10, 20, 330, 70}.
    client = Rect{r.left, r.top, r.left + std::max(r.right - r.left, minWidth),
                  r.top + std::max(r.bottom - r.top, minHeight)};
}

bool FakeWindow::SetFullScreen(bool on, int width, int height) {
    // Leaving full screen is never refused, and it keeps the last display size.
    if (on && refuseFullScreen)
        return false;
    fullScreen = on;
    if (on) {
        displayWidth = width;
        displayHeight = height;
    }
    return true;
}

bool FakeWindow::GetDisplaySize(int* width, int* height) {
    *width = displayWidth;
    *height = displayHeight;
    return true;
}

std::unique_ptr<Presenter> FakeWindow::OpenPresenter(int width, int height, int* error) {
    // Worked out in a copy, so a bad size doesn't stick; openError itself stays set until the test
    // changes it. A failed open leaves the screen untouched.
    int e = screen.openError;
    if (e == kPresentOk && (width <= 0 || height <= 0))
        e = kPresentNoBackSurface;
    if (error)
        *error = e;
    if (e != kPresentOk)
        return nullptr;
    screen.open = true;
    screen.width = width;
    screen.height = height;
    // Bytes per row without padding, fixed from bits at this moment: 800 pixels take 1600, 2400 or
    // 3200 bytes.
    screen.pitch = width * (screen.bits == 16 ? 2 : screen.bits == 24 ? 3 : 4);
    // Filled with 0xAB rather than zeros, so places nobody drew don't pass for black.
    screen.back.assign(static_cast<size_t>(screen.pitch) * height, 0xAB);
    screen.shown.clear();
    return std::make_unique<FakePresenter>(&screen);
}

std::unique_ptr<InputDevice> FakeWindow::OpenInput() {
    if (refuseInput)
        return nullptr;
    return std::make_unique<FakeInputDevice>(&input);
}

}  // namespace platform
