// The chat's typing side: the input bar "ChatInputDlg" with its edit, the
// channel selection "ChatChannelSelectDlg", the face picker
// "ChatSelectFaceDlg", the send quota of each channel and the chat
// requests. The bar's Enter hook focuses the edit when Enter reaches no
// window. The controller (CUIChat) handles their control events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

class wsButton;
class wsCheckBox;
class wsIconSlotList;

enum { kChatTalkChannels = 7 };

// Keys of the talk channels in their images: "cur", "team", ...
const char* ChatChannelKey(int channel);

// The edit of the input bar: its tip shows once the mouse is over it and
// is emptied after three seconds there.
class ChatInputEdit : public wsMultiEdit {
public:
    void AddPictureKey(ekPictureKey& key) override;
    enum { kTipMs = 3000 };
    void SetTipText(const char* text) override;
    void OnMouseEnter() override;
    void Update(unsigned ms) override;

    std::string m_strWaitingTip;
    unsigned m_nHoverMs = 0;
};

struct ChatInputBar final : wsMessageHook {
    enum { kSwitchId = 440, kChannelCheckId = 441, kEditId = 442, kSendId = 417, kEmotionId = 415 };
    enum { kMaxLength = 255, kWidth = 309, kHeight = 30 };
    enum : uint32_t { kCharMessage = 258 };

    // Makes the bar, sets the listener and joins the manager's hooks; 0
    // when the bar cannot be made.
    int Init(wsWndMgr* manager, int screenWidth, int screenHeight, IDlgListener* listener);
    // On any failure what was made is destroyed again.
    int Create();
    void Layout(int fightLayout);
    void Destroy();
    // Enter (a character 13) that no window took focuses the edit.
    int OnMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // The check box shows the channel's pictures, large or small.
    void SetChannelImages(int channel, int large);
    bool IsLarge(int fightStep) const { return m_nScreenWidth >= 800 || fightStep; }

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    ChatInputEdit* m_pEdit = nullptr;
    wsCheckBox* m_pChannelCheck = nullptr;
    wsButton* m_pSwitch = nullptr;
    wsButton* m_pSend = nullptr;
    wsButton* m_pEmotion = nullptr;
    int m_nSwitchId = -1, m_nCheckId = -1, m_nEditId = -1;
    int m_bClosed = 0;
    int m_nChannel = 0;
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
    // Set by the controller: the console's open flag.
    bool (*m_pConsoleOpen)() = nullptr;
};

class ChatChannelSelectDlg : public wsDialogBase {
public:
    enum { kFirstButtonId = 420, kWidth = 48, kHeight = 123 };
    int Build(ChatInputBar* bar, int screenHeight, int screenWidth);
    void OnActivate(int active) override;

    ChatInputBar* m_pBar = nullptr;
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
};

class ChatSelectFaceDlg : public wsDialogBase {
public:
    enum { kListId = 445, kPageUpId = 446, kPageDownId = 447, kCells = 40, kWidth = 323, kHeight = 154 };
    enum { kNotifyClick = 2 };
    enum : uint16_t { kPageColour = 0xFFE0 };
    int Build(ChatInputBar* bar);
    // The page's number beside the page buttons.
    void Draw(ekPixelBuffer* surface) override;
    void ShowPage(int page);
    int PageCount() const;
    // The picker's own handling of its controls' reports.
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnActivate(int active) override;

    ChatInputBar* m_pBar = nullptr;
    wsIconSlotList* m_pList = nullptr;
    int m_nPage = 0;
    int m_nPicked = -1;  // the face picked, until the controller takes it
};

// Lines per channel and time: area and family 3 per 6 s, yell 5 and
// world 1 per 30 s, trade 1 per 10 s; team and fight always pass.
struct ChatSendQuota {
    enum { kArea, kTrade, kYell, kWorld, kFamily, kKinds };
    int quota[kKinds] = {3, 1, 5, 1, 3};
    uint32_t timer[kKinds] = {};
    uint32_t lastCheck = 0;

    // 1 allowed (a unit spent), 0 refused; the timers move by the time
    // since the last check and refill what passed its period first.
    int Check(int channel, uint32_t now);
};

// The request a line of a channel goes out as; false (nothing) for a
// channel outside 0 to 6.
struct ChatRequest {
    uint16_t type = 0;
    std::vector<unsigned char> bytes;
};
bool BuildChatRequest(const char* text, int channel, bool watching, int watchedBattle, ChatRequest* out);
