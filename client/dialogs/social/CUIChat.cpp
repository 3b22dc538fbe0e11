/*
 * Builds the chat windows along the bottom of the screen, routes their control events, and turns
 * each posted message into a formatted line for the history and the outputs. CreateWindows fills
 * the static window pointers and Release nulls them; the other methods find their windows through
 * these, so little happens before Init or after Release. OnDlgCommand compares the event's dialog
 * with the same pointers to choose a handler. Once a sink is set, appended and cleared text goes
 * there instead of to the docked controls, while the history stays in the chat dialog, from which
 * RefreshOutput replays it into whichever target is current.
 */
#include "client/dialogs/social/CUIChat.h"

#include "base/ekReport.h"
#include "base/ekRegistry.h"
#include "engine/core/IEventHandle.h"
#include "engine/core/ITaskMgr.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/CWordFilter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsClipboard.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "ui/text/ChatFaceCache.h"

wsDialogBase* CUIChat::s_pChatOutput = nullptr;
wsDialogBase* CUIChat::s_pSysInfo = nullptr;
wsDialogBase* CUIChat::s_pChannelSelect = nullptr;
wsDialogBase* CUIChat::s_pChannelConfig = nullptr;
wsDialogBase* CUIChat::s_pFaceSelect = nullptr;
wsDialogBase* CUIChat::s_pChatInput = nullptr;

namespace {

const char* const kSmallestBack = "UIGame\\UIChat\\聊天-信息窗口bg(z最小).mgff";

// These casts are unchecked and rely on CreateWindows storing exactly these types in the statics.
// A null static comes back as null, which callers test for.
CChatDlg* Output() { return static_cast<CChatDlg*>(CUIChat::s_pChatOutput); }
SysInfoDlg* SysInfo() { return static_cast<SysInfoDlg*>(CUIChat::s_pSysInfo); }
CChatChannelConfig* Config() { return static_cast<CChatChannelConfig*>(CUIChat::s_pChannelConfig); }
ChatSelectFaceDlg* Faces() { return static_cast<ChatSelectFaceDlg*>(CUIChat::s_pFaceSelect); }

// Tops above the screen's bottom of the channel selection, the filter
// window and the face picker.
struct SideTops {
    int select, config, faces;
};
// From a width of 800 up the fight step makes no difference. Below that it raises all three
// windows by 48: the channel selection goes from 168 to 216, the filter from 218 to 266 and the
// faces from 243 to 291.
SideTops SideTopsFor(int width, bool fight) {
    if (width >= 800)
        return {120, 170, 195};
    return fight ? SideTops{216, 266, 291} : SideTops{168, 218, 243};
}

// closeLook is the look for an open chat, where a click on the button will close it. OpenChat
// passes true, CloseChat false.
void SwitchImages(wsButton* button, bool closeLook) {
    if (!button)
        return;
    if (closeLook)
        button->SetImages("UIGame\\UIChat\\chat-close(normal).mgff", "UIGame\\UIChat\\chat-close(pass).mgff",
                          "UIGame\\UIChat\\chat-close(down).mgff", nullptr);
    else
        button->SetImages("UIGame\\UIChat\\chat-open(normal).mgff", "UIGame\\UIChat\\chat-open(pass).mgff",
                          "UIGame\\UIChat\\chat-open(down).mgff", nullptr);
}

}  // namespace

// Release may have run already; m_pManager is then null and its destroy loop is skipped.
CUIChat::~CUIChat() { Release(); }

CChatDlg* CUIChat::ChatDlg() const { return Output(); }

// A failure in CreateWindows leaves the client reference and the windows made so far in place, and
// they stay until Release runs.
int CUIChat::Init(CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener, int screenWidth,
                  int screenHeight) {
    if (!client || !manager)
        return 0;
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_pManager = manager;
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    m_Sent.clear();
    m_nRecall = 0;
    if (!CreateWindows(listener))
        return 0;
    // Registered last, so code that reaches the chat through g_pChatChannels finds it with its
    // windows built.
    g_pChatChannels = this;
    return 1;
}

