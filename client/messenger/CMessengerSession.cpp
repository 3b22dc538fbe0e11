/*
 * Runs the in-game messenger as one shared session: its windows, its server connection and its
 * contacts. Init builds the windows once; SetLoginInfo then stores the credentials that Reconnect
 * uses to connect and log in. After that, Poll feeds received packets to OnPacket, while input and
 * dialog events arrive through OnInputEvent and OnDlgCommand. The m_AllContacts list owns the
 * contacts, and the friend, stranger and black lists as well as the chat dialogs only point into
 * it, so it must be cleared after them. Logout empties all of this but keeps the windows Init
 * built for the next login.
 */
#include "client/messenger/CMessengerSession.h"

#include <algorithm>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/messenger/MessengerFiles.h"
#include "client/messenger/MessengerRecords.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/net/ProxySettings.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ITaskMgr.h"
#include "include/I3DAudio.h"
#include "include/ISysConfig.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/core/wsKeyState.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Null until the first GetInstance and again after DestroyInstance; a session made afterwards
// starts blank and needs Init again.
CMessengerSession* g_pSession = nullptr;

// A keyboard scan code, so the shortcut is tied to the key's position and not to the character the
// layout gives it.
constexpr int kScanZ = 0x2C;
constexpr size_t kMaxNameBytes = 16;

// The audio service is looked up on each call, and without one the sound is skipped.
void PlaySound(const char* file) {
    if (const ekRef<I3DAudio> audio = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio")))
        audio->PlaySound(file, 0);
}

}  // namespace

CMessengerSession::CMessengerSession() = default;

CMessengerSession::~CMessengerSession() {
    WipePassword();
    m_Client.Close();
    for (UIQChatDialog* dialog : m_ChatDialogs)
        if (m_pWndMgr)
            m_pWndMgr->TDestroyWindow(dialog);
    m_ChatDialogs.clear();
    // The filter must go before the object does, or the task manager would go on calling a deleted
    // session. The pointer is null if RemoveInputFilter ran earlier.
    if (m_pTaskMgr)
        m_pTaskMgr->RemoveMessageFilter(this);
}

CMessengerSession* CMessengerSession::GetInstance() {
    if (!g_pSession)
        g_pSession = new CMessengerSession();
    return g_pSession;
}

void CMessengerSession::DestroyInstance() {
    delete g_pSession;
    g_pSession = nullptr;
}

// Covers the whole buffer, not just the current text, so no tail of a longer earlier password
// remains.
void CMessengerSession::WipePassword() { ekWipeMemory(m_szPassword, sizeof m_szPassword); }

// Creates and builds one window, sets its group and makes this session its listener. A null result
// means creation or building failed and has been reported; Init stops at the first one.
template <class T>
T* CMessengerSession::MakeWindow(const char* name, int x, int y, int w, int h, wsDialogBase* parent, int group,
                                 const char* createFailed, const char* buildFailed) {
    T* window = m_pWndMgr->TCreateWindow<T>(name, 0, x, y, w, h, parent);
    if (!window) {
        ekReport(kLevelWarning, "%s", createFailed);
        return nullptr;
    }
    if (!window->Build()) {
        ekReport(kLevelWarning, "%s", buildFailed);
        return nullptr;
    }
    window->m_btGroup = uint8_t(group);
    window->m_pListener = this;
    return window;
}

