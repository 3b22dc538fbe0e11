// The in-game messenger: its own connection to the messenger server, the
// contacts in their lists, the messenger's windows and its state, reached
// by the rest of the client through IQQSystem. Everything runs on the
// main thread; the connection's receive thread only queues packets.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/messenger/MessengerContact.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/net/CKelGameClient.h"
#include "ui/core/wsMainWindow.h"  // the main window's messages and their filters
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

class MessengerWindow;
class UIAddFriendDlg;
class UIAffirmBox;
class UIMyRemarkDlg;
class UIQChatDialog;
class UIQChatListDlg;
class UIQFriendList;
class UIQFaceICO;
class UIQFindDlg;
class UIQFindList;
class UIQMainPanel;
class UIQSMSSendAffirmBox;
class UIQSendMsgBox;
class QQPopupMenu;
class uiqconfirm;
class RequestRecord;

// More unread messages first, then the partners' names in descending
// byte order.
bool ChatDialogLess(const UIQChatDialog* a, const UIQChatDialog* b);

class CMessengerSession final : public IDlgListener, public IQQSystem, private platform::MessageFilter {
public:
    enum : uint32_t { kAwayAfterMs = 180000, kNoHeadImage = 0xFFFF, kNoticeMs = 5000, kDisconnectNoticeMs = 1000 };
    enum { kDefaultPort = 8485, kFirstChatX = 315, kFirstChatY = 101 };

    CMessengerSession();
    ~CMessengerSession();
    CMessengerSession(const CMessengerSession&) = delete;
    CMessengerSession& operator=(const CMessengerSession&) = delete;

    // The process-wide session, made on the first call.
    static CMessengerSession* GetInstance();
    // Destroys it (the shut-down).
    static void DestroyInstance();

    // IQQSystem.
    void Logout() override;
    void SetLoginInfo(const char* account, const char* password, int mode) override;
    void Connect(const char* name, uint32_t id) override;
    void SetOwnRole(int sex, int level, int profession) override;
    void SetAutoSaveMsg(int on) override { m_bSaveChatLog = on; }
    void PostBoardMessage(const char* text) override { SendBoardMessage(text); }
    void Poll() override;
    void SetInGame(int flag) override { m_bEnabled = flag; }
    void ToggleFriendList() override;
    void ToggleMessengerPanel() override { ToggleChatList(); }
    int GetUnreadCount() override;
    void AddFriend(const char* name) override { AddFriendRequest(name); }
    void OpenChatWith(const char* name) override { OpenChat(name); }
    int Init(wsWndMgr* windows, ITaskMgr* tasks) override;
    void RemoveInputFilter(ITaskMgr* tasks) override;
    int ShowFriendList() override;
    int ShowChatList() override;
    void HideChatList() override;
    void ShowMyRemarkAt(int x, int y) override;
    int SendUserQuery(const char* name) override;
    const char* GetRemark(const char* name) override;
    int SendMyRemark(const char* text) override;
    int ShowCurrentChat() override;
    int GetHeadImageIndex() override { return m_nHeadImage; }
    int RequestAccountLock() override;
    void ResetAll() override;
    int SetContactInfo(int characterId, int level, int profession) override;
    int RequestSendMsgInfo() override;
    int SetStatus(int status) override;
    int SendTextRequest(const char* text) override;

    // The same operations under their own names.
    int AddFriendRequest(const char* name);
    int OpenChat(const char* name);
    void ToggleChatList();
    int SendBoardMessage(const char* text);

    // The window events of every messenger window.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    // The events of the add, answer, send and search boxes; false for
    // another window.
    bool OnBoxEvent(wsDialogBase* dialog, int code, int ctrlId);
    // The events of a chat dialog and of the chat list; false for another
    // window.
    bool OnChatDialogEvent(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl);
    void ShowFacePicker(UIQChatDialog* dialog);
    void ShowFriendRemark(UIQChatDialog* dialog);
    // What the chat dialogs show of the player himself.
    void SetOwnInfo(const MessengerOwnInfo& own) { m_OwnInfo = own; }
    // The events of the friend list, its menus and its confirmation box;
    // false for another window.
    bool OnFriendListEvent(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl);
    // What a confirmed action does to the contact: 1 remove the friend, 2
    // and 7 black-list, 3 off the black list, 4 and 5 messages off and on,
    // 6 off the black list and asked to be a friend. 0 for an empty name.
    int ConfirmAction(const std::string& name, int action);
    // A window message before the game sees it; 1 consumes it (Ctrl+Z).
    int OnInputEvent(const platform::Message& message);

