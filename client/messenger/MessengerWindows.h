// The messenger's windows as the session makes them and hands them what
// they show. Each keeps what it is given (a chat dialog its contact, its
// unread count and its lines).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "client/messenger/FriendListWindows.h"
#include "client/messenger/MessengerContact.h"
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsLabel;
class wsMultiEdit;
class wsPicture;

class MessengerWindow : public wsDialogBase {
public:
    // The window's own controls; 1 when built.
    virtual int Build() { return 1; }
    uint8_t m_btGroup = 0;
};

// "FriendLIst": the friends, temporary and black lists in three tabs.
class UIQMainPanel : public MessengerWindow {
public:
    enum { kFindId = 10, kSendId = 11, kAddId = 12, kCloseId = 13, kGroupId = 14, kFirstListId = 15 };
    enum { kFriendsTab, kTempTab, kBlackTab, kTabs };
    int Build() override;
    // Escape closes it as the close button does.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void BindLists(ContactList* friends, ContactList* strangers, ContactList* black);
    // The scroll bar drives the list of the selected tab.
    void FollowTab();
    int CurrentTab() const;
    UIQFriendList* List(int tab) const { return tab >= 0 && tab < kTabs ? m_pLists[tab] : nullptr; }
    // The tab a list stands for, -1 for another control.
    int TabOf(const wsControl* ctrl) const;

    ContactList* m_pFriends = nullptr;
    ContactList* m_pStrangers = nullptr;
    ContactList* m_pBlack = nullptr;
    UIQFriendList* m_pLists[kTabs] = {};
    wsTabCtrl* m_pGroup = nullptr;
    wsScrollBar* m_pScroll = nullptr;
};

// What a chat dialog shows of the player himself.
struct MessengerOwnInfo {
    std::string name;  // the own character's name
    int sex = 1;
    int headImage = 0;
    int level = 0;
    int profession = 0;
};

class UIFriendRemarkDlg;
class MultiImageCtrl;
class QQTextLabel;
class wsChatOutput;
class wsCheckBox;
class wsScrollBar;

// "ChatDlg": the chat with one contact.
class UIQChatDialog : public MessengerWindow {
public:
    enum { kMaxLines = 200, kTitleBytes = 50, kInputChars = 512 };
    enum {
        kMinId = 20, kCloseId, kLogId, kFaceId, kPopId, kSendId, kSaveId, kCancelId, kSmsId,
        kFriendHeadId, kFriendRemarkId, kPlayerHeadId, kPlayerRemarkId, kInputId, kVoiceId,
    };
    // The dialog tells its listener it was activated with unread messages,
    // and (as this control id) that it was shown.
    enum { kNotifyRead = 0, kShownId = 99 };

    ~UIQChatDialog() override;
    int Build() override;
    void OnActivate(int active) override;
    void OnShow(int shown) override;

    // Binds the dialog and the contact to each other and shows what the
    // contact holds: title, portraits, the pop-up flag, the remark line,
    // the history.
    void Bind(MessengerContact* contact);
    MessengerContact* Contact() const { return m_pContact; }
    void SetOwnInfo(const MessengerOwnInfo* own) { m_pOwn = own; }
    // A line into the history box, which keeps its latest kMaxLines lines;
    // each keeps its number, so the chat log knows what it has written
    // whatever the box dropped.
    void AppendLine(const std::string& line);
    const std::deque<std::pair<uint64_t, std::string>>& Lines() const { return m_Lines; }
    // The lines not yet written to the chat log, one "\r\n" after each;
    // empty when there are none.
    std::string UnloggedText() const;
    void MarkLogged() { m_nLogged = m_nNextLine; }
    // Statuses 0 to 5 show in the title; any other leaves it.
    void RefreshTitle();
    // The portraits, levels and professions of both sides.
    void RefreshInfo();
    void SetRemarkText(const std::string& text) { m_strRemark = text; }
    // The face picked (-1: none) goes into the input.
    void OnFacePicked(int face);
    std::string InputText() const;
    void ClearInput();
    void FocusInput();

    int m_nUnread = 0;
    int m_bActive = 0;
    int m_bResort = 0;
    std::string m_strRemark;
    UIFriendRemarkDlg* m_pRemark = nullptr;

    QQTextLabel* m_pTitle = nullptr;
    wsChatOutput* m_pLog = nullptr;
    wsScrollBar* m_pLogScroll = nullptr;
    wsCheckBox* m_pPopNewMsg = nullptr;
    wsButton* m_pFriendHead = nullptr;
    wsLabel* m_pFriendLevel = nullptr;
    wsPicture* m_pFriendProfession = nullptr;
    wsButton* m_pPlayerHead = nullptr;
    wsLabel* m_pPlayerLevel = nullptr;
    wsPicture* m_pPlayerProfession = nullptr;
    wsMultiEdit* m_pInput = nullptr;
    MultiImageCtrl* m_pVoice = nullptr;

private:
    void BuildHiddenVoice();

    MessengerContact* m_pContact = nullptr;
    const MessengerOwnInfo* m_pOwn = nullptr;
    std::deque<std::pair<uint64_t, std::string>> m_Lines;
    uint64_t m_nNextLine = 0;
    uint64_t m_nLogged = 0;
};

