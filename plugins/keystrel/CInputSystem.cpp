/*
 * Turns polled keyboard and mouse state into at most one key event and one mouse event per Update.
 * PollKeyboard compares each read with the previous state, queues the differences and gives them
 * out one at a time, with the press code following on a quiet poll. PollMouse puts button changes
 * first, then the wheel, delayed clicks and moves, and holds clicks back until the double-click
 * time has decided them. Polling yields nothing before a successful Init, which ends in Reset;
 * Reset also picks up the window size, button swap and repeat speed.
 */
#include "plugins/keystrel/CInputSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ekReport.h"
#include "plugins/keystrel/LogicalPoint.h"

namespace {

// The first press code repeats after this, then every repeat interval.
constexpr uint32_t kRepeatDelay = 400;

// True when now lies past then, across a wrap of the millisecond clock.
bool After(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then) > 0; }

}  // namespace

CInputSystem::CInputSystem() = default;

CInputSystem::~CInputSystem() { Shutdown(); }

int CInputSystem::Init(void*, platform::Window* mainWindow, IVideo* video) {
    if (!mainWindow) {
        ekReport(kLevelError, "error window handle param or not top window handle");
        return 0;
    }
    // The device stays local until mouse and keyboard are both acquired, so a failed Init keeps
    // the earlier device, window and video.
    std::unique_ptr<platform::InputDevice> device = mainWindow->OpenInput();
    if (!device || !device->AcquireMouse())
        return 0;
    ForgetKeys();
    m_nKeyEvent = 0;
    if (!device->AcquireKeyboard()) {
        ekReport(kLevelError, "CInputSystem::InitKeyboardSystem():device not init!");
        return 0;
    }
    m_pDevice = std::move(device);
    m_hMainWnd = mainWindow;
    // AddRef comes before Release so that passing the video already held cannot drop its last
    // reference.
    if (video)
        video->AddRef();
    if (m_pVideo)
        m_pVideo->Release();
    m_pVideo = video;
    m_hVideoWnd = video ? video->GetHwnd() : nullptr;
    Reset();
    return 1;
}

void CInputSystem::Shutdown() {
    if (m_pDevice)
        m_pDevice->UnacquireMouse();
    m_MouseState = {};
    for (Button& b : m_Buttons)
        b = Button();
    m_pDevice.reset();
    m_nKeyEvent = 0;
    std::memset(m_KeyState, 0, sizeof m_KeyState);
    ForgetKeys();
    m_hVideoWnd = nullptr;
    if (m_pVideo)
        m_pVideo->Release();
    m_pVideo = nullptr;
    m_hMainWnd = nullptr;
}

void CInputSystem::Reset() {
    if (m_pDevice)
        m_pDevice->UnacquireMouse();
    ForgetKeys();
    m_nHeldKey = -1;
    m_nKeyEvent = 0;
    m_nPendingPress = 0;
    m_nDelayedMouseEvent = 0;
    m_downX = m_downY = m_downZ = 0;

    platform::Rect r;
    if (m_hVideoWnd && m_hVideoWnd->GetClientRect(&r)) {
        m_nLogicalWidth = r.right - r.left;
        m_nLogicalHeight = r.bottom - r.top;
    } else {
        m_nLogicalWidth = m_nLogicalHeight = 0;
    }

    for (Button& b : m_Buttons) {
        // A button seen down and not yet seen up must still get its up code.
        bool owes = b.owesUp || b.wasDown;
        b = Button();
        b.owesUp = owes;
    }
    m_MouseState = {};

    m_bKeyboardEnabled = m_hMainWnd && m_hMainWnd->IsActive();
    m_bSwapButtons = m_pDevice && m_pDevice->GetSwapButtons();
    int speed = m_pDevice ? std::clamp(m_pDevice->GetKeyboardSpeed(), 0, 31) : platform::kDefaultKeyboardSpeed;
    // Speed 0 gives 400 ms between repeats and speed 31 gives 400 - 372 = 28 ms; the clamp keeps
    // the result from going negative.
    m_nRepeatInterval = static_cast<uint32_t>(400 - 12 * speed);
}

void CInputSystem::Update() {
    PollKeyboard();
    PollMouse();
}

// With the previous state cleared to all up, a key still held shows as a new down at the next
// read.
void CInputSystem::ForgetKeys() {
    std::memset(m_PrevKeyState, 0, sizeof m_PrevKeyState);
    m_keyChanges.clear();
}

void CInputSystem::QueueKeyChanges() {
    // Lowest scan code first among the changes of one read. A key the queue
    // has no room for keeps its old state here and is seen again next read.
    for (int code = 0; code < platform::kKeyStateSize; ++code) {
        const bool down = (m_KeyState[code] & 0x80) != 0;
        if (down == ((m_PrevKeyState[code] & 0x80) != 0) || m_keyChanges.size() >= kMaxKeyChanges)
            continue;
        m_keyChanges.push_back({uint8_t(code), down});
        m_PrevKeyState[code] = m_KeyState[code];
    }
}

