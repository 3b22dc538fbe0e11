// The messenger's windows as the session makes them and hands them what
// they show. Each keeps what it is given (a chat dialog its contact, its
// unread count and its lines) and notes the calls whose drawing is still
// to come.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/common/DialogCalls.h"
#include "client/messenger/MessengerContact.h"
#include "ui/core/wsDialogBase.h"

class MessengerWindow : public wsDialogBase {
public:
    // The window's own controls; 1 when built.
    virtual int Build() { return 1; }
    uint8_t m_btGroup = 0;
    DialogCalls m_Calls{"MessengerWindow"};
};

// "FriendLIst": the friends, temporary and black lists in three tabs.
class UIQMainPanel : public MessengerWindow {
public:
    void BindLists(ContactList* friends, ContactList* strangers, ContactList* black) {
        m_pFriends = friends, m_pStrangers = strangers, m_pBlack = black;
    }
    ContactList* m_pFriends = nullptr;
    ContactList* m_pStrangers = nullptr;
    ContactList* m_pBlack = nullptr;
};

// "ChatDlg": the chat with one contact.
class UIQChatDialog : public MessengerWindow {
public:
    enum { kMaxLines = 200 };

    void Bind(MessengerContact* contact) { m_pContact = contact; }
    MessengerContact* Contact() const { return m_pContact; }
    // The history box keeps its latest kMaxLines lines; each line keeps
    // its number, so the chat log knows what it has written whatever the
    // box dropped.
    void AppendLine(const std::string& line);
    const std::deque<std::pair<uint64_t, std::string>>& Lines() const { return m_Lines; }
    // The lines not yet written to the chat log, one "\r\n" after each;
    // empty when there are none.
    std::string UnloggedText() const;
    void MarkLogged() { m_nLogged = m_nNextLine; }
    void RefreshTitle() { m_Calls.Note("RefreshTitle"); }
    void RefreshInfo() { m_Calls.Note("RefreshInfo"); }
    void SetRemarkText(const std::string& text) { m_strRemark = text; }

    int m_nUnread = 0;
    std::string m_strRemark;

private:
    MessengerContact* m_pContact = nullptr;
    std::deque<std::pair<uint64_t, std::string>> m_Lines;
    uint64_t m_nNextLine = 0;
    uint64_t m_nLogged = 0;
};

// "MessageTip": the list of open chats.
class UIQChatListDlg : public MessengerWindow {
public:
    void BindChats(std::vector<UIQChatDialog*>* chats) { m_pChats = chats; }
    std::vector<UIQChatDialog*>* m_pChats = nullptr;
};

// "AddFriend".
class UIAddFriendDlg : public MessengerWindow {};

// "m_pAddConfirm": the add requests of other players, one at a time.
class uiqconfirm : public MessengerWindow {
public:
    std::deque<std::string> m_Requests;
};

// "m_pSendMsg".
class UIQSendMsgBox : public MessengerWindow {
public:
    std::string m_strText;
};

// "m_pFndlist": the search results.
class UIQFindList : public MessengerWindow {
public:
    std::vector<std::string> m_Lines;
    int m_nPage = 0;
    int m_bNextEnabled = 0;
    int m_bPrevEnabled = 0;
};

class UIAffirmBox : public MessengerWindow {};
class UIQSMSSendAffirmBox : public MessengerWindow {};
class UIQFindDlg : public MessengerWindow {};
class QQPopupMenu : public MessengerWindow {};

// "MyRemark": the player's own remark.
class UIMyRemarkDlg : public MessengerWindow {
public:
    std::string m_strText;
};
