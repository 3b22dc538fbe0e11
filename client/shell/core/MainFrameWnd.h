// The main frame window of the game: shows a splash picture until the first
// video frame covers it, keeps the video and input objects in step with
// activation, moves and resizes, hands the window's raw messages to the
// window manager and turns a close into the event (3, -1), so that the
// scene decides whether the game ends.
#pragma once
#include <memory>

#include "platform/Bitmap.h"
#include "ui/core/wsMainWindow.h"

class ILogicTask;
class ITaskMgr;
class wsWndMgr;

class MainFrameWnd final : public platform::WindowHandler, public platform::MessageFilter {
public:
    // The private cache the splash images are opened with.
    enum : unsigned { kSplashImageBytes = 2097152 };
    enum { kSplashImageHandles = 64, kNoticeX = 55, kNoticeAboveBottom = 140 };

    // Neither is owned; both outlive the window.
    MainFrameWnd(wsWndMgr* windows, ILogicTask* events);
    ~MainFrameWnd() override;
    MainFrameWnd(const MainFrameWnd&) = delete;
    MainFrameWnd& operator=(const MainFrameWnd&) = delete;

    // Takes the window, joins the task manager's message loop (null: none)
    // and builds the splash. 0 without a window.
    int Create(std::unique_ptr<platform::Window> window, ITaskMgr* taskMgr);
    // Shows or hides the window; shown, it paints the splash at once.
    void Show(bool visible);
    void Destroy();
    platform::Window* GetWindow() const { return m_pWindow.get(); }

    void OnMessage(const platform::Message& message) override;
    // The frame loads no accelerators: nothing is translated.
    bool PreTranslate(const platform::Message&) override { return false; }

    // The splash as built from the images; null when there is none.
    const platform::Bitmap* GetSplash() const { return m_pSplash.get(); }
    int GetSplashWidth() const { return m_nSplashWidth; }
    int GetSplashHeight() const { return m_nSplashHeight; }
    int GetClientWidth() const { return m_nClientWidth; }
    int GetClientHeight() const { return m_nClientHeight; }

private:
    void BuildSplash();
    void OnMoveSize(const platform::Message& message);
    void OnPaint();
    void OnActivate(const platform::Message& message);
    void OnClose();
    void OnSetCursor(const platform::Message& message);
    intptr_t OnOtherMessage(const platform::WinMessage& message);

    wsWndMgr* m_pWindows;
    ILogicTask* m_pEvents;
    ITaskMgr* m_pTaskMgr = nullptr;  // whose loop holds the filter
    std::unique_ptr<platform::Window> m_pWindow;
    platform::WinMessageTranslator m_translator;
    int m_bSplash = 1;
    int m_nClientWidth = 800;
    int m_nClientHeight = 600;
    int m_nSplashWidth = 800;
    int m_nSplashHeight = 600;
    std::unique_ptr<platform::Bitmap> m_pSplash;
};
