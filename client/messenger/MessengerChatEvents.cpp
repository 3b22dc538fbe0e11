// What the session does on the events of a chat dialog, of its face picker
// and of the chat list.
#include <algorithm>

#include "base/ekFormat.h"
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerControls.h"
#include "client/messenger/MessengerFiles.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

constexpr int kClick = wsButton::kNotifyClick;

}  // namespace

// Puts the chat with more unread messages first. For equal counts the names run in descending byte
// order, so "b" comes before "a", and a dialog without a contact counts as an empty name and goes
// last among its equals.
bool ChatDialogLess(const UIQChatDialog* a, const UIQChatDialog* b) {
    if (a->m_nUnread != b->m_nUnread)
        return a->m_nUnread > b->m_nUnread;
    // Mixing a stored name with a temporary makes the conditional yield a string of its own, and
    // the const reference keeps that string alive until the function returns.
    const std::string& x = a->Contact() ? a->Contact()->name : std::string();
    const std::string& y = b->Contact() ? b->Contact()->name : std::string();
    return y < x;
}

void CMessengerSession::SetOwnRole(int sex, int level, int profession) {
    m_OwnInfo.sex = sex;
    m_OwnInfo.level = level;
    m_OwnInfo.profession = profession;
}

// One picker window serves all chats: it is created on first use, later moved to 56 pixels below
// the top of the calling dialog, and m_pTarget then names that dialog as its current owner.
void CMessengerSession::ShowFacePicker(UIQChatDialog* dialog) {
    if (!dialog || !m_pWndMgr)
        return;
    const ekRect& r = dialog->m_tWndRect;
    if (!Live(m_pFaceDialog)) {
        m_pFaceDialog = m_pWndMgr->TCreateWindow<UIQFaceICO>("FaceDialog", 0, r.left, r.top + 56, 323, 154);
        if (m_pFaceDialog && !m_pFaceDialog->Build()) {
            // A picker that fails to build is destroyed and its pointer cleared, so the next call
            // tries to create it again.
            m_pWndMgr->TDestroyWindow(m_pFaceDialog);
            m_pFaceDialog = nullptr;
        }
        if (!m_pFaceDialog)
            return;
    } else {
        m_pWndMgr->MoveWindow(m_pFaceDialog, r.left, r.top + 56, 323, 154, 0);
    }
    m_pFaceDialog->m_pTarget = dialog;
    m_pWndMgr->ShowWindow(m_pFaceDialog, 1);
    m_pWndMgr->TBringWindowToTop(m_pFaceDialog);
}

void CMessengerSession::ShowFriendRemark(UIQChatDialog* dialog) {
    UIFriendRemarkDlg* remark = dialog ? dialog->m_pRemark : nullptr;
    if (!Live(remark) || !dialog->Contact())
        return;
    remark->ShowRemark(dialog->Contact()->remark);
    const ekRect& r = dialog->m_tWndRect;
    m_pWndMgr->MoveWindow(remark, r.left + 116, r.top + 135, 214, 148, 0);
    m_pWndMgr->ShowWindow(remark, 1);
    m_pWndMgr->TBringWindowToTop(remark);
}

// The dialog must not be null. The chat list, the contact and the face picker each hold a raw
// pointer to it, so all three are cleared before the window is destroyed.
void CMessengerSession::CloseChatDialog(UIQChatDialog* dialog) {
    m_ChatDialogs.erase(std::remove(m_ChatDialogs.begin(), m_ChatDialogs.end(), dialog), m_ChatDialogs.end());
    if (MessengerContact* c = dialog->Contact())
        c->chatDialog = nullptr;
    if (m_pFaceDialog && m_pFaceDialog->m_pTarget == dialog)
        m_pFaceDialog->m_pTarget = nullptr;
    // The position has to be read while the window still exists.
    m_nNextChatX = dialog->m_tWndRect.left;
    m_nNextChatY = dialog->m_tWndRect.top;
    m_pWndMgr->ShowWindow(dialog, 0);
    m_pWndMgr->TDestroyWindow(dialog);
}

void CMessengerSession::SendFromDialog(UIQChatDialog* dialog) {
    MessengerContact* contact = dialog->Contact();
    const std::string text = dialog->InputText();
    if (!contact || text.empty())
        return;
    // The 1024 limit applies only to the line shown; SendText gets the text as typed. The history
    // takes its line back from the dialog, so it keeps the fitted form.
    dialog->AppendLine(FitText(ekFormat(GAME_TEXT("FMT_Q_MYMESSAGE_SS"), m_strName, text), 1024));
    contact->AddHistoryLine(dialog->Lines().back().second);
    if (contact->messagesDisabled)
        contact->messagesDisabled = 0;
    SendText(text, contact->name);
    if (m_bSaveChatLog)
        AppendChatLog(contact->name);
    dialog->ClearInput();
    dialog->FocusInput();
}

