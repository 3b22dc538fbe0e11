// The chat panel moved out of the game picture into a second window that
// hugs the left or right edge of the main window (windowed mode only). The
// window has a video object of its own, which the frame task "outerframe"
// renders every turn of the main loop; the task's one sink,
// "SecondRenderWnd", hands each frame and every mouse action of the window
// to the main scene's second-window interface.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "client/shell/core/ISecondWindow.h"
#include "engine/core/ITaskMgr.h"
#include "ui/core/wsMainWindow.h"

enum ChatPlacement { kChatLeft = 2, kChatRight = 3 };
enum { kChatPanelWidth = 215, kChatMinWidth = 215, kChatMinHeight = 400 };

// The chat window's rectangle beside the main window's: kChatLeft gives
// (L - 215, T, L, B), anything else (R, T, R + 215, B).
platform::Rect ChatWindowRect(const platform::Rect& main, int placement);
// The side a chat window dropped at chat snaps to, from the offset of its
// centre to the main window's centre: kChatLeft, kChatRight, or 0 when it
// stays where it was dropped (level with the centre on either axis).
int SnapChatPlacement(const platform::Rect& main, const platform::Rect& chat);

// The render sink of the frame task: hands each frame to the interface.
class SecondRenderSink final : public IVideoTask {
public:
    SecondRenderSink() = default;

    int AddRef() override { return ++m_nRef; }
    // At zero gives back both references and deletes the sink.
    int Release() override;
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    // Itself for "IVideoTask" version 1.
    IEngineObject* QueryInterface(int id, int version) override;
    void Render(ekPixelBuffer* surface, int time, int delta) override;

    // Gives back the previous two references and takes the new ones.
    void SetTarget(ITaskMgr* taskMgr, ISecondWindow* target, intptr_t value);
    ISecondWindow* GetTarget() const { return m_pTarget; }
    intptr_t GetValue() const { return m_nValue; }

private:
    ~SecondRenderSink() = default;

    int m_nRef = 1;
    ITaskMgr* m_pTaskMgr = nullptr;
    ISecondWindow* m_pTarget = nullptr;
    intptr_t m_nValue = 0;
};

// The handles of the main window and of the chat window.
struct ChatWindowPair {
    platform::Window* main = nullptr;
    platform::Window* chat = nullptr;
};

// The chat window's message handler: keeps the video object in step with
// the window's size, snaps the window to a side of the main window after a
// move and passes the mouse on.
class DetachedChatFrame final : public platform::WindowHandler {
public:
    DetachedChatFrame() = default;
    ~DetachedChatFrame() override;

    // Takes the window and becomes its handler.
    void Attach(std::unique_ptr<platform::Window> window);
    platform::Window* GetWindow() const { return m_pWindow.get(); }
    void Bind(ITaskMgr* taskMgr, IFrameTask* frameTask, ChatWindowPair* pair, SecondRenderSink* sink);
    // Moves the window to the given side of the main window.
    void Reposition(int placement);
    int GetPlacement() const { return m_nPlacement; }

    void OnMessage(const platform::Message& message) override;

private:
    void OnSize();
    void Snap();
    void Mouse(uint32_t code, const platform::Message& message);

    std::unique_ptr<platform::Window> m_pWindow;
    ITaskMgr* m_pTaskMgr = nullptr;
    IFrameTask* m_pFrameTask = nullptr;
    ChatWindowPair* m_pPair = nullptr;
    SecondRenderSink* m_pSink = nullptr;
    int m_nPlacement = kChatRight;
    bool m_bLeftHeld = false;
    uint32_t m_nLastPosition = 0;
};

class DetachedChatWnd {
public:
    static constexpr const char* kTaskName = "outerframe";
    static constexpr const char* kSinkName = "SecondRenderWnd";
    enum { kDefaultWidth = 100 };

    // Makes the platform window (title UTF-8); the tests give a fake one.
    using WindowMaker =
        std::function<std::unique_ptr<platform::Window>(const char* title, platform::Window* owner,
                                                        const platform::Rect& onScreen)>;

    DetachedChatWnd();
    ~DetachedChatWnd();
    DetachedChatWnd(const DetachedChatWnd&) = delete;
    DetachedChatWnd& operator=(const DetachedChatWnd&) = delete;

    // title: game text (GBK). rect null: beside the main window on the
    // right. 1 on success; 0 when an argument is missing, in full screen,
    // when the window exists already or anything fails (all torn down).
    int Create(ITaskMgr* taskMgr, const char* title, ISecondWindow* target, intptr_t value,
               const platform::Rect* rect);
    // Tears everything down; nothing on an empty record.
    void Destroy();
    void Reposition(int placement);

    bool Exists() const { return m_pFrame != nullptr; }
    int GetPlacement() const { return m_pFrame ? m_pFrame->GetPlacement() : 0; }
    platform::Window* GetWindow() const { return m_pFrame ? m_pFrame->GetWindow() : nullptr; }
    void SetWindowMaker(WindowMaker maker) { m_makeWindow = std::move(maker); }

private:
    ITaskMgr* m_pTaskMgr = nullptr;  // after a successful Create
    std::unique_ptr<DetachedChatFrame> m_pFrame;
    SecondRenderSink* m_pSink = nullptr;
    std::unique_ptr<ChatWindowPair> m_pPair;
    IFrameTask* m_pFrameTask = nullptr;
    WindowMaker m_makeWindow;
};