void CInputSystem::PollKeyboard() {
    m_nKeyEvent = 0;
    if (!m_bKeyboardEnabled || !m_pDevice)
        return;
    if (!m_pDevice->ReadKeyboard(m_KeyState)) {
        ForgetKeys();
        m_pDevice->AcquireKeyboard();
        return;
    }
    const uint32_t now = m_pDevice->GetTime();
    QueueKeyChanges();

    // One change a poll: a key pressed and released between two reads
    // gives its down now and its up on a later poll.
    if (!m_keyChanges.empty()) {
        const KeyChange change = m_keyChanges.front();
        m_keyChanges.pop_front();
        if (change.down) {
            m_nKeyEvent = kInputKeyDown | change.code;
            m_nPendingPress = kInputKeyPress | change.code;
            m_nNextRepeat = now + kRepeatDelay;
            m_nHeldKey = change.code;
        } else {
            m_nKeyEvent = kInputKeyUp | change.code;
            m_nHeldKey = -1;
        }
    }

    // m_nNextRepeat starts 400 ms after the press and the interval is added on top: with an
    // interval of 28, a key pressed at 1000 repeats first after 1428. Each repeat then sets it to
    // now, so the next follows more than 28 ms later. Scan code 0 does not repeat.
    if (m_nHeldKey > 0 && (m_KeyState[m_nHeldKey] & 0x80) && After(now, m_nNextRepeat + m_nRepeatInterval)) {
        m_nPendingPress = kInputKeyPress | m_nHeldKey;
        m_nNextRepeat = now;
    }

    // The press code goes out only on a poll with no key change, so a down is reported before its
    // press.
    if (m_nKeyEvent == 0 && m_nPendingPress) {
        m_nKeyEvent = m_nPendingPress;
        m_nPendingPress = 0;
    }
}

// Maps the cursor's client position to an area of width by height. Gives (0, 0) and returns false
// when there is no device or video window, or when either query fails.
bool CInputSystem::ToLogical(int* x, int* y, int width, int height) {
    int cx = 0, cy = 0;
    platform::Rect r;
    if (!m_pDevice || !m_hVideoWnd || !m_pDevice->GetCursorPos(m_hVideoWnd, &cx, &cy) ||
        !m_hVideoWnd->GetClientRect(&r)) {
        *x = *y = 0;
        return false;
    }
    return ekClientToLogical(cx, cy, r.right - r.left, r.bottom - r.top, width, height, x, y);
}

void CInputSystem::PollMouse() {
    m_nMouseEvent = 0;
    m_MouseState = {};
    if (!m_pDevice)
        return;

    // Ups still due from before a Reset come first, one a poll.
    for (int i = 0; i < 4; ++i) {
        if (m_Buttons[i].owesUp) {
            m_Buttons[i].owesUp = false;
            int n = (m_bSwapButtons && i < 2) ? 1 - i : i;
            m_nMouseEvent = ekMouseCode(kMouseUp, n);
            return;
        }
    }

    int x = 0, y = 0;
    // Leaving here or on a failed read keeps every wasDown as it was, so a button change is still
    // found by a later poll.
    if (!ToLogical(&x, &y, m_nLogicalWidth, m_nLogicalHeight))
        return;
    if (!m_pDevice->ReadMouse(&m_MouseState)) {
        m_pDevice->AcquireMouse();
        return;
    }
    m_x = x;
    m_y = y;
    m_z = m_MouseState.dz;
    for (int i = 0; i < 4; ++i)
        m_Buttons[i].down = (m_MouseState.buttons[i] & 0x80) != 0;
    if (m_nMouseMode) {
        m_ptX += m_MouseState.dx;
        m_ptY += m_MouseState.dy;
        ClampPoint();
    }

    const uint32_t now = m_pDevice->GetTime();
    const uint32_t d = static_cast<uint32_t>(std::max(0, m_pDevice->GetDoubleClickTime()));
    const bool moved = m_MouseState.dx != 0 || m_MouseState.dy != 0;
    const int dist = m_nClickDistance;
    // Distances are strict: with m_nClickDistance at 4, a shift of 3 is near and a shift of 4 is
    // not. With both set, the two axes must be near; otherwise one is enough.
    auto near = [&](bool both) {
        bool nx = std::abs(m_x - m_downX) < dist, ny = std::abs(m_y - m_downY) < dist;
        return both ? nx && ny : nx || ny;
    };

    int changed = -1;
    for (int i = 0; i < 4; ++i) {
        Button& b = m_Buttons[i];
        const int n = (m_bSwapButtons && i < 2) ? 1 - i : i;
        auto clearTimes = [&b]() { b.hasFirstDown = b.hasPendingClick = false; };

        // A single click is held back until the double-click time has run out since the press.
        // With d = 500, a press at 1000 released at 1100 can become a click at the first poll from
        // 1500 on, if no second press comes.
        if (b.hasPendingClick && b.hasFirstDown && now - b.firstDown >= d && !b.down) {
            if (near(false))
                m_nDelayedMouseEvent = ekMouseCode(kMouseClick, n);
            clearTimes();
        }

        if (b.down == b.wasDown) {
            if (b.hasFirstDown && now - b.firstDown >= d)
                clearTimes();
            if (moved && b.down) {
                // Moving with the button held is a drag, and dropping the click times keeps its
                // release from counting as a click.
                m_nMouseEvent = ekMouseCode(kMouseDrag, n);
                clearTimes();
            }
            continue;
        }

        m_nMouseEvent = ekMouseCode(b.down ? kMouseDown : kMouseUp, n);
        if (b.down) {
            // hasPendingClick off with hasFirstDown still on marks the second press. With d = 500,
            // presses at 1000 and 1200 and a release at 1300 give a double click, since 300 ms
            // have passed since the first press.
            if (b.hasPendingClick && m_z == 0 && near(true)) {
                // The second press of a double click.
                b.hasPendingClick = false;
            } else {
                m_downX = m_x;
                m_downY = m_y;
                m_downZ = m_z;
                b.hasFirstDown = b.hasPendingClick = true;
                b.firstDown = b.pendingClick = now;
            }
        } else if (m_z != 0 || !near(true)) {
            clearTimes();
        } else if (!b.hasPendingClick && b.hasFirstDown && now - b.firstDown < d) {
            // The up code takes this poll; the double click follows on a poll without a button
            // change or wheel turn.
            m_nDelayedMouseEvent = ekMouseCode(kMouseDoubleClick, n);
            clearTimes();
        }
        changed = i;
        break;
    }

    if (changed < 0) {
        if (m_z > 0) {
            m_nMouseEvent = kInputWheelUp;
        } else if (m_z < 0) {
            m_nMouseEvent = kInputWheelDown;
        } else {
            if (m_nDelayedMouseEvent) {
                m_nMouseEvent = m_nDelayedMouseEvent;
                m_nDelayedMouseEvent = 0;
            }
            bool anyDown = false;
            for (const Button& b : m_Buttons)
                anyDown = anyDown || b.down;
            if (m_nMouseEvent == 0 && !anyDown && moved)
                m_nMouseEvent = kInputMouseMove;
        }
    }

    // Buttons after the reported one keep their old state, so that a second
    // change in the same poll is reported on the next one.
    const int last = changed < 0 ? 3 : changed;
    for (int i = 0; i <= last; ++i)
        m_Buttons[i].wasDown = m_Buttons[i].down;
}