int CMessengerSession::Init(wsWndMgr* windows, ITaskMgr* tasks) {
    // The window manager pointer doubles as the mark of an earlier call, which keeps a second call
    // from building the windows again.
    if (m_pWndMgr) {
        ekReport(0, "OVA alert init");
        return 1;
    }
    if (!windows)
        return 0;
    m_pWndMgr = windows;
    const ekRect& desk = windows->GetDesktopRect();
    const int W = desk.right - desk.left, H = desk.bottom - desk.top;
    wsDialogBase* desktop = windows->GetDesktop();
    // Most positions are offsets from the right and bottom edges of the desktop. On 1024 by 768
    // the friend list lands at x 857, flush with the right edge, and y 159, centred vertically.
    if (!(m_pFriendList = MakeWindow<UIQMainPanel>("FriendLIst", W - 167, (H - 450) / 2, 167, 450, nullptr, 13,
                                                   "初始化好友列表出错", "初始化好友列表出错")))
        return 0;
    m_pFriendList->BindLists(&m_Friends, &m_Strangers, &m_Black);
    if (!(m_pMessageTip = MakeWindow<UIQChatListDlg>("MessageTip", W - 170, 69, 111, 114, nullptr, 4,
                                                     "Create MessageTip Failed!", "Init OVA MessageTip Failed!")))
        return 0;
    m_pMessageTip->BindChats(&m_ChatDialogs);
    if (!(m_pAddFriend = MakeWindow<UIAddFriendDlg>("AddFriend", W - 215, H - 125, 211, 95, nullptr, 12,
                                                    "Create Windows AddFriend Failed!", "Init AddFriend Failed!")))
        return 0;
    if (!(m_pAddConfirm = MakeWindow<uiqconfirm>("m_pAddConfirm", W - 215, H - 125, 211, 95, nullptr, 12,
                                                 "Create Windows m_pAddConfirm Failed!", "Init m_pAddConfirm Failed!")))
        return 0;
    if (!(m_pSendMsg = MakeWindow<UIQSendMsgBox>("m_pSendMsg", W - 504, H - 240, 266, 205, nullptr, 12,
                                                 "Create Windows m_pSendMsg Failed!", "Init m_pAddConfirm Failed!")))
        return 0;
    if (!(m_pFindList = MakeWindow<UIQFindList>("m_pFndlist", W - 385, H - 206, 233, 178, nullptr, 12,
                                                "Create Windows m_pFindList Failed!", "Init m_pFindList Failed!")))
        return 0;
    // This box has the friend list as its parent, so the friend list must be made first.
    if (!(m_pAffirmBox = MakeWindow<UIAffirmBox>("AffirmBox", W - 215, H - 125, 211, 95, m_pFriendList, 12,
                                                 "Create Affirm Box Failed", "Create Affirm Box Failed")))
        return 0;
    if (!(m_pSmsAffirm = MakeWindow<UIQSMSSendAffirmBox>("SMSAffirmBox", 585, 450, 211, 95, desktop, 0,
                                                         "Create Affirm Box Failed", "Create Affirm Box Failed")))
        return 0;
    if (!(m_pFindDialog = MakeWindow<UIQFindDlg>("m_pFindDialog", W - 316, H - 132, 164, 104, nullptr, 12,
                                                 "Create Windows m_pFindDialog Failed!", "Init m_pFindDialog Failed!")))
        return 0;
    if (!(m_pFriendPop = MakeWindow<QQPopupMenu>("FriendPopMenu", 20, 0, 71, 86, nullptr, 0,
                                                 "OVA Create Windows m_pFriendPopMenu  Failed!",
                                                 "OVA Create Windows m_pFriendPopMenu  Failed!")))
        return 0;
    if (!(m_pTempPop = MakeWindow<QQPopupMenu>("TempPopMenu", 20, 0, 71, 86, nullptr, 0, "Create Temp Pop Failed",
                                               "Create Temp Pop Failed")))
        return 0;
    if (!(m_pBlackPop = MakeWindow<QQPopupMenu>("BlackPopMenu", 20, 0, 71, 86, nullptr, 0, "Create Black Pop Failed",
                                                "Create Black Pop Failed")))
        return 0;
    if (!(m_pMyRemark = MakeWindow<UIMyRemarkDlg>("MyRemark", 10, 10, 214, 148, desktop, 0, "Create MyRemark Failed",
                                                  "Create MyRemark Failed")))
        return 0;
    // The task manager is optional; without one no filter is registered, and input doesn't reach
    // OnInputEvent by that route.
    if (tasks) {
        m_pTaskMgr = tasks;
        tasks->AddMessageFilter(this);
    }
    // Set last, so OnDlgCommand ignores events that arrive while the windows are still being
    // built.
    m_bInitialised = 1;
    return 1;
}