    // One received packet.
    void OnPacket(uint16_t type, const unsigned char* record, size_t size);

    // Internal operations of the messenger's windows.
    UIQChatDialog* OpenChatDialog(const std::string& name);
    UIQChatDialog* FindChatDialog(const std::string& name) const;
    void Disconnect();
    int SendText(const std::string& text, const std::string& name);
    void RefreshChatTip();
    // Appends what the contact's chat dialog has not written yet to its
    // chat log; 1 when there was nothing new or it was written.
    int AppendChatLog(const std::string& name);

    // Request builders; 1 sent.
    int BuildLoginPacket(const std::string& name, const std::string& account, uint32_t id);
    int RequestFriendList();
    int RequestUserInfo(const std::string& name);
    int SendAddFriend(const std::string& name);
    int SendRemoveFriend(const std::string& name);
    int SendAddFriendAnswer(const std::string& requester, int answer);
    int SendUserSearch(const std::string& text, int kind, int page);
    int SendChatMessage(const std::string& receiver, const std::string& text);
    int SendAddBlack(const std::string& name);
    int SendRemoveBlack(const std::string& name);
    int RequestContactInfo(const std::string& name);

    MessengerContact* FindContact(const std::string& name) const;
    void SetMessagesDisabled(const std::string& name, int flag);
    int IsMessagesDisabled(const std::string& name) const;
    void WritePopMsg(const std::string& name, int value);

