// The chat controller (not a window) and the message sink of the whole
// client: it owns the chat output, system-information, input, channel
// selection, filter and face windows, formats every line posted with its
// channel's colour and name, keeps the history a tab change or a move of
// the chat replays, and sends what the player types within each channel's
// rules and quota. The window pointers are process-wide so that the UI
// managers can tell the chat's events apart (IsChatWindow). While it is
// set up it is the shell's chat channels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "client/dialogs/common/ChatLinks.h"
#include "client/dialogs/social/ChatInput.h"
#include "client/shell/core/IChatChannels.h"

class CChatChannelConfig;
class CChatDlg;
class CGameDataSet;
class CKelGameClient;
class CPlayerData;
class ChatBubbleSet;
class ChatChannelSelectDlg;
class ChatSelectFaceDlg;
class GamePlayer;
class IDlgListener;
class SysInfoDlg;
class wsControl;
class wsDialogBase;
class wsWndMgr;

// The detached chat panel as the controller writes into it.
class IChatSink {
public:
    virtual void AppendChat(const char* text) = 0;
    virtual void AppendSysInfo(const char* text) = 0;
    virtual void Clear() = 0;
    virtual int GetMaxEntries() = 0;
    virtual void Reserved() {}
    virtual void SelectFilterTab(int channel) = 0;

protected:
    ~IChatSink() = default;
};

// What a typed line is checked and echoed with.
struct ChatWorld {
    CPlayerData* player = nullptr;  // level, family
    CGameDataSet* data = nullptr;   // money, team
    GamePlayer* players = nullptr;  // own id, name, state and position
    ChatBubbleSet* bubbles = nullptr;
    IChatBattle* battle = nullptr;
    IChatHelp* help = nullptr;
};

class CUIChat : public IChatChannels {
public:
    enum { kNoticeMs = 5000, kSentLines = 10, kKeptInput = 5120, kInWorldId = 10000, kBubbleRise = 80 };
    enum : uint32_t { kUpKey = 0xFF5300C8, kDownKey = 0xFF5300D0 };
    enum { kInBattleFlag = 8, kLinkClicked = 1 };

    CUIChat() = default;
    virtual ~CUIChat();
    CUIChat(const CUIChat&) = delete;
    CUIChat& operator=(const CUIChat&) = delete;

    // Makes every chat window and becomes the shell's chat channels; 0 at
    // the first failure (null client or manager: at once).
    int Init(CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener, int screenWidth, int screenHeight);
    void SetWorld(const ChatWorld& world) { m_World = world; }
    // Destroys the chat windows, gives the client back and stops being the
    // shell's chat channels.
    void Release();

    void AddChannelMessage(const char* text, int channel) override;
    // The text on the system channel and as a notice of five seconds.
    static void ShowSystemNotice(const char* text);
    void AppendChatOutput(const char* text);
    void AppendSysInfo(const char* text);
    void ClearOutput();
    // Empties the outputs and replays the history through the current tab.
    void RefreshOutput();
    void OpenChat();
    void CloseChat();
    void SetVisible(int visible);
    void Relayout(int screenWidth, int screenHeight);
    // Leaving the world: history gone, filters saved, smallest layout.
    void SaveAndReset();
    // Asks the scenes to move the chat into its own window (1) or back.
    void PostDetachRequest(int detach);
    void SetSink(IChatSink* sink) { m_pSink = sink; }
    IChatSink* GetSink() const { return m_pSink; }

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl);

    // The typed line: sent, run as a console command, or refused.
    void SubmitInput();
    // The request of a channel's line (channels 0 to 6).
    void SendChatPacket(const char* text, int channel);
    int CheckSendQuota(int channel);
    void AddSentHistory(const char* text);
    const char* RecallPrevSent();
    const char* RecallNextSent();
    // Up and Down recall sent lines into a focused edit; 1 when one was.
    int HandleChatHistoryKey(uint32_t code);
    // What the edit held when a scene was left, put back when it is entered.
    void SaveInputText();
    void RestoreInputText();
    // The edit gives the focus up.
    void DropInputFocus();

    CChatDlg* ChatDlg() const;
    ChatInputBar& InputBar() { return m_Input; }
    ChatSendQuota& Quota() { return m_Quota; }
    const std::vector<std::string>& SentLines() const { return m_Sent; }

    // The chat windows, once built.
    static wsDialogBase* s_pChatOutput;     // "ChatDlg"
    static wsDialogBase* s_pSysInfo;        // "SysInfoDlg"
    static wsDialogBase* s_pChannelSelect;  // "ChatChannelSelectDlg"
    static wsDialogBase* s_pChannelConfig;  // "ChatChannelConfigDlg"
    static wsDialogBase* s_pFaceSelect;     // "ChatSelectFaceDlg"
    static wsDialogBase* s_pChatInput;      // "ChatInputDlg"

    wsWndMgr* m_pManager = nullptr;

private:
    int CreateWindows(IDlgListener* listener);
    bool InFightStep() const { return m_World.battle && m_World.battle->InFightStep(); }
    void OnChatOutputCommand(int code, int ctrlId, wsControl* ctrl);
    void OnInputCommand(int code, int ctrlId);
    void OnChannelPicked(int channel);
    void OnFaceCommand(int code, int ctrlId, wsControl* ctrl);
    void OnLinkClicked(wsControl* output);
    void ShowWindow(wsDialogBase* window, int show);
    // The rules of a typed line once its channel is known; false when it
    // was refused (the text stays).
    bool SendTyped(const std::string& typed, std::string text, int channel);
    void Echo(const std::string& line, const std::string& text, const char* name, int64_t ownId);

    ekRef<CKelGameClient> m_Client;
    IChatSink* m_pSink = nullptr;
    ChatWorld m_World;
    ChatInputBar m_Input;
    ChatSendQuota m_Quota;
    std::vector<std::string> m_Sent;
    size_t m_nRecall = 0;
    uint32_t m_nLastSend = 0;
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
    std::string m_strKeptInput;
};