// To be called before the task manager goes away. Only the manager the filter was added to is
// accepted, and clearing the pointer keeps the destructor from using it later.
void CMessengerSession::RemoveInputFilter(ITaskMgr* tasks) {
    if (tasks && tasks == m_pTaskMgr) {
        tasks->RemoveMessageFilter(this);
        m_pTaskMgr = nullptr;
    }
}

// The wipe comes before the copy so that a shorter password leaves nothing of the former one
// behind it. The copy takes at most one byte less than the buffer and never writes the last byte.
void CMessengerSession::SetLoginInfo(const char* account, const char* password, int mode) {
    m_strAccount = account ? account : "";
    WipePassword();
    if (password)
        std::memcpy(m_szPassword, password, strnlen(password, sizeof m_szPassword - 1));
    m_nLoginMode = mode;
}

void CMessengerSession::Connect(const char* name, uint32_t id) { Reconnect(name ? name : "", id); }

// Returns 1 even when the connection failed, so that callers must read m_bConnected for the
// outcome. SendLogin wipes the password, so a further login that is to carry one needs
// SetLoginInfo first.
int CMessengerSession::Reconnect(const std::string& name, uint32_t id) {
    m_strName = name;
    m_nCharacterId = id;
    SetInGame(1);
    // Idle time counts from the game's entry, not from the program's start.
    m_nLastInput = ekGetTime();
    m_bConnecting = 1;
    if (ConnectServer()) {
        m_bConnected = 1;
        SendLogin(name, id);
    } else {
        ekReport(0, "OVA Try ReConnect Failed!");
        m_bConnected = 0;
    }
    m_bConnecting = 0;
    return 1;
}

// The server address has no fallback: without the config service or the address the result is 0.
// Only the port has a default.
int CMessengerSession::ConnectServer() {
    const ekRef<ISysConfig> config = ekRef<ISysConfig>(ekGetPublished<ISysConfig>("ISysConfig"));
    if (!config)
        return 0;
    char address[32] = {};
    if (!config->GetString("QQ", "IP", address, sizeof address))
        return 0;
    // Room for five digits and the ending zero, enough for the highest port, 65535.
    char portText[6] = {};
    long port = 0;
    if (config->GetString("QQ", "PORT", portText, sizeof portText))
        port = std::strtol(portText, nullptr, 10);
    // Catches a missing entry and text that isn't a number, both of which leave 0, as well as
    // values beyond 16 bits such as 70000.
    if (port <= 0 || port > 0xFFFF)
        port = kDefaultPort;
    ProxySettings proxy;
    const bool viaProxy = ReadProxySettings(config.get(), &proxy);
    ekReport(0, "连接OVA服务器:%s,port:[%d]", address, int(port));
    // The proxy has to be set before Connect, which is the call that opens the connection.
    if (viaProxy)
        m_Client.SetProxy(proxy.type, proxy.address.c_str(), proxy.port);
    return m_Client.Connect(address, uint16_t(port)) ? 1 : 0;
}

// An empty account sends nothing. Each way out has wiped the password, and the login time is taken
// only when the packet was built and sent.
int CMessengerSession::SendLogin(const std::string& name, uint32_t id) {
    m_strName = name;
    m_nCharacterId = id;
    if (m_strAccount.empty()) {
        WipePassword();
        return 0;
    }
    const int sent = BuildLoginPacket(name, m_strAccount, id);
    // The messenger needs the password for this record only.
    WipePassword();
    if (!sent)
        return 0;
    m_nLoginTime = ekGetTime();
    return 1;
}