// The order matters: the filter window's Init takes the chat dialog, and the channel selection and
// face picker are built on m_Input, so both of those must be ready first. Stops at the first
// failure without undoing earlier steps.
int CUIChat::CreateWindows(IDlgListener* listener) {
    wsWndMgr& wm = *m_pManager;
    const int h = m_nScreenHeight, w = m_nScreenWidth;
    // The top is counted up from the screen's bottom: on a 600 high screen the dialog runs from
    // 425 to 573, which leaves 27 below it.
    auto* chat = wm.TCreateWindow<CChatDlg>("ChatDlg", 0, 0, h - 175, CChatDlg::kWidth, 148);
    // Stored before Init is tested, so that Release also destroys a window whose Init failed. The
    // windows below follow the same pattern.
    s_pChatOutput = chat;
    if (!chat || !chat->Init(h, w)) {
        ekReport(kLevelError, "CUIChat::Init(): 'm_ChatDlg->Init' is failed!");
        return 0;
    }
    chat->m_nAnchor = kAnchorBottom;
    chat->m_pListener = listener;
    chat->SetBackImage(kSmallestBack);

    auto* sys = wm.TCreateWindow<SysInfoDlg>("SysInfoDlg", 0, 0, h - 241, CChatDlg::kWidth, CChatDlg::kSysInfoHeight);
    s_pSysInfo = sys;
    if (!sys || !sys->Build())
        return 0;
    sys->m_nAnchor = kAnchorBottom;
    sys->m_pListener = listener;

    if (!m_Input.Init(m_pManager, w, h, listener))
        return 0;
    // Asks the console at each call, so the input bar gets its present state and not the one at
    // set-up.
    m_Input.m_pConsoleOpen = [] { return GetGameConsole().IsOpen(); };
    // Only a second pointer to the input bar's window. m_Input destroys that window itself, which
    // is why Release leaves this static out of its destroy loop.
    s_pChatInput = m_Input.m_pWindow;

    auto* select = wm.TCreateWindow<ChatChannelSelectDlg>("ChatChannelSelectDlg", 0, 26, h - 150,
                                                          ChatChannelSelectDlg::kWidth, ChatChannelSelectDlg::kHeight);
    s_pChannelSelect = select;
    if (!select || !select->Build(&m_Input, h, w)) {
        ekReport(kLevelError, "CUIChat::Init(): 'm_dlgChannelSelect->Init' is failed!");
        return 0;
    }
    select->m_nAnchor = kAnchorBottom;
    select->m_pListener = listener;
    select->SetBackImage("UIGame\\UIChat\\频道按钮\\channelbtn-(bg).mgff");

    auto* config = wm.TCreateWindow<CChatChannelConfig>("ChatChannelConfigDlg", 0, 277, h - 198, 68, 167);
    s_pChannelConfig = config;
    if (!config)
        return 0;
    if (!config->Init(chat, h, w)) {
        ekReport(kLevelError, "CUIChat::Init(): 'm_ChannelConfigDlg->Init' is failed!");
        return 0;
    }
    config->m_nAnchor = kAnchorBottom;
    config->m_pListener = listener;
    config->SetBackImage("UIGame\\UIChat\\频道筛选(bg).mgff");

    auto* faces = wm.TCreateWindow<ChatSelectFaceDlg>("ChatSelectFaceDlg", 0, 0, h - 195, ChatSelectFaceDlg::kWidth,
                                                      ChatSelectFaceDlg::kHeight);
    s_pFaceSelect = faces;
    if (!faces || !faces->Build(&m_Input))
        return 0;
    faces->m_nAnchor = kAnchorBottom;
    faces->m_pListener = listener;
    faces->SetBackImage("UIGame\\UIChat\\chatfacebg.mgff");

    ShowWindow(select, 0);
    ShowWindow(chat, 1);
    ShowWindow(sys, 1);
    return 1;
}

// The windows are destroyed through m_pManager, so it is cleared only after the loop, and the
// input bar likewise loses its manager pointer only after Destroy.
void CUIChat::Release() {
    m_Client.reset();
    if (m_pManager)
        for (wsDialogBase** w : {&s_pChatOutput, &s_pSysInfo, &s_pChannelSelect, &s_pChannelConfig, &s_pFaceSelect})
            if (*w)
                m_pManager->TDestroyWindow(*w);
    s_pChatOutput = s_pSysInfo = s_pChannelSelect = s_pChannelConfig = s_pFaceSelect = nullptr;
    m_Input.Destroy();
    m_Input.m_pManager = nullptr;
    m_pManager = nullptr;
    s_pChatInput = nullptr;
    m_Sent.clear();
    m_nRecall = 0;
    m_pSink = nullptr;
    // Another object may have registered itself since; its registration is left alone.
    if (g_pChatChannels == this)
        g_pChatChannels = nullptr;
}

