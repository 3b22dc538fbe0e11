// What the session does on the events of its small boxes.
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"

namespace {

// Turns button clicks and the Enter key in the messenger's small boxes into requests of the
// session. OnBoxEvent finds the concrete box with a chain of dynamic_casts, reads the entered text
// and then sends, clears or hides. The find box passes its text and kind on to the result list,
// whose page buttons repeat that search with another page number. Events of a recognised box count
// as handled even when nothing is done; a dialog of another type gives false.
constexpr int kClick = wsButton::kNotifyClick;
constexpr int kEnter = wsEdit::kNotifyEnter;

}  // namespace

bool CMessengerSession::OnBoxEvent(wsDialogBase* dialog, int code, int id) {
    if (UIMyRemarkDlg* box = dynamic_cast<UIMyRemarkDlg*>(dialog)) {
        if (code == kClick && id == UIMyRemarkDlg::kOkId) {
            SendMyRemark(box->Text().c_str());
            Hide(box);
        } else if (code == kClick && id == UIMyRemarkDlg::kCancelId) {
            // The server's answer puts the remark it keeps back.
            SendUserQuery(m_strName.c_str());
            Hide(box);
        }
        return true;
    }
    if (UIAddFriendDlg* box = dynamic_cast<UIAddFriendDlg*>(dialog)) {
        if ((code == kClick && id == UIAddFriendDlg::kAddId) || (code == kEnter && id == UIAddFriendDlg::kNameId)) {
            const std::string name = box->EnteredName();
            // EnteredName trims on the right, so a name of blanks alone is empty too: the box
            // stays open and nothing is sent.
            if (name.empty())
                return true;
            AddFriendRequest(name.c_str());
            box->ClearName();
            Hide(box);
        } else if (code == kClick && id == UIAddFriendDlg::kCancelId) {
            box->ClearName();
            Hide(box);
        }
        return true;
    }
    if (uiqconfirm* box = dynamic_cast<uiqconfirm*>(dialog)) {
        if (code != kClick || (id != uiqconfirm::kAcceptId && id != uiqconfirm::kRejectId) || box->m_Requests.empty())
            return true;
        // A reference into the queue, so the answer must go out before PopRequest removes the
        // entry.
        const uiqconfirm::Request& first = box->m_Requests.front();
        // Kind 1 is answered with 2 for accept or 3 for reject; other kinds are only taken off the
        // queue.
        if (first.kind == 1)
            SendAddFriendAnswer(first.name, id == uiqconfirm::kAcceptId ? 2 : 3);
        if (!box->PopRequest())
            Hide(box);
        return true;
    }
    if (UIQSendMsgBox* box = dynamic_cast<UIQSendMsgBox*>(dialog)) {
        if ((code == kClick && id == UIQSendMsgBox::kSendId) || (code == kEnter && id == UIQSendMsgBox::kTextId)) {
            const std::string name = box->Name(), text = box->Text();
            if (name.empty() || text.empty())
                return true;
            SendText(text, name);
            box->Clear();
            Hide(box);
        } else if (code == kClick && (id == UIQSendMsgBox::kCancelId || id == UIQSendMsgBox::kCloseId)) {
            box->Clear();
            Hide(box);
        }
        return true;
    }
    if (UIQFindDlg* box = dynamic_cast<UIQFindDlg*>(dialog)) {
        if ((code == kClick && id == UIQFindDlg::kFindId) || (code == kEnter && id == UIQFindDlg::kInputId)) {
            const std::string text = box->Text();
            SendUserSearch(text, box->m_nKind, 0);
            Hide(box);
            if (UIQFindList* list = Live(m_pFindList)) {
                // The list keeps its own copy of kind and text, because the page buttons search
                // again after this box is hidden.
                list->m_nKind = box->m_nKind;
                list->m_strText = text;
                list->ResetPaging();
                m_pWndMgr->ShowWindow(list, 1);
            }
        } else if (code == kClick && id == UIQFindDlg::kCancelId) {
            Hide(box);
        }
        return true;
    }
    if (UIQFindList* list = dynamic_cast<UIQFindList*>(dialog)) {
        if (code != kClick)
            return true;
        switch (id) {
        case UIQFindList::kNextId:
            // The button goes off before the request, so a second click cannot ask for a further
            // page until it is enabled again. From page 0 this asks for page 1.
            list->EnableNext(0);
            SendUserSearch(list->m_strText, list->m_nKind, ++list->m_nPage);
            break;
        case UIQFindList::kPrevId:
            list->EnablePrev(0);
            if (list->m_nPage > 0)
                SendUserSearch(list->m_strText, list->m_nKind, --list->m_nPage);
            break;
        case UIQFindList::kSendId:
        case UIQFindList::kAddId: {
            const std::string name = list->GetSelectedName();
            if (name.empty())
                ShowNotice(GAME_TEXT("STR_Q_SEL_USER"));
            else if (id == UIQFindList::kSendId)
                OpenChat(name.c_str());
            else
                AddFriendRequest(name.c_str());
            break;
        }
        case UIQFindList::kCancelId:
            Hide(list);
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}