// Handles at most one packet per call, so it has to be called regularly; the idle check runs each
// time, even when no packet waits.
void CMessengerSession::Poll() {
    const uint32_t now = ekGetTime();
    // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFFB to 5 it
    // gives 10. Only an online player is switched to away.
    if (now - m_nLastInput > kAwayAfterMs && m_nStatus == kStatusOnline && !m_bAutoAway) {
        SetStatus(kStatusAway);
        // Marks the away state as automatic, so that OnInputEvent ends this one but leaves an away
        // state the user chose.
        m_bAutoAway = 1;
    }
    const intptr_t packet = m_Client.GetPacket();
    if (packet == CKelGameClient::kNoPacket)
        return;
    if (packet == CKelGameClient::kClosedPacket) {
        ekReport(0, "服务器主动关闭连接。");
        // Disconnect must see the old status, since it shows its notice only when the status isn't
        // yet offline.
        Disconnect();
        m_nStatus = kStatusOffline;
        return;
    }
    const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
    OnPacket(header.wType, CKelGameClient::PacketRecord(packet), header.RecordLength());
    // The record lies inside the packet, so it may be freed only after OnPacket returns, and a
    // handler must copy what it wants to keep.
    m_Client.FreePacket(packet);
}

// Key presses and mouse movement count as activity; other messages don't reset the idle time. The
// result is 1 only when Ctrl+Z brought up a chat.
int CMessengerSession::OnInputEvent(const platform::Message& message) {
    if (!m_bEnabled)
        return 0;
    const bool key = message.type == platform::MessageType::kKeyDown;
    if (key || message.type == platform::MessageType::kMouseMove) {
        m_nLastInput = ekGetTime();
        if (m_nStatus == kStatusAway && m_bAutoAway) {
            SetStatus(kStatusOnline);
            m_bAutoAway = 0;
        }
    }
    // ShowCurrentChat stands last because it acts: it may open a dialog, which must happen only
    // once the key combination has matched.
    if (key && message.scanCode == kScanZ && wsIsCtrlHeld() && ShowCurrentChat())
        return 1;
    return 0;
}

// The new status is stored before it is sent and stays stored if sending fails; the failure is
// only reported. Repeating the current status sends nothing.
int CMessengerSession::SetStatus(int status) {
    if (status == m_nStatus)
        return 1;
    m_nStatus = status;
    RequestRecord r = messengerrecords::Status(m_strName, status);
    if (!Send(r, QQ_C_TYPE_STATUSCHANGE))
        ekReport(kLevelError, "Send statuschangepkt Packet Error!");
    return 1;
}

// Contacts stay in their lists but all turn offline, and open chats redraw their titles. The
// notice is skipped when the status is already offline, which is why Logout closes without one.
void CMessengerSession::Disconnect() {
    if (m_nStatus != kStatusOffline)
        ShowNotice(GAME_TEXT("STR_Q_DISCONN"), kDisconnectNoticeMs);
    for (const auto& contact : m_AllContacts) {
        contact->status = kStatusOffline;
        if (contact->chatDialog)
            contact->chatDialog->RefreshTitle();
    }
    m_nStatus = kStatusOffline;
    m_bConnected = 0;
    m_Client.Close();
}

void CMessengerSession::Logout() {
    ResetAll();
    if (m_nStatus != kStatusOffline)
        SetStatus(kStatusOffline);
    Disconnect();
    SetInGame(0);
}