// Ignores a null window, a missing manager and a window the manager doesn't know, so callers hand
// over the statics without testing them.
void CUIChat::ShowWindow(wsDialogBase* window, int show) {
    if (window && m_pManager && m_pManager->IsWindow(window))
        m_pManager->ShowWindow(window, show);
}

// The sink.

void CUIChat::AddChannelMessage(const char* text, int channel) {
    // Channels outside 0 to kChatPromptChannel and the unused one are dropped here, which also
    // keeps the index into m_Channels in range.
    CChatDlg* chat = Output();
    if (!chat || !text || channel < 0 || channel > kChatPromptChannel || channel == kChatUnusedChannel)
        return;
    const ChatChannel& ch = chat->m_Channels[channel];
    // Lines of these two channels skip the word filter and are also written to the
    // system-information output.
    const bool plain = channel == kChatSystemChannel || channel == kChatPromptChannel;
    std::string line;
    if (ch.name[0]) {
        line = FormatChannelLine(ch, text);
        // The mask runs over the finished line, channel name included. The history stores the
        // result, so a replay needs no second masking.
        const std::string shown = plain ? line : GetWordFilter().MaskWords(line);
        chat->m_History.AddLine(channel, shown);
        const ChatTabFilter& tab = chat->CurrentTab();
        ekReport(0, "channelname = %s,channelfileter = %d,%d,%d,%d,%d,%d,size = %d", ch.name, tab.flags[0],
                 tab.flags[1], tab.flags[2], tab.flags[3], tab.flags[4], tab.flags[5], int(tab.flags.size()));
        // The history has the line already, so one that the current tab hides can still appear
        // after a tab or filter change.
        if (tab.Passes(channel))
            AppendChatOutput(shown.c_str());
    }
    if (plain)
        AppendSysInfo(line.c_str());
}

// Static, so it can be called with no chat set up: the channel line is then left out and the
// notice box still appears.
void CUIChat::ShowSystemNotice(const char* text) {
    if (!text)
        return;
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, kSystemChannel);
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
}

// A line goes to one target only, the sink before the docked control. SetSink just stores its
// pointer, so earlier lines reach a new target through RefreshOutput.
void CUIChat::AppendChatOutput(const char* text) {
    if (m_pSink) {
        m_pSink->AppendChat(text);
    } else if (CChatDlg* chat = Output()) {
        if (chat->m_pOutput)
            chat->m_pOutput->AppendItalicLine(text);
    }
}

void CUIChat::AppendSysInfo(const char* text) {
    if (m_pSink) {
        m_pSink->AppendSysInfo(text);
    } else if (SysInfoDlg* sys = SysInfo()) {
        if (sys->m_pOutput)
            sys->m_pOutput->AppendItalicLine(text);
    }
}

// With a sink set, the docked controls keep their text.
void CUIChat::ClearOutput() {
    if (m_pSink) {
        m_pSink->Clear();
        return;
    }
    if (CChatDlg* chat = Output(); chat && chat->m_pOutput)
        chat->m_pOutput->Clear();
    if (SysInfoDlg* sys = SysInfo(); sys && sys->m_pOutput)
        sys->m_pOutput->Clear();
}

// Works in two passes: the first counts the lines that pass the tab, the second appends them. With
// 130 passing and a limit of 100, the first 30 are skipped, which spares the output lines it has
// no room for.
void CUIChat::RefreshOutput() {
    CChatDlg* chat = Output();
    if (!chat)
        return;
    const ChatTabFilter& tab = chat->CurrentTab();
    ClearOutput();
    // The sink learns the tab's channel after the clearing and before the first replayed line.
    if (m_pSink)
        m_pSink->SelectFilterTab(tab.channel);
    int passing = 0;
    for (const ChatHistory::Line& l : chat->m_History.Lines()) passing += tab.Passes(l.channel) ? 1 : 0;
    // A limit of 0, as when there is no output control, turns skipping off.
    const int limit = m_pSink ? m_pSink->GetMaxEntries() : chat->m_pOutput ? chat->m_pOutput->GetMaxEntries() : 0;
    int skip = limit > 0 && passing > limit ? passing - limit : 0;
    for (const ChatHistory::Line& l : chat->m_History.Lines()) {
        // System-information lines return whatever the tab filters, and don't count against skip
        // here.
        if (l.channel >= kChatSystemChannel && l.channel <= kChatPromptChannel)
            AppendSysInfo(l.text.c_str());
        if (l.channel == kChatUnusedChannel)
            AppendChatOutput(l.text.c_str());
        if (!tab.Passes(l.channel))
            continue;
        if (skip > 0)
            --skip;
        else
            AppendChatOutput(l.text.c_str());
    }
}