// "FriendRemark": the partner's remark beside his chat dialog.
class UIFriendRemarkDlg : public MessengerWindow {
public:
    int Build() override;
    void OnActivate(int active) override;
    void ShowRemark(const std::string& remark);
    wsChatOutput* m_pText = nullptr;
    QQTextLabel* m_pWho = nullptr;
};

// "FaceDialog": the faces to put into a chat dialog's input.
class QQFaceGrid;
class UIQFaceICO : public MessengerWindow {
public:
    enum { kUpId = 10, kDownId = 11, kGridId = 12 };
    int Build() override;
    void OnActivate(int active) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void ShowPage(int page);
    UIQChatDialog* m_pTarget = nullptr;
    QQFaceGrid* m_pGrid = nullptr;
    wsButton* m_pUp = nullptr;
    wsButton* m_pDown = nullptr;
    wsLabel* m_pPage = nullptr;
};

// "MessageTip": the list of open chats.
class wsQQChatList;
class UIQChatListDlg : public MessengerWindow {
public:
    enum { kListId = 10 };
    int Build() override;
    // Escape hides it.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void BindChats(std::vector<UIQChatDialog*>* chats);
    std::vector<UIQChatDialog*>* m_pChats = nullptr;
    wsQQChatList* m_pList = nullptr;
};

class wsEdit;
class wsListBox;

// The text cut to fit a buffer of the size with its terminator, never
// inside a double-byte character.
std::string FitText(const std::string& text, size_t buffer);

// "AddFriend": asks a player to become a friend.
class UIAddFriendDlg : public MessengerWindow {
public:
    enum { kAddId = 10, kCancelId = 11, kNameId = 12 };
    int Build() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The entered name without trailing blanks.
    std::string EnteredName() const;
    void ClearName();
    wsEdit* m_pFriendName = nullptr;
};

// "m_pAddConfirm": the add requests of other players, one at a time.
class uiqconfirm : public MessengerWindow {
public:
    enum { kAcceptId = 10, kRejectId = 11 };
    struct Request {
        std::string text;
        std::string name;
        int kind;
    };
    int Build() override;
    // Without a text, the request's own line for the name. A repeat of the
    // last queued request is dropped.
    void QueueAddRequest(const char* text, const std::string& name, int kind);
    // Drops the first request and shows the next; false when none is left.
    bool PopRequest();
    std::deque<Request> m_Requests;
    wsLabel* m_pMessage = nullptr;

private:
    void ShowFirst();
};

// "m_pSendMsg": a message to any player by name.
class UIQSendMsgBox : public MessengerWindow {
public:
    enum { kCloseId = 10, kSendId = 11, kCancelId = 12, kNameId = 13, kTextId = 14 };
    int Build() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    std::string Name() const;
    std::string Text() const;
    void SetText(const std::string& text);
    void Clear();
    wsEdit* m_pName = nullptr;
    wsMultiEdit* m_pText = nullptr;
};

// "m_pFndlist": the search results.
class UIQFindList : public MessengerWindow {
public:
    enum { kListId = 10, kPrevId = 11, kNextId = 12, kSendId = 13, kAddId = 14, kCancelId = 15 };
    enum { kNameBytes = 16 };
    int Build() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void ResetPaging();
    // Shows m_Lines and the page buttons' states.
    void ShowResults();
    void EnablePrev(int on);
    void EnableNext(int on);
    // The selected line's name field, or empty.
    std::string GetSelectedName() const;
    std::vector<std::string> m_Lines;
    std::string m_strText;
    int m_nKind = 0;
    int m_nPage = 0;
    int m_bNextEnabled = 0;
    int m_bPrevEnabled = 0;
    wsListBox* m_pList = nullptr;
    wsButton* m_pPrev = nullptr;
    wsButton* m_pNext = nullptr;
};

// "m_pFindDialog": the search by name and kind.
class UIQFindDlg : public MessengerWindow {
public:
    enum { kFindId = 10, kCancelId = 11, kInputId = 12 };
    int Build() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void SelectKind(int kind);
    std::string Text() const;
    int m_nKind = 2;
    wsEdit* m_pInput = nullptr;
    wsPicture* m_pMarks[3] = {};
};

// "AffirmBox": asks before an action changes the lists.
class UIAffirmBox : public MessengerWindow {
public:
    enum { kAcceptId = 100, kRejectId = 101, kTextBytes = 255 };
    int Build() override;
    // The key's text with the name, and the action the accept runs.
    void Ask(const char* format, const std::string& name, int action);
    int m_nAction = 0;
    std::string m_strName;
    wsLabel* m_pMessage = nullptr;
};
class UIQSMSSendAffirmBox : public MessengerWindow {};

// "MyRemark": the player's own remark, which others see in their chat
// dialogs and when they inspect him.
class UIMyRemarkDlg : public MessengerWindow {
public:
    enum { kOkId = 10, kCancelId = 11, kTextId = 12, kMaxChars = 64 };
    int Build() override;
    void OnShow(int shown) override;
    // Escape works as Cancel.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    std::string Text() const;
    void SetText(const std::string& text);
    wsMultiEdit* m_pText = nullptr;
};