// Returns the session to its state before login. Windows from Init are at most hidden, while chat
// dialogs are destroyed.
void CMessengerSession::ResetAll() {
    for (UIQChatDialog* dialog : m_ChatDialogs) {
        // A dialog in the list may already be gone from the window manager, so it is checked
        // before being shown or destroyed.
        if (m_pWndMgr && m_pWndMgr->IsWindow(dialog)) {
            m_pWndMgr->ShowWindow(dialog, 0);
            m_pWndMgr->TDestroyWindow(dialog);
        }
    }
    m_ChatDialogs.clear();
    m_Friends.clear();
    m_Black.clear();
    m_Strangers.clear();
    m_Service.clear();
    // Frees the contacts, so it comes after the dialogs and the lists that hold plain pointers to
    // them.
    m_AllContacts.clear();
    m_strMenuContact.clear();
    for (MessengerWindow* w : std::initializer_list<MessengerWindow*>{m_pFriendList, m_pMessageTip, m_pAddFriend,
                                                                     m_pAddConfirm, m_pSendMsg, m_pFindDialog,
                                                                     m_pFindList})
        Hide(w);
    m_strAccount.clear();
    m_strName.clear();
    WipePassword();
    m_nCharacterId = 0;
    m_strCurrentPartner.clear();
    m_nHeadImage = kNoHeadImage;
    if (m_pWndMgr)
        for (wsDialogBase* w : m_pWndMgr->GetNormalList())
            if (UIHeadImage* head = dynamic_cast<UIHeadImage*>(w); head && head->m_pMessageButton)
                head->m_pMessageButton->SetCaption("");
    UpdateAlert();
}

void CMessengerSession::Hide(wsDialogBase* window) {
    if (Live(window))
        m_pWndMgr->ShowWindow(window, 0);
}

// The sound is chosen from the visibility before the switch: one for closing a visible list,
// another for opening it.
void CMessengerSession::ToggleFriendList() {
    if (!m_bEnabled || !Live(m_pFriendList))
        return;
    const int visible = wsIsWindowVisible(m_pFriendList);
    PlaySound(visible ? "sound\\8050139.wav" : "sound\\8050101.wav");
    m_pWndMgr->ShowWindow(m_pFriendList, visible ? 0 : 1);
}

void CMessengerSession::ToggleChatList() {
    if (!Live(m_pMessageTip))
        return;
    m_pWndMgr->ShowWindow(m_pMessageTip, wsIsWindowVisible(m_pMessageTip) ? 0 : 1);
}

int CMessengerSession::ShowFriendList() {
    if (Live(m_pFriendList))
        m_pWndMgr->ShowWindow(m_pFriendList, 1);
    return 1;
}

int CMessengerSession::ShowChatList() {
    if (Live(m_pMessageTip))
        m_pWndMgr->ShowWindow(m_pMessageTip, 1);
    return 1;
}

void CMessengerSession::HideChatList() { Hide(m_pMessageTip); }

// Shifts the window back when it would cross the right or bottom edge: on a desktop 1024 wide, x
// 900 would end at 1114 and becomes 810. The 214 by 148 size repeats the one in Init, and the two
// must agree.
void CMessengerSession::ShowMyRemarkAt(int x, int y) {
    if (!Live(m_pMyRemark))
        return;
    const ekRect& desk = m_pWndMgr->GetDesktopRect();
    const int W = desk.right - desk.left, H = desk.bottom - desk.top;
    if (x + 214 > W)
        x = W - 214;
    if (y + 148 > H)
        y = H - 148;
    m_pWndMgr->MoveWindow(m_pMyRemark, x, y, 214, 148, 0);
    m_pWndMgr->ShowWindow(m_pMyRemark, 1);
}

// A name already among the friends is answered locally with a notice and 0. A result of 1 means
// the request went out, not that it was accepted.
int CMessengerSession::AddFriendRequest(const char* name) {
    const std::string who = name ? name : "";
    for (const MessengerContact* c : m_Friends)
        if (c->name == who) {
            ShowNotice((std::string(GAME_TEXT("STR_Q_ADD_TIP1")) + " " + who + " " + GAME_TEXT("STR_Q_ADD_TIP2")).c_str());
            return 0;
        }
    if (SendAddFriend(who))
        return 1;
    ShowNotice(GAME_TEXT("STR_Q_MY_OFFLINE"));
    return 0;
}