// States and layout.

void CUIChat::OpenChat() {
    ShowWindow(s_pChannelSelect, 0);
    ShowWindow(s_pChannelConfig, 0);
    ShowWindow(s_pChatOutput, 1);
    // Decides what the next click on the switch does: OnInputCommand calls CloseChat while this is
    // 0 and asks for the chat to be attached while it is 1.
    m_Input.m_bClosed = 0;
    SwitchImages(m_Input.m_pSwitch, true);
    ShowWindow(s_pSysInfo, 1);
}

// Leaves the input window alone, so the switch that brings the chat back stays within reach.
void CUIChat::CloseChat() {
    ShowWindow(s_pChannelSelect, 0);
    ShowWindow(s_pChatOutput, 0);
    ShowWindow(s_pChannelConfig, 0);
    m_Input.m_bClosed = 1;
    SwitchImages(m_Input.m_pSwitch, false);
    // OnInputCommand shows the channel selection by this box's state. Left ticked after the window
    // is hidden, it would need two clicks to bring the window back.
    if (m_Input.m_pChannelCheck)
        m_Input.m_pChannelCheck->SetState(0);
    ShowWindow(s_pSysInfo, 0);
}

void CUIChat::SetVisible(int visible) {
    if (!visible) {
        for (wsDialogBase* w : {s_pChatOutput, s_pChannelSelect, s_pChannelConfig, s_pChatInput, s_pSysInfo})
            ShowWindow(w, 0);
        return;
    }
    // While a sink takes the text, only the input bar is shown. Marking it closed makes the next
    // switch click post the attach request.
    if (m_pSink) {
        for (wsDialogBase* w : {s_pChatOutput, s_pChannelSelect, s_pChannelConfig, s_pSysInfo, s_pFaceSelect})
            ShowWindow(w, 0);
        ShowWindow(s_pChatInput, 1);
        m_Input.m_bClosed = 1;
        SwitchImages(m_Input.m_pSwitch, false);
        return;
    }
    ShowWindow(s_pChatOutput, 1);
    ShowWindow(s_pSysInfo, 1);
    ShowWindow(s_pChatInput, 1);
    ShowWindow(s_pChannelSelect, 0);
    ShowWindow(s_pChannelConfig, 0);
}

// The input bar's size is set even if there is no chat dialog; everything after the test needs
// both the dialog and the manager.
void CUIChat::Relayout(int screenWidth, int screenHeight) {
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    m_Input.m_nScreenWidth = screenWidth;
    m_Input.m_nScreenHeight = screenHeight;
    CChatDlg* chat = Output();
    if (!chat || !m_pManager)
        return;
    // MoveToStep gets no screen size as an argument, so the dialog must hold the new one before
    // the call.
    chat->m_nScreenWidth = screenWidth;
    chat->m_nScreenHeight = screenHeight;
    chat->MoveToStep(0, s_pSysInfo);
    // Step 0 is the smallest layout: zooming out has nowhere to go, zooming in does.
    if (chat->m_pZoomOut)
        chat->m_pZoomOut->Disable(1);
    if (chat->m_pZoomIn)
        chat->m_pZoomIn->Disable(0);
    const bool fight = InFightStep();
    const SideTops tops = SideTopsFor(screenWidth, fight);
    const struct {
        wsDialogBase* window;
        int top;
    } sides[] = {{s_pChannelSelect, tops.select}, {s_pChannelConfig, tops.config}, {s_pFaceSelect, tops.faces}};
    // Only the top changes; left edge, width and height are kept. On a 1024 by 768 screen the tops
    // become 768 - 120 = 648 for the channel selection, 598 for the filter and 573 for the faces.
    for (const auto& s : sides)
        if (s.window)
            m_pManager->MoveWindow(s.window, s.window->m_tWndRect.left, screenHeight - s.top, s.window->Width(),
                                   s.window->Height(), 0);
    if (auto* select = static_cast<ChatChannelSelectDlg*>(s_pChannelSelect)) {
        select->m_nScreenWidth = screenWidth;
        select->m_nScreenHeight = screenHeight;
    }
    if (CChatChannelConfig* config = Config()) {
        config->m_nScreenWidth = screenWidth;
        config->m_nScreenHeight = screenHeight;
    }
    m_Input.Layout(fight ? 1 : 0);
}

