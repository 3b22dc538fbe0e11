// The detached chat window's side of the map UI: a window manager of its
// own, drawn into the detached window's picture and fed its mouse, holding
// the one panel the chat writes into while detached.
#pragma once
#include <cstdint>
#include <memory>

class CUIChat;
class IDlgListener;
class ITaskMgr;
class OuterChatPanel;
class wsWndMgr;
struct ekPixelBuffer;

class OuterChatHost {
public:
    enum { kImageBytes = 4 << 20, kImageHandles = 256 };

    OuterChatHost();
    ~OuterChatHost();
    OuterChatHost(const OuterChatHost&) = delete;
    OuterChatHost& operator=(const OuterChatHost&) = delete;

    // 0 without a task manager or a listener, or when the panel cannot be
    // made; the game goes on without a usable detached chat.
    int Init(ITaskMgr* taskMgr, IDlgListener* chatListener);
    // A chat still writing into the panel writes into the game window again.
    void Release(CUIChat* chat = nullptr);
    void Layout(int height);
    void Render(ekPixelBuffer* surface, int delta);
    // position: x | y << 16 in the detached window; flags as the modifiers.
    void Input(uint32_t code, uint32_t position, int flags);

    // The chat writes into the panel and its windows in the game close.
    void Detach(CUIChat* chat);
    // The chat writes into the game window's outputs again.
    void Reattach(CUIChat* chat);

    OuterChatPanel* Panel() const { return m_pPanel; }
    wsWndMgr* Windows() const { return m_pWindows.get(); }

private:
    std::unique_ptr<wsWndMgr> m_pWindows;
    OuterChatPanel* m_pPanel = nullptr;
};