void CInputSystem::ClampPoint() {
    // The inner max keeps the upper bound from falling below 0 when the size is 0, which
    // std::clamp does not allow.
    m_ptX = std::clamp(m_ptX, 0, std::max(0, m_nLogicalWidth - 1));
    m_ptY = std::clamp(m_ptY, 0, std::max(0, m_nLogicalHeight - 1));
}

int CInputSystem::IsKeyDown(int scanCode) {
    if (scanCode < 0 || scanCode >= platform::kKeyStateSize)
        return 0;
    // Tells the state at the last read, which can be ahead of the events still queued.
    return (m_KeyState[scanCode] & 0x80) ? 1 : 0;
}

int CInputSystem::SetMouseMode(int flag) {
    m_nMouseMode = flag ? 1 : 0;
    return m_nMouseMode;
}

void CInputSystem::SetMouseClip(const ekRect*) { ekReport(1, "IInput::SetMouseClip(): not implemented!"); }

int CInputSystem::IsMouseButtonDown(uint32_t code) {
    // Codes count down from 255: low byte 0xFF is button 0 and 0xFC is button 3.
    int k = 255 - static_cast<int>(code & 0xFF);
    if (k < 0 || k > 3)
        return 0;
    return m_Buttons[k].down ? 1 : 0;
}

void CInputSystem::SetCursorPos(int x, int y) {
    if (m_nMouseMode) {
        m_ptX = x;
        m_ptY = y;
    } else if (m_pDevice && m_hVideoWnd) {
        m_pDevice->SetCursorPos(m_hVideoWnd, x, y);
    }
    ClampPoint();
}

void CInputSystem::GetCursorPos(int* x, int* y) {
    int px = 0, py = 0;
    if (m_nMouseMode) {
        px = m_ptX;
        py = m_ptY;
    } else {
        int w = m_nLogicalWidth, h = m_nLogicalHeight;
        if (m_pVideo)
            m_pVideo->GetSize(&w, &h);
        ToLogical(&px, &py, w, h);
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
}

// Gives the position stored by the last poll that read the mouse, while GetCursorPos asks the
// device anew when the mouse mode is 0.
void CInputSystem::GetMousePos(int* x, int* y) {
    if (x)
        *x = m_x;
    if (y)
        *y = m_y;
}

// Takes its own reference to the video. The logical size is not read again here; Reset does that.
int CInputSystem::SetVideo(IVideo* video) {
    if (m_pVideo)
        m_pVideo->Release();
    m_pVideo = nullptr;
    if (!video)
        return 0;
    video->AddRef();
    m_pVideo = video;
    m_hVideoWnd = video->GetHwnd();
    return 1;
}

IEngineObject* ekInputFactory(int) { return new (std::nothrow) CInputSystem(); }