void CUIChat::SaveAndReset() {
    if (CChatDlg* chat = Output()) {
        // The history goes as well as the visible text, otherwise the next RefreshOutput would
        // bring the old lines back.
        chat->m_History.Clear();
        if (chat->m_pOutput)
            chat->m_pOutput->Clear();
        if (SysInfoDlg* sys = SysInfo(); sys && sys->m_pOutput)
            sys->m_pOutput->Clear();
        if (chat->m_pTab)
            chat->m_pTab->SelectTab(0);
        chat->MoveToStep(0, s_pSysInfo);
        if (chat->m_pZoomOut)
            chat->m_pZoomOut->Disable(1);
        if (chat->m_pZoomIn)
            chat->m_pZoomIn->Disable(0);
        // A failed write is only logged, and the rest of the reset still runs.
        if (!chat->SaveFilters(CChatDlg::FilterFilePath()))
            ekReport(kLevelWarning, "CUIChat::SaveAndReset(): %s not written", CChatDlg::kFileName);
    }
    SetVisible(0);
    m_Sent.clear();
    m_nRecall = 0;
    ShowWindow(s_pChannelSelect, 0);
    // The channel number and its button images are set separately, so both must go back to 0
    // together.
    m_Input.m_nChannel = 0;
    m_Input.SetChannelImages(0, m_Input.IsLarge(InFightStep()));
}

// Posts to both the main and the fight scene, as nothing here tells which of them is running. It
// only asks: the windows, the sink and m_bClosed are unchanged on return.
void CUIChat::PostDetachRequest(int detach) {
    const ekRef<ITaskMgr> tasks(ekGetPublished<ITaskMgr>("ITaskMgr"));
    PostSceneEvent(tasks.get(), kEventMain, detach ? kMainDetachChat : kMainAttachChat, 0);
    PostSceneEvent(tasks.get(), kEventFight, detach ? kFightDetachChat : kFightAttachChat, 0);
}

// Control events.

int CUIChat::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    // A null dialog would match any window static that is itself null, as before Init.
    if (!dialog)
        return 0;
    if (dialog == s_pChatOutput) {
        OnChatOutputCommand(code, ctrlId, ctrl);
    } else if (dialog == s_pSysInfo) {
        if (code == kLinkClicked && SysInfo() && ctrl == SysInfo()->m_pOutput)
            OnLinkClicked(ctrl);
    } else if (dialog == s_pChatInput) {
        OnInputCommand(code, ctrlId);
    } else if (dialog == s_pChannelSelect) {
        // Button ids follow the channel numbers, so kFirstButtonId + 3 picks channel 3. Other ids
        // fall outside the range test and are ignored.
        const int c = ctrlId - ChatChannelSelectDlg::kFirstButtonId;
        if (code == wsButton::kNotifyClick && c >= 0 && c < kChatTalkChannels)
            OnChannelPicked(c);
    } else if (dialog == s_pFaceSelect) {
        OnFaceCommand(code, ctrlId, ctrl);
    } else if (dialog == s_pChannelConfig) {
        // A changed filter also applies to lines already received, hence the replay.
        if (code == wsCheckBox::kNotifyClick && Config() && Config()->OnBoxClicked(ctrlId))
            RefreshOutput();
    }
    return 0;
}

void CUIChat::OnChatOutputCommand(int code, int ctrlId, wsControl* ctrl) {
    CChatDlg* chat = Output();
    if (!chat)
        return;
    // Tested before the switch, and for every notification code the tab control sends.
    if (ctrl && ctrl == chat->m_pTab) {
        RefreshOutput();
        return;
    }
    switch (ctrlId) {
    case CChatDlg::kOutputId:
        if (code == kLinkClicked)
            OnLinkClicked(ctrl);
        break;
    case CChatDlg::kZoomInId: chat->Zoom(1, s_pSysInfo); break;
    case CChatDlg::kZoomOutId: chat->Zoom(-1, s_pSysInfo); break;
    case CChatDlg::kOutChatId: PostDetachRequest(1); break;
    case CChatDlg::kLockId:
        // A ticked lock stops the scrolling: state 1 gives SetAutoScroll(0).
        if (chat->m_pOutput && chat->m_pLockCheck)
            chat->m_pOutput->SetAutoScroll(chat->m_pLockCheck->GetState() == 0 ? 1 : 0);
        break;
    case CChatDlg::kConfigCheckId:
        if (chat->m_pConfigCheck && chat->m_pConfigCheck->GetState() == 1) {
            if (CChatChannelConfig* config = Config())
                config->ShowFor(chat->CurrentTab());
        } else {
            ShowWindow(s_pChannelConfig, 0);
        }
        break;
    default: break;
    }
}

