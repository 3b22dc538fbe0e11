// The chat moved out of the game window: the one panel of the detached chat
// window, in that window's own window manager. It shows the system lines
// and the chat lines in outputs of its own, offers the nine filter tabs, the
// lock, the filter window and the way back into the game window. While the
// chat is detached the chat controller writes every line here (IChatSink);
// the panel's buttons work on the game window's chat output window and hand
// its notifications to the chat controller, so both windows agree.
#pragma once
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/dialogs/social/CUIChat.h"
#include "ui/core/wsDialogBase.h"

class CChatDlg;
class I3DAudio;
class IGraphicx;
class ITaskMgr;
class wsButton;
class wsChatOutput;
class wsScrollBar;

class OuterChatPanel final : public wsDialogBase, public IChatSink {
public:
    enum {
        kSysId = 1,
        kChatId = 2,
        kLockId = 411,
        kFilterId = 414,
        kReturnId = 416,
        kFirstTabId = 430,
        kTabs = 9,
    };
    enum { kWidth = 215, kHeight = 600, kSysEntries = 100, kChatEntries = 200, kButtonRow = 24, kTipFontSize = 14 };
    enum : uint16_t { kFrameFill = 0x3186, kTextFill = 0x4289, kTipColour = 0xF800, kTipOutline = 0xFF98 };
    static constexpr const char* kWindowName = "chatsecondwnd";

    // Makes the panel in the detached window's manager and builds it; rect
    // null gives (0, 0, 215, 600). Null when an argument is missing.
    static OuterChatPanel* Create(ITaskMgr* taskMgr, const ekRect* rect, IDlgListener* chatListener,
                                  wsWndMgr* detached);
    ~OuterChatPanel() override;
    // Releases what Create queried and every control; the window stays in
    // its manager.
    void Release();
    // The chat was just detached: flag 1 takes over the lock and the tab of
    // the game window's chat output.
    void Attach(int flag);
    // The detached window's client height changed.
    void Layout(int height);

    // IChatSink.
    void AppendChat(const char* text) override;
    void AppendSysInfo(const char* text) override;
    void Clear() override;
    int GetMaxEntries() override;
    void SelectFilterTab(int channel) override;

    void Draw(ekPixelBuffer* surface) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // The tab button checked, -1 when none.
    int CheckedTab() const;
    const char* TipText() const { return m_pTip; }

    wsChatOutput* m_pSys = nullptr;
    wsChatOutput* m_pChat = nullptr;
    wsScrollBar* m_pSysBar = nullptr;
    wsScrollBar* m_pChatBar = nullptr;
    wsButton* m_pReturn = nullptr;
    wsButton* m_pLock = nullptr;
    wsButton* m_pFilter = nullptr;
    wsButton* m_pTab[kTabs] = {};

private:
    int Build();
    // The game window's chat output window, null before the chat is made.
    static CChatDlg* GameChat();
    // The panel takes no keys: whatever control of the game window has the
    // focus gives it up.
    static void DropGameFocus(wsWndMgr* own);
    void CheckOnly(int tab);
    void PassToChat(wsControl* ctrl, int ctrlId);
    void FillAreas(IGraphicx* drawer) const;
    void DrawTip(ekPixelBuffer* surface);

    ITaskMgr* m_pTaskMgr = nullptr;
    IDlgListener* m_pChatListener = nullptr;
    ekRef<IGraphicx> m_pGraphicx;
    ekRef<I3DAudio> m_p3DAudio;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
    const char* m_pTip = nullptr;
};