int CMessengerSession::OpenChat(const char* name) {
    // Counts bytes, not characters, and looks at no more than 17 of them: 16 pass, a 17th refuses
    // the name.
    if (!name || strnlen(name, kMaxNameBytes + 1) > kMaxNameBytes)
        return 0;
    UIQChatDialog* dialog = OpenChatDialog(name);
    if (!dialog)
        return 0;
    m_pWndMgr->ShowWindow(dialog, 1);
    dialog->FocusInput();
    return 1;
}

// The partner is the one RefreshChatTip last noted. Unlike OpenChat, this leaves the input focus
// alone.
int CMessengerSession::ShowCurrentChat() {
    if (m_strCurrentPartner.empty())
        return 0;
    UIQChatDialog* dialog = OpenChatDialog(m_strCurrentPartner);
    if (!dialog)
        return 0;
    m_pWndMgr->ShowWindow(dialog, 1);
    return 1;
}

int CMessengerSession::GetUnreadCount() {
    int n = 0;
    for (const UIQChatDialog* dialog : m_ChatDialogs)
        n += dialog->m_nUnread;
    return n;
}

// The pointer leads into the contact's own text, so it holds only until the remark changes or the
// contact is removed. An unknown name and an empty remark both give null.
const char* CMessengerSession::GetRemark(const char* name) {
    const MessengerContact* c = name ? FindContact(name) : nullptr;
    return c && !c->remark.empty() ? c->remark.c_str() : nullptr;
}

int CMessengerSession::SetContactInfo(int characterId, int level, int profession) {
    for (const auto& c : m_AllContacts)
        if (c->characterId == characterId) {
            c->level = level;
            c->profession = profession;
            if (c->chatDialog)
                c->chatDialog->RefreshInfo();
            return 1;
        }
    return 0;
}

// The window is shown at once, without waiting for the server's answer or checking that the
// request was sent.
int CMessengerSession::RequestSendMsgInfo() {
    RequestRecord r = messengerrecords::Zeros(1);
    Send(r, QQ_C_TYPE_SENDMSGINFO);
    if (Live(m_pSendMsg))
        m_pWndMgr->ShowWindow(m_pSendMsg, 1);
    return 1;
}

UIQChatDialog* CMessengerSession::FindChatDialog(const std::string& name) const {
    for (UIQChatDialog* dialog : m_ChatDialogs)
        if (dialog->Contact() && dialog->Contact()->name == name)
            return dialog;
    return nullptr;
}

// Keeps one dialog per partner: an existing one is returned as it is, otherwise a new one is
// built, bound and listed. Showing it is left to the caller. A dialog that fails to build is
// destroyed and never enters the list.
UIQChatDialog* CMessengerSession::OpenChatDialog(const std::string& name) {
    if (UIQChatDialog* found = FindChatDialog(name))
        return found;
    if (!m_pWndMgr)
        return nullptr;
    UIQChatDialog* dialog = m_pWndMgr->TCreateWindow<UIQChatDialog>("ChatDlg", 0, m_nNextChatX, m_nNextChatY, 266, 353);
    if (!dialog) {
        ekReport(kLevelWarning, "Create Chat Dialog Failed!");
        return nullptr;
    }
    if (!dialog->Build()) {
        ekReport(kLevelWarning, "Chat Dialog Init Failed!");
        m_pWndMgr->TDestroyWindow(dialog);
        return nullptr;
    }
    dialog->m_pListener = this;
    m_OwnInfo.name = m_strName;
    // A picture number outside 0 to 24, such as one not yet set, falls back to 0.
    m_OwnInfo.headImage = m_nHeadImage >= 0 && m_nHeadImage < 25 ? m_nHeadImage : 0;
    dialog->SetOwnInfo(&m_OwnInfo);
    MessengerContact* contact = FindContact(name);
    // A partner not known yet becomes a stranger contact, so that the dialog has something to bind
    // to while the server is asked for the details.
    if (!contact) {
        auto made = std::make_unique<MessengerContact>();
        made->SetName(name);
        made->origin = 2;
        made->relation = kRelationStranger;
        // Ownership moves into AddContact and made is empty afterwards, so the returned pointer
        // has to be used from here on.
        contact = AddContact(std::move(made), &m_Strangers);
        SortContacts(&m_Strangers);
        RequestContactInfo(name);
    }
    dialog->Bind(contact);
    // Whatever text the dialog holds after binding counts as logged, so AppendChatLog doesn't
    // write it again.
    dialog->MarkLogged();
    m_ChatDialogs.push_back(dialog);
    return dialog;
}

