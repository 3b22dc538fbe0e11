/*
 * Turns the main window's messages into updates of the engine's state. Moving or sizing refreshes
 * the video's screen rectangle and resets the input, activation sets the application's active
 * flag, and closing marks the window as gone. Video and input are looked up by their published
 * names on each message, so the window also works while neither is published.
 */
#include "engine/core/ekMainWnd.h"

#include "base/ekRegistry.h"
#include "engine/core/ekAppActive.h"
#include "include/IInput.h"
#include "include/IVideo.h"

namespace {

void UpdateVideoRect() {
    if (auto* video = ekGetPublished<IVideo>("IVideo")) {
        video->UpdateScreenRect();
        video->Release();
    }
}

void ResetInput() {
    if (auto* input = ekGetPublished<IInput>("IInput")) {
        input->Reset();
        input->Release();
    }
}

}  // namespace

ekMainWnd::ekMainWnd(std::unique_ptr<platform::Window> window, platform::MessageLoop* loop)
    : m_pWindow(std::move(window)), m_pLoop(loop) {
    if (m_pWindow)
        m_pWindow->SetHandler(this);
    if (m_pLoop)
        m_pLoop->AddFilter(this);
}

// The window is told to forget this handler before the member's destruction deletes it, so
// messages sent during that teardown do not reach a half-destroyed object.
ekMainWnd::~ekMainWnd() {
    if (m_pLoop)
        m_pLoop->RemoveFilter(this);
    if (m_pWindow)
        m_pWindow->SetHandler(nullptr);
}

void ekMainWnd::OnMessage(const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::kMove:
    case platform::MessageType::kSize:
        UpdateVideoRect();
        ResetInput();
        break;
    case platform::MessageType::kActivate:
        ekSetAppActive(message.value != 0 ? 1 : 0);
        // Input is reset on gaining activation as well as on losing it.
        ResetInput();
        break;
    case platform::MessageType::kClose:
        // Closing destroys the window, which takes the activation with it;
        // the run loop then ends for want of a window.
        m_bDestroyed = true;
        if (m_pWindow)
            m_pWindow->Show(false);
        ekSetAppActive(0);
        break;
    default:
        break;
    }
}