bool CMessengerSession::OnChatDialogEvent(wsDialogBase* window, int code, int id, wsControl* ctrl) {
    // Testing window first keeps a null window from matching a null m_pMessageTip.
    if (window && window == m_pMessageTip) {
        if (code == wsQQChatList::kNotifyOpened && ctrl == m_pMessageTip->m_pList)
            Hide(m_pMessageTip);
        return true;
    }
    UIQChatDialog* dialog = dynamic_cast<UIQChatDialog*>(window);
    // Returning false tells the caller that the window is not an open chat; past this point each
    // event counts as handled, even when nothing is done for it.
    if (!dialog || std::find(m_ChatDialogs.begin(), m_ChatDialogs.end(), dialog) == m_ChatDialogs.end())
        return false;
    // The sort reorders the vector this loop walks, so the loop must end right after it. Only the
    // first flag found is cleared; a flag on another dialog brings one more sort at a later event.
    for (UIQChatDialog* d : m_ChatDialogs)
        if (d->m_bResort) {
            d->m_bResort = 0;
            std::stable_sort(m_ChatDialogs.begin(), m_ChatDialogs.end(), ChatDialogLess);
            break;
        }
    MessengerContact* contact = dialog->Contact();
    if (id == UIQChatDialog::kShownId) {
        if (contact && contact->characterId != 0)
            RequestContactInfo(contact->name);
        return true;
    }
    if (id == UIQChatDialog::kInputId) {
        if (code == wsMultiEdit::kNotifyEnter)
            SendFromDialog(dialog);
        return true;
    }
    if (id == UIQChatDialog::kLogId) {
        // Only a chat with a game master opens the send window from its log, with the name field
        // preset to m_strServiceName.
        if (code == 1 && contact && contact->relation == kRelationMaster && Live(m_pSendMsg)) {
            m_pSendMsg->Clear();
            if (m_pSendMsg->m_pName)
                m_pSendMsg->m_pName->SetText(m_strServiceName.c_str());
            m_pWndMgr->ShowWindow(m_pSendMsg, 1);
            if (m_pSendMsg->m_pText)
                m_pSendMsg->SetFocusCtrl(m_pSendMsg->m_pText);
        }
        return true;
    }
    if (id == UIQChatDialog::kPopId) {
        if (contact && dialog->m_pPopNewMsg) {
            // The box state is kept in the contact for this session and also handed to WritePopMsg
            // under the contact's name.
            contact->popUp = dialog->m_pPopNewMsg->GetState();
            WritePopMsg(contact->name, contact->popUp);
        }
        return true;
    }
    // The controls handled above have codes of their own; the buttons below react only to a click.
    if (code != kClick)
        return true;
    switch (id) {
    case UIQChatDialog::kSendId: SendFromDialog(dialog); break;
    case UIQChatDialog::kSaveId:
        if (contact) {
            // AppendChatLog runs here, as the condition, and its result picks the format that
            // reports success or failure.
            const char* key = AppendChatLog(contact->name) ? GAME_TEXT("STR_Q_SAVE_OK") : GAME_TEXT("STR_Q_SAVE_FAILED");
            PostSystemLine(FitText(ekFormat(key, contact->name), 64));
        }
        break;
    case UIQChatDialog::kSmsId: ShowNotice(GAME_TEXT("STR_Q_SMS_CLOSE"), kNoticeMs); break;
    case UIQChatDialog::kFaceId: ShowFacePicker(dialog); break;
    case UIQChatDialog::kFriendRemarkId:
        if (contact) {
            SendUserQuery(contact->name.c_str());
            // The window is filled with the remark the contact holds at this moment, just after
            // the query call.
            ShowFriendRemark(dialog);
        }
        break;
    case UIQChatDialog::kPlayerRemarkId:
        if (Live(m_pMyRemark)) {
            const ekRect& r = dialog->m_tWndRect;
            m_pWndMgr->MoveWindow(m_pMyRemark, r.left + 116, r.top + 147, 214, 148, 0);
            m_pWndMgr->ShowWindow(m_pMyRemark, 1);
        }
        break;
    // Minimising only hides the window: the dialog stays in m_ChatDialogs and linked to its
    // contact, unlike closing, which destroys it.
    case UIQChatDialog::kMinId: m_pWndMgr->ShowWindow(dialog, 0); break;
    case UIQChatDialog::kCloseId:
    case UIQChatDialog::kCancelId: CloseChatDialog(dialog); break;
    default: break;
    }
    return true;
}