int CMessengerSession::SendText(const std::string& text, const std::string& name) {
    // The word filter runs before sending, so the packet carries the masked text.
    if (!SendChatMessage(name, GetWordFilter().MaskWords(text))) {
        ShowNotice(GAME_TEXT("STR_Q_MY_OFFLINE"));
        return 0;
    }
    return 1;
}

// The front of the list is the chat opened earliest. With no chats open it returns early and keeps
// the last partner, so Ctrl+Z can open that chat again.
void CMessengerSession::RefreshChatTip() {
    if (m_ChatDialogs.empty() || !m_ChatDialogs.front()->Contact() || !m_pWndMgr)
        return;
    const MessengerContact* partner = m_ChatDialogs.front()->Contact();
    for (wsDialogBase* w : m_pWndMgr->GetNormalList())
        if (UIHeadImage* head = dynamic_cast<UIHeadImage*>(w); head && head->m_pMessageButton)
            head->m_pMessageButton->SetCaption(partner->displayName);
    // The head image shows the display name, but the partner is kept by name because
    // FindChatDialog and FindContact compare that.
    m_strCurrentPartner = partner->name;
}

// Writes only what was added since the last write; having nothing to write counts as success.
int CMessengerSession::AppendChatLog(const std::string& name) {
    UIQChatDialog* dialog = FindChatDialog(name);
    if (!dialog)
        return 0;
    const std::string text = dialog->UnloggedText();
    if (text.empty())
        return 1;
    if (!messengerfiles::AppendLog(m_strName, name, text))
        return 0;
    // Reached only after a successful write, so text from a failed one is tried again next time.
    dialog->MarkLogged();
    return 1;
}

MessengerContact* CMessengerSession::FindContact(const std::string& name) const {
    for (const auto& c : m_AllContacts)
        if (c->name == name)
            return c.get();
    return nullptr;
}

void CMessengerSession::SetMessagesDisabled(const std::string& name, int flag) {
    if (MessengerContact* c = FindContact(name))
        c->messagesDisabled = flag;
    else
        ekReport(kLevelWarning, "Disabled No Exists Cache User!");
}

int CMessengerSession::IsMessagesDisabled(const std::string& name) const {
    const MessengerContact* c = FindContact(name);
    return c ? c->messagesDisabled : 0;
}

// The setting is written to file even for a name without a contact; the copy in memory changes
// only if there is one.
void CMessengerSession::WritePopMsg(const std::string& name, int value) {
    messengerfiles::WritePopMsg(m_strName, name, value);
    if (MessengerContact* c = FindContact(name))
        c->popUp = value;
}

int CMessengerSession::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (!m_bInitialised)
        return 0;
    // The handlers are tried in turn until one returns nonzero; OnBoxEvent gets what the first two
    // refuse.
    if (!OnFriendListEvent(dialog, code, ctrlId, ctrl) && !OnChatDialogEvent(dialog, code, ctrlId, ctrl))
        OnBoxEvent(dialog, code, ctrlId);
    // Both run after each event, whoever handled it, since a handler may have opened, read or
    // closed a chat.
    UpdateAlert();
    RefreshChatTip();
    return 1;
}

void CMessengerSession::ShowNotice(const char* text, uint32_t ms) { wsMessageBoxDlg::ShowNotice(text, int(ms), 0); }
