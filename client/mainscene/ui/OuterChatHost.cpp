/*
 * Runs a second window manager with a single panel in it, apart from the game's own windows. Init
 * builds both or neither, and Layout, Render and Input do nothing until it has succeeded. Detach
 * makes the panel the chat's sink and Reattach takes it away again. The sink is a plain pointer to
 * the panel, so a chat that outlives the panel has to be passed to Release or reattached first.
 */
#include "client/mainscene/ui/OuterChatHost.h"

#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/OuterChatPanel.h"
#include "ui/core/wsWndMgr.h"

OuterChatHost::OuterChatHost() = default;

OuterChatHost::~OuterChatHost() { Release(); }

int OuterChatHost::Init(ITaskMgr* taskMgr, IDlgListener* chatListener) {
    Release();
    if (!taskMgr || !chatListener)
        return 0;
    // Held locally until the panel exists, so a failure on the way frees the manager and leaves
    // the host empty.
    auto windows = std::make_unique<wsWndMgr>();
    const ekSize desktop{OuterChatPanel::kWidth, OuterChatPanel::kHeight};
    const ekRect clip{0, 0, OuterChatPanel::kWidth, OuterChatPanel::kHeight};
    if (!windows->Init(nullptr, kImageBytes, kImageHandles, &desktop, &clip))
        return 0;
    m_pPanel = OuterChatPanel::Create(taskMgr, nullptr, chatListener, windows.get());
    if (!m_pPanel)
        return 0;
    m_pWindows = std::move(windows);
    return 1;
}

// The sink is cleared while the panel still exists, and the panel is destroyed through its
// manager, so the manager has to go last.
void OuterChatHost::Release(CUIChat* chat) {
    if (chat && m_pPanel && chat->GetSink() == m_pPanel)
        chat->SetSink(nullptr);
    if (m_pPanel) {
        m_pPanel->Release();
        if (m_pWindows)
            m_pWindows->TDestroyWindow(m_pPanel);
        m_pPanel = nullptr;
    }
    m_pWindows.reset();
}

void OuterChatHost::Layout(int height) {
    if (!m_pPanel || height <= 0)
        return;
    m_pWindows->SetDesktopSize(OuterChatPanel::kWidth, height);
    m_pPanel->Layout(height);
}

// A negative delta is taken as 0; converted to unsigned, -1 would become 4294967295.
void OuterChatHost::Render(ekPixelBuffer* surface, int delta) {
    if (m_pWindows && surface)
        m_pWindows->Render(surface, unsigned(delta < 0 ? 0 : delta));
}

void OuterChatHost::Input(uint32_t code, uint32_t position, int flags) {
    if (m_pWindows)
        m_pWindows->OnEvent(code, position, uint32_t(flags));
}

void OuterChatHost::Detach(CUIChat* chat) {
    if (!chat || !m_pPanel)
        return;
    // The sink is set first so that the refresh already finds the panel in place.
    chat->SetSink(m_pPanel);
    chat->RefreshOutput();
    m_pPanel->Attach(1);
    chat->CloseChat();
}

void OuterChatHost::Reattach(CUIChat* chat) {
    if (!chat || chat->GetSink() != m_pPanel)
        return;
    chat->SetSink(nullptr);
    chat->OpenChat();
}
