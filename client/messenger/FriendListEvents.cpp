// What the session does on the events of the friend list, its pop-up menus
// and its confirmation box.
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsClipboard.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsKeyState.h"

namespace {

constexpr int kClick = wsButton::kNotifyClick;

bool CtrlHeld() { return wsIsCtrlHeld(); }

}  // namespace

// Does nothing when the window is null or no longer known to the window manager. The field is
// optional: without one the window is only shown and raised.
void CMessengerSession::ShowAndFocus(MessengerWindow* window, wsControl* field) {
    if (!Live(window))
        return;
    m_pWndMgr->ShowWindow(window, 1);
    m_pWndMgr->TBringWindowToTop(window);
    if (field)
        window->SetFocusCtrl(field);
}

// Only puts the question. The box holds the name and the action number until Accept, when
// OnFriendListEvent hands them to ConfirmAction; if the box is gone, the action does not run at
// all.
void CMessengerSession::Confirm(const char* format, const std::string& name, int action) {
    if (!Live(m_pAffirmBox))
        return;
    m_pAffirmBox->Ask(format, name, action);
    m_pWndMgr->ShowWindow(m_pAffirmBox, 1);
}

void CMessengerSession::OpenContactMenu(QQPopupMenu* menu, const UIQFriendList* list) {
    const MessengerContact* contact = list->GetSelected();
    if (!contact || !Live(menu))
        return;
    // The name is copied because the list's selection is merely the row under the cursor and is
    // lost once the mouse leaves the list. OnContactMenu works from this copy.
    m_strMenuContact = contact->name;
    // One menu serves every contact of its kind, so its messages row is set anew for this contact
    // before the menu appears.
    menu->ShowDisabled(contact->messagesDisabled);
    menu->PopupAt(list->MenuX(), list->MenuY());
    m_pWndMgr->ShowWindow(menu, 1);
    m_pWndMgr->TBringWindowToTop(menu);
}

bool CMessengerSession::OnFriendListEvent(wsDialogBase* dialog, int code, int id, wsControl* ctrl) {
    if (dialog && dialog == m_pFriendList) {
        UIQMainPanel* panel = m_pFriendList;
        if (ctrl && ctrl == panel->m_pGroup) {
            panel->FollowTab();
            return true;
        }
        // A control that is not one of the lists gives -1 and goes on to the buttons below.
        const int tab = panel->TabOf(ctrl);
        if (tab >= 0) {
            const UIQFriendList* list = panel->List(tab);
            const std::string* name = list->GetSelectedName();
            if (uint32_t(code) == UIQFriendList::kNotifyClicked && name) {
                // Ctrl+click copies the name on any tab. A plain click opens a chat, except on the
                // black list, where it does nothing.
                if (CtrlHeld())
                    CopyTextToClipboard(*name);
                else if (tab != UIQMainPanel::kBlackTab)
                    OpenChat(name->c_str());
            } else if (uint32_t(code) == UIQFriendList::kNotifyMenu) {
                OpenContactMenu(tab == UIQMainPanel::kFriendsTab ? m_pFriendPop
                                : tab == UIQMainPanel::kTempTab  ? m_pTempPop
                                                                 : m_pBlackPop,
                                list);
            }
            return true;
        }
        if (code != kClick)
            return true;
        switch (id) {
        case UIQMainPanel::kAddId:
            ShowAndFocus(m_pAddFriend, m_pAddFriend ? m_pAddFriend->m_pFriendName : nullptr);
            break;
        case UIQMainPanel::kSendId: ShowAndFocus(m_pSendMsg, m_pSendMsg ? m_pSendMsg->m_pName : nullptr); break;
        case UIQMainPanel::kFindId:
            ShowAndFocus(m_pFindDialog, m_pFindDialog ? m_pFindDialog->m_pInput : nullptr);
            break;
        case UIQMainPanel::kCloseId: Hide(panel); break;
        default: break;
        }
        return true;
    }
    if (QQPopupMenu* menu = dynamic_cast<QQPopupMenu*>(dialog)) {
        if (code == wsPopupMenu::kNotifyClick && (menu == m_pFriendPop || menu == m_pTempPop || menu == m_pBlackPop))
            OnContactMenu(*menu, id);
        return true;
    }
    if (dialog && dialog == m_pAffirmBox) {
        if (code != kClick || (id != UIAffirmBox::kAcceptId && id != UIAffirmBox::kRejectId))
            return true;
        // Both answers close the box; only Accept goes on to the stored action.
        Hide(m_pAffirmBox);
        if (id == UIAffirmBox::kAcceptId)
            ConfirmAction(m_pAffirmBox->m_strName, m_pAffirmBox->m_nAction);
        return true;
    }
    return false;
}

void CMessengerSession::OnContactMenu(const QQPopupMenu& menu, int item) {
    // A copy, so the calls below all work on the same name even if the member changes meanwhile.
    const std::string name = m_strMenuContact;
    if (name.empty())
        return;
    // Read when the item is picked, so the question fits the present setting: messages that are
    // off lead to action 5, messages that are on to action 4.
    const bool disabled = IsMessagesDisabled(name) != 0;
    const auto toggleMessages = [&] {
        if (disabled)
            Confirm(GAME_TEXT("FMT_Q_ENABLE_MSG_S"), name, 5);
        else
            Confirm(GAME_TEXT("FMT_Q_DISABLE_MSG_S"), name, 4);
    };
    // Item numbers are the row positions laid out in QQPopupMenu::Build, so the two must change
    // together. Item 1, for example, black-lists in the friend menu but sends a friend request in
    // the temporary one.
    switch (menu.m_nKind) {
    case QQPopupMenu::kFriend:
        if (item == 0)
            OpenChat(name.c_str());
        else if (item == 1)
            Confirm(GAME_TEXT("FMT_Q_ADD_BLACK_S"), name, 7);
        else if (item == 2)
            toggleMessages();
        else if (item == 3)
            Confirm(GAME_TEXT("FMT_Q_REMOVE_FRIEND_S"), name, 1);
        break;
    case QQPopupMenu::kTemp:
        if (item == 0)
            OpenChat(name.c_str());
        else if (item == 1)
            AddFriendRequest(name.c_str());
        else if (item == 2)
            Confirm(GAME_TEXT("FMT_Q_ADD_BLACK_S"), name, 2);
        else if (item == 3)
            toggleMessages();
        break;
    case QQPopupMenu::kBlack:
        // Runs without a question: off the black list first, then the friend request, the same two
        // steps as action 6 of ConfirmAction.
        if (item == 0) {
            SendRemoveBlack(name);
            AddFriendRequest(name.c_str());
        } else if (item == 1) {
            Confirm(GAME_TEXT("FMT_Q_REMOVE_BLACK_S"), name, 3);
        }
        break;
    }
}

int CMessengerSession::ConfirmAction(const std::string& name, int action) {
    if (name.empty())
        return 0;
    switch (action) {
    case 1:
        // The message block is lifted along with the friendship, so it does not outlast the
        // removal.
        SetMessagesDisabled(name, 0);
        SendRemoveFriend(name);
        break;
    // The friend menu asks with 7 and the temporary one with 2; both end in the same request.
    case 2:
    case 7: SendAddBlack(name); break;
    case 3: SendRemoveBlack(name); break;
    case 4: SetMessagesDisabled(name, 1); break;
    case 5: SetMessagesDisabled(name, 0); break;
    case 6:
        SendRemoveBlack(name);
        AddFriendRequest(name.c_str());
        break;
    // An unknown action sends nothing and gives 0. The known ones give 1 whatever their requests
    // returned.
    default: return 0;
    }
    return 1;
}
