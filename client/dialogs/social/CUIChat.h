// The chat controller (not a window): the chat output, the channel select
// and filter windows, the face select window and the chat input, kept in
// process-wide pointers so that the map UI manager can tell their events
// apart (IsChatWindow). While it is set up it is the shell's chat channels.
// Until the chat's own work comes it keeps the latest lines posted to it,
// and its other operations note their calls and succeed.
#pragma once
#include <deque>
#include <string>
#include <utility>

#include "client/dialogs/common/DialogCalls.h"
#include "client/shell/core/IChatChannels.h"

class IDlgListener;
class wsDialogBase;
class wsWndMgr;

class CUIChat : public IChatChannels {
public:
    enum { kKeepLines = 256, kNoticeMs = 5000 };

    CUIChat() = default;
    virtual ~CUIChat();
    CUIChat(const CUIChat&) = delete;
    CUIChat& operator=(const CUIChat&) = delete;

    // Becomes the shell's chat channels.
    int Init(wsWndMgr* manager, int screenWidth, int screenHeight);
    // Destroys the chat windows, clears the process-wide pointers and stops
    // being the shell's chat channels.
    void Release();
    void AddChannelMessage(const char* text, int channel) override;
    void AppendChatOutput(const char* text);
    void AppendSysInfo(const char* text);
    void Relayout(wsWndMgr* manager, int screenWidth);
    void SaveAndReset();
    void SetVisible(int visible);
    // The text on the system channel and as a notice of five seconds.
    static void ShowSystemNotice(const char* text);

    // The latest lines posted: channel and text.
    const std::deque<std::pair<int, std::string>>& Lines() const { return m_Lines; }

    // The listener of the chat windows' control events.
    IDlgListener* m_pListener = nullptr;
    wsWndMgr* m_pManager = nullptr;
    DialogCalls m_Calls{"CUIChat"};

    // The chat windows, once built.
    static wsDialogBase* s_pChatOutput;      // "ChatDlg"
    static wsDialogBase* s_pChannelSelect;   // "ChatChannelSelectDlg"
    static wsDialogBase* s_pChannelConfig;   // "ChatChannelConfigDlg"
    static wsDialogBase* s_pFaceSelect;      // "ChatSelectFaceDlg"
    static wsDialogBase* s_pChatInput;

private:
    std::deque<std::pair<int, std::string>> m_Lines;
};