void CUIChat::OnLinkClicked(wsControl* output) {
    auto* chatOutput = dynamic_cast<wsChatOutput*>(output);
    if (!chatOutput)
        return;
    const std::string link = chatOutput->GetClickedLinkText();
    // Copied first, so the link is on the clipboard even when no messenger interface exists.
    CopyTextToClipboard(link);
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->OpenChatWith(link.c_str());
}

void CUIChat::OnInputCommand(int code, int ctrlId) {
    switch (ctrlId) {
    case ChatInputBar::kEditId:
        if (code == wsMultiEdit::kNotifyFocus && m_World.help)
            m_World.help->OnChatEvent();
        else if (code == wsMultiEdit::kNotifyEnter)
            SubmitInput();
        break;
    case ChatInputBar::kSendId:
        if (code == wsButton::kNotifyClick)
            SubmitInput();
        break;
    case ChatInputBar::kSwitchId:
        if (code != wsButton::kNotifyClick)
            break;
        // The closed branch posts a request and opens nothing itself; OpenChat is what sets
        // m_bClosed back to 0.
        if (m_Input.m_bClosed)
            PostDetachRequest(0);
        else
            CloseChat();
        break;
    case ChatInputBar::kChannelCheckId:
        if (m_Input.m_pChannelCheck)
            ShowWindow(s_pChannelSelect, m_Input.m_pChannelCheck->GetState() == 1 ? 1 : 0);
        break;
    case ChatInputBar::kEmotionId:
        if (m_Input.m_pEmotion)
            ShowWindow(s_pFaceSelect, m_Input.m_pEmotion->GetChecked() ? 1 : 0);
        break;
    default: break;
    }
}

// Sets the channel for typed lines, then checks that the current tab would show it. If not, it
// moves to that channel's own tab, provided there is one.
void CUIChat::OnChannelPicked(int channel) {
    ShowWindow(s_pChannelSelect, 0);
    m_Input.SetChannelImages(channel, m_Input.IsLarge(InFightStep()));
    m_Input.m_nChannel = channel;
    CChatDlg* chat = Output();
    if (!chat)
        return;
    const ChatTabFilter& tab = chat->CurrentTab();
    // No tab change is needed when the tab takes all channels, belongs to this one or has its flag
    // set. The flag is read last, once the two cheaper cases are ruled out.
    if (tab.channel == ChatTabFilter::kAll || tab.channel == channel || tab.flags[size_t(channel)] == 1)
        return;
    const int to = chat->TabOfChannel(channel);
    if (to >= 0 && chat->m_pTab) {
        chat->m_pTab->SelectTab(to);
        RefreshOutput();
    }
}

void CUIChat::OnFaceCommand(int code, int ctrlId, wsControl* ctrl) {
    ChatSelectFaceDlg* faces = Faces();
    if (!faces)
        return;
    if (ctrlId == ChatSelectFaceDlg::kListId) {
        if (faces->m_nPicked >= 0) {
            const char* name = ChatFaceCache::GetFaceName(faces->m_nPicked);
            // Reset at once, so that a later event from the list doesn't insert the same face
            // again.
            faces->m_nPicked = -1;
            if (m_Input.m_pEdit && name) {
                // The face goes in as its readable name; SendTyped encodes such names when the
                // line is sent.
                m_Input.m_pEdit->AppendString(name);
                if (m_Input.m_pWindow)
                    m_Input.m_pWindow->SetFocusCtrl(m_Input.m_pEdit);
            }
        }
        ShowWindow(s_pChannelSelect, 0);
    }
    // The dialog gets every notification, including those of the list handled above, and only
    // after m_nPicked has been read.
    faces->OnCtrlNotify(code, ctrlId, ctrl);
}