    // What tests and the windows read.
    int IsConnected() const { return m_bConnected; }
    int IsEnabled() const { return m_bEnabled; }
    int GetStatus() const { return m_nStatus; }
    const std::string& GetAccount() const { return m_strAccount; }
    // Whether a password is held (only until the login went out).
    bool HoldsPassword() const { return m_szPassword[0] != 0; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetCurrentPartner() const { return m_strCurrentPartner; }
    const std::string& GetServiceName() const { return m_strServiceName; }
    const ContactList& Friends() const { return m_Friends; }
    const ContactList& Black() const { return m_Black; }
    const ContactList& Strangers() const { return m_Strangers; }
    const ContactList& Service() const { return m_Service; }
    const std::vector<std::unique_ptr<MessengerContact>>& AllContacts() const { return m_AllContacts; }
    const std::vector<UIQChatDialog*>& ChatDialogs() const { return m_ChatDialogs; }
    CKelGameClient& GetClient() { return m_Client; }
    UIQMainPanel* m_pFriendList = nullptr;
    UIQChatListDlg* m_pMessageTip = nullptr;
    UIAddFriendDlg* m_pAddFriend = nullptr;
    uiqconfirm* m_pAddConfirm = nullptr;
    UIQSendMsgBox* m_pSendMsg = nullptr;
    UIQFindList* m_pFindList = nullptr;
    UIAffirmBox* m_pAffirmBox = nullptr;
    UIQSMSSendAffirmBox* m_pSmsAffirm = nullptr;
    UIQFindDlg* m_pFindDialog = nullptr;
    QQPopupMenu* m_pFriendPop = nullptr;
    QQPopupMenu* m_pTempPop = nullptr;
    QQPopupMenu* m_pBlackPop = nullptr;
    UIMyRemarkDlg* m_pMyRemark = nullptr;
    UIQFaceICO* m_pFaceDialog = nullptr;

private:
    bool PreTranslate(const platform::Message& message) override { return OnInputEvent(message) != 0; }
    int Reconnect(const std::string& name, uint32_t id);
    int ConnectServer();
    int SendLogin(const std::string& name, uint32_t id);
    // Sends and frees the record; 0 for a record that failed to build.
    int Send(RequestRecord& record, uint16_t type);
    void WipePassword();
    template <class T>
    T* MakeWindow(const char* name, int x, int y, int w, int h, wsDialogBase* parent, int group, const char* createFailed,
                  const char* buildFailed);
    void Hide(wsDialogBase* window);
    void ShowAndFocus(MessengerWindow* window, wsControl* field);
    // Asks in "AffirmBox" before the action runs.
    void Confirm(const char* format, const std::string& name, int action);
    void OpenContactMenu(QQPopupMenu* menu, const UIQFriendList* list);
    void OnContactMenu(const QQPopupMenu& menu, int item);
    // Out of the list, its position kept for the next one, destroyed.
    void CloseChatDialog(UIQChatDialog* dialog);
    void SendFromDialog(UIQChatDialog* dialog);
    // The window when it is still one of the window manager's, else null.
    template <class T>
    T* Live(T* window) const {
        return window && m_pWndMgr && m_pWndMgr->IsWindow(window) ? window : nullptr;
    }
    void ShowNotice(const char* text, uint32_t ms = kNoticeMs);
    // A line on the system channel and in the system information.
    void PostSystemLine(const std::string& text);
    void ShowBulletin(const std::string& text);
    void UpdateAlert();
    // Moves the contact into the list of its relation kind.
    void MoveToList(MessengerContact* contact, ContactList* list);
    ContactList* ListOfKind(int relation, bool strangersForOthers);
    void RemoveFromList(MessengerContact* contact);
    MessengerContact* AddContact(std::unique_ptr<MessengerContact> contact, ContactList* list);
    void SortChatDialogs();

    void OnLoginResult(const unsigned char* r, size_t n);
    void OnContact(const unsigned char* r, size_t n);
    void OnContactList(const unsigned char* r, size_t n);
    void OnStranger(const unsigned char* r, size_t n);
    void OnUserList(const unsigned char* r, size_t n);
    void OnError(const unsigned char* r, size_t n);
    void OnRemark(const unsigned char* r, size_t n);
    void OnSetRemarkResult(const unsigned char* r, size_t n);
    void OnContactInfo(const unsigned char* r, size_t n);
    void OnSendMsgInfo(const unsigned char* r, size_t n);
    void OnBulletin(const unsigned char* r, size_t n);
    void OnServerNotice(const unsigned char* r, size_t n);
    void OnLockAccountResult(const unsigned char* r, size_t n);
    void OnStatus(const unsigned char* r, size_t n);
    void OnAddResult(const unsigned char* r, size_t n);
    void OnAddRequest(const unsigned char* r, size_t n);
    void OnMessage(const unsigned char* r, size_t n);

    int m_bConnected = 0;
    int m_bConnecting = 0;
    wsWndMgr* m_pWndMgr = nullptr;
    ITaskMgr* m_pTaskMgr = nullptr;
    std::vector<UIQChatDialog*> m_ChatDialogs;
    ContactList m_Friends;
    ContactList m_Black;
    ContactList m_Strangers;
    ContactList m_Service;
    std::vector<std::unique_ptr<MessengerContact>> m_AllContacts;
    uint32_t m_nLoginTime = 0;
    // The contact whose pop-up menu is open.
    std::string m_strMenuContact;
    MessengerOwnInfo m_OwnInfo;
    int m_bInitialised = 0;
    std::string m_strCurrentPartner;
    std::string m_strAccount;
    char m_szPassword[129] = {};
    int m_nLoginMode = 0;
    int m_nHeadImage = kNoHeadImage;
    std::string m_strName;
    uint32_t m_nCharacterId = 0;
    int m_bEnabled = 0;
    int m_bSaveChatLog = 0;
    int m_nNextChatX = kFirstChatX;
    int m_nNextChatY = kFirstChatY;
    uint32_t m_nLastInput = 0;
    int m_bAutoAway = 0;
    std::string m_strServiceName;
    CKelGameClient m_Client{64, 5, 4096, 4096};
    int m_nStatus = 0;
};
