// The task manager's own main window, made when the host gives none.
#pragma once
#include <memory>

#include "platform/window/Message.h"
#include "platform/window/Window.h"

class ekMainWnd : public platform::WindowHandler, public platform::MessageFilter {
public:
    // Takes the window; adds its filter to the loop (null: none).
    ekMainWnd(std::unique_ptr<platform::Window> window, platform::MessageLoop* loop);
    ~ekMainWnd() override;

    platform::Window* GetWindow() const { return m_pWindow.get(); }
    // False once the user closed it.
    bool Exists() const { return !m_bDestroyed; }

    void OnMessage(const platform::Message& message) override;
    // It loads no accelerators: nothing is translated.
    bool PreTranslate(const platform::Message&) override { return false; }

private:
    std::unique_ptr<platform::Window> m_pWindow;
    platform::MessageLoop* m_pLoop;
    bool m_bDestroyed = false;
};
