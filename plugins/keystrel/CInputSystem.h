// The input object: keyboard and mouse polled once per turn into at most one
// key code and one mouse code, with key repeat, clicks and double clicks.
// Key changes wait in a queue and come one a poll, so that none is lost
// when several fall between two polls.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "base/ekObjectImpl.h"
#include "include/IInput.h"
#include "platform/window/InputDevice.h"
#include "platform/window/Window.h"

class CInputSystem final : public ekObjectImpl<CInputSystem, IInput> {
public:
    static constexpr const char* kInterfaceName = "IInput";
    static constexpr int kVersion = 2;

    CInputSystem();
    ~CInputSystem();

    int Init(void* instance, platform::Window* mainWindow, IVideo* video) override;
    void Shutdown() override;
    void Update() override;
    void Reset() override;
    int GetKeyCode() override { return static_cast<int>(m_nKeyEvent & 0xFFFF); }
    int IsKeyDown(int scanCode) override;
    uint32_t GetKeyEvent() override { return m_nKeyEvent; }
    int SetMouseMode(int flag) override;
    int GetMouseMode() override { return m_nMouseMode; }
    void SetMouseClip(const ekRect* clip) override;
    const ekRect* GetMouseClip() override { return nullptr; }
    int GetMouseCode() override { return static_cast<int>(m_nMouseEvent & 0xFFFF); }
    int IsMouseButtonDown(uint32_t code) override;
    void SetCursorPos(int x, int y) override;
    void GetCursorPos(int* x, int* y) override;
    void GetMousePos(int* x, int* y) override;
    uint32_t GetMouseEvent() override { return m_nMouseEvent; }
    platform::Window* GetVideoHwnd() override { return m_hVideoWnd; }
    int SetVideo(IVideo* video) override;
    platform::Window* GetHwnd() override { return m_hMainWnd; }

private:
    struct Button {
        bool down = false;
        bool wasDown = false;
        bool hasFirstDown = false;
        uint32_t firstDown = 0;
        bool hasPendingClick = false;
        uint32_t pendingClick = 0;
        bool owesUp = false;  // held when Reset forgot it: its up is still due
    };

    // A key change seen by a read and not reported yet.
    struct KeyChange {
        uint8_t code;
        bool down;
    };
    // Enough for every key going down and up twice: more is not a person.
    static constexpr size_t kMaxKeyChanges = 4 * platform::kKeyStateSize;

    void PollKeyboard();
    void QueueKeyChanges();
    void ForgetKeys();
    void PollMouse();
    bool ToLogical(int* x, int* y, int width, int height);
    void ClampPoint();

    platform::Window* m_hMainWnd = nullptr;
    platform::Window* m_hVideoWnd = nullptr;
    IVideo* m_pVideo = nullptr;
    std::unique_ptr<platform::InputDevice> m_pDevice;
    int m_bKeyboardEnabled = 1;
    int m_nHeldKey = -1;
    uint32_t m_nKeyEvent = 0;
    uint32_t m_nPendingPress = 0;
    uint8_t m_KeyState[platform::kKeyStateSize] = {};
    // The state as the queued changes leave it.
    uint8_t m_PrevKeyState[platform::kKeyStateSize] = {};
    std::deque<KeyChange> m_keyChanges;
    platform::MouseState m_MouseState = {};
    uint32_t m_nMouseEvent = 0;
    uint32_t m_nDelayedMouseEvent = 0;
    int m_nMouseMode = 0;
    int m_ptX = 0;  // the object's own cursor point in mouse mode
    int m_ptY = 0;
    int m_nLogicalWidth = 0;
    int m_nLogicalHeight = 0;
    uint32_t m_nNextRepeat = 0;
    uint32_t m_nRepeatInterval = 0;
    bool m_bSwapButtons = false;
    int m_nClickDistance = 5;
    Button m_Buttons[4];
    int m_x = 0, m_y = 0, m_z = 0;
    int m_downX = 0, m_downY = 0, m_downZ = 0;
};

IEngineObject* ekInputFactory(int);
