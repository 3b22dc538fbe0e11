// The messenger's small boxes: their controls and what they keep; the
// session acts on their events.
#include <cstring>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"

namespace {

// Builds the boxes from tables of control rows; Build returns 0 when a control cannot be made and
// otherwise finishes the pictures, tips and limits. Escape is turned into a click on the cancel
// button, so the key and the mouse take one path through the session. The confirm box keeps a
// queue whose front entry is the message on show. The find list keeps the page number, the state
// of its two page buttons and the result lines, which ShowResults copies into the control.
std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// A missing edit and a null text both become "", since a std::string must not be made from a null
// pointer.
std::string EditText(const wsEdit* edit) {
    const char* text = edit ? edit->GetText() : nullptr;
    return text ? text : "";
}

bool IsEscapeDown(uint32_t code) { return code == wsKeyDown(kScanEscape); }

}  // namespace

// Cuts a text to what fits a buffer of that size with its closing zero: a buffer of 64 leaves at
// most 63 bytes. ekDBCSFit chooses the length within that limit. Size 0 is answered first, because
// buffer - 1 would wrap round to the largest size_t.
std::string FitText(const std::string& text, size_t buffer) {
    if (buffer == 0)
        return std::string();
    return text.substr(0, ekDBCSFit(text.c_str(), text.size(), buffer - 1));
}

int UIAddFriendDlg::Build() {
    SetBackImage("UIGame\\UIQQ\\QQAddFriendBG.mgff");
    wsLabel* label = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("AddLabel", {16, 14, 47, 10}, -1, nullptr, 0, &label),
        ControlRowOf<wsEdit>("FriendName", {19, 33, 136, 10}, kNameId, nullptr, 0, &m_pFriendName),
        ControlRowOf<wsButton>("Add", {16, 51, 46, 19}, kAddId, "UIGame\\UIQQ\\AddFriendADD", kLayoutStateStem),
        ControlRowOf<wsButton>("Cancel", {102, 51, 46, 19}, kCancelId, "UIGame\\UIQQ\\AddFriendCancel",
                               kLayoutStateStem),
    };
    // The pointers named in the rows are used below without a test, so a failed build has to
    // return here.
    if (!BuildControls(this, rows))
        return 0;
    label->SetName(GAME_TEXT("STR_Q_ADD_FRIEND_TIP"));
    m_pFriendName->SetMaxLength(16);
    return 1;
}

int UIAddFriendDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Reported as a click on Cancel, so the session clears and hides the box just as for the
    // button. The comma runs Notify first and then returns 1, and the base class does not get the
    // key.
    if (IsEscapeDown(code))
        return Notify(wsButton::kNotifyClick, kCancelId, nullptr), 1;
    return MessengerWindow::OnEvent(code, data, modifiers);
}

// Only spaces and tabs at the end go: "Bob \t" becomes "Bob", while blanks in front stay.
std::string UIAddFriendDlg::EnteredName() const { return TrimRight(EditText(m_pFriendName)); }

void UIAddFriendDlg::ClearName() {
    if (m_pFriendName)
        m_pFriendName->SetText("");
}

int uiqconfirm::Build() {
    SetBackImage("UIGame\\UIQQ\\QQConfirmBG.mgff");
    wsButton* accept = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("Message", {26, 22, 156, 27}, -1, nullptr, 0, &m_pMessage),
        ControlRowOf<wsButton>("Accept", {27, 62, 46, 19}, kAcceptId, nullptr, 0, &accept),
        ControlRowOf<wsButton>("Reject", {136, 62, 46, 19}, kRejectId, "UIGame\\UIQQ\\Reject", kLayoutStateStem),
    };
    if (!BuildControls(this, rows))
        return 0;
    // The hover picture's name is spelt so in the data.
    accept->SetImages("UIGame\\UIQQ\\AcceptNormal.mgff", "UIGame\\UIQQ\\AccpetActive.mgff",
                      "UIGame\\UIQQ\\AcceptPressed.mgff", nullptr);
    return 1;
}

// Puts a request at the end of the queue. A repeat is dropped only when it equals the newest entry
// in name and kind: A, A gives one entry, but A, B, A gives three.
void uiqconfirm::QueueAddRequest(const char* text, const std::string& name, int kind) {
    if (!m_Requests.empty() && m_Requests.back().name == name && m_Requests.back().kind == kind)
        return;
    // A given text is taken whole; with null the line is made from the name and cut to at most 62
    // bytes.
    const std::string line = text ? std::string(text) : FitText(ekFormat(GAME_TEXT("STR_Q_REQ_ADD"), name), 63);
    m_Requests.push_back({line, name, kind});
    // With others waiting this shows the same front entry again; the new one appears once those
    // before it are popped.
    ShowFirst();
}

// Drops the answered request and shows the next. The result says whether one is left, and the
// session hides the box on false. An empty queue is allowed and blanks the message.
bool uiqconfirm::PopRequest() {
    if (!m_Requests.empty())
        m_Requests.pop_front();
    ShowFirst();
    return !m_Requests.empty();
}

void uiqconfirm::ShowFirst() {
    if (m_pMessage)
        m_pMessage->SetName(m_Requests.empty() ? "" : m_Requests.front().text.c_str());
}

int UIQSendMsgBox::Build() {
    SetBackImage("UIGame\\UIQQ\\ChatSendMsgBG.mgff");
    SetCaption(6, 6, 238, 19, 0);
    wsButton *close = nullptr, *send = nullptr, *cancel = nullptr;
    // Both input fields have the name "UserName"; the events tell them apart by kNameId and
    // kTextId.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("CloseButton", {240, 6, 19, 19}, kCloseId, "UIGame\\UIQQ\\Close", kLayoutStateStem,
                               &close),
        ControlRowOf<wsButton>("SendMsg", {37, 171, 46, 19}, kSendId, "UIGame\\UIQQ\\Send", kLayoutStateStem, &send),
        ControlRowOf<wsButton>("Cancel", {191, 171, 46, 19}, kCancelId, nullptr, 0, &cancel),
        ControlRowOf<wsEdit>("UserName", {61, 39, 132, 15}, kNameId, nullptr, 0, &m_pName),
        ControlRowOf<wsMultiEdit>("UserName", {19, 80, 229, 74}, kTextId, nullptr, 0, &m_pText),
    };
    if (!BuildControls(this, rows))
        return 0;
    cancel->SetImages("UIGame\\UIQQ\\CancelNormal.mgff", "UIGame\\UIQQ\\CancelActive.mgff", nullptr, nullptr);
    close->SetTipText(GAME_TEXT("STR_Q_SEND_CLOSE"));
    cancel->SetTipText(GAME_TEXT("STR_Q_SEND_CLOSE"));
    send->SetTipText(GAME_TEXT("STR_Q_CHAT_SEND_TIP"));
    m_pName->SetMaxLength(16);
    m_pText->SetLineHeight(16);
    m_pText->SetMaxLength(512);
    return 1;
}

int UIQSendMsgBox::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (IsEscapeDown(code))
        return Notify(wsButton::kNotifyClick, kCancelId, nullptr), 1;
    return MessengerWindow::OnEvent(code, data, modifiers);
}

// Not trimmed, unlike the name in the add box: a name of blanks counts as entered.
std::string UIQSendMsgBox::Name() const { return EditText(m_pName); }

std::string UIQSendMsgBox::Text() const { return m_pText && m_pText->GetText() ? m_pText->GetText() : ""; }

void UIQSendMsgBox::SetText(const std::string& text) {
    if (!m_pText)
        return;
    // AppendString adds to what is there, so the old text has to go first.
    m_pText->Clear();
    m_pText->AppendString(text.c_str());
}

void UIQSendMsgBox::Clear() {
    if (m_pName)
        m_pName->SetText("");
    SetText("");
}

int UIQFindList::Build() {
    SetBackImage("UIGame\\UIQQ\\UIFIND\\FindListBg.mgff");
    wsButton* cancel = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsListBox>("FindList", {17, 32, 199, 104}, kListId, nullptr, 0, &m_pList),
        ControlRowOf<wsButton>("PrevButton", {179, 12, 16, 14}, kPrevId, "UIGame\\UIQQ\\UIFIND\\FindListPrev",
                               kLayoutStateStem | kLayoutDisabledImage, &m_pPrev),
        ControlRowOf<wsButton>("NextButton", {202, 12, 16, 14}, kNextId, "UIGame\\UIQQ\\UIFIND\\FindListNext",
                               kLayoutStateStem | kLayoutDisabledImage, &m_pNext),
        ControlRowOf<wsButton>("SendMsg", {16, 146, 64, 19}, kSendId, "UIGame\\UIQQ\\UIFIND\\FindListSend",
                               kLayoutStateStem),
        ControlRowOf<wsButton>("AddFriend", {86, 146, 64, 19}, kAddId, "UIGame\\UIQQ\\UIFIND\\FindListAdd",
                               kLayoutStateStem),
        ControlRowOf<wsButton>("AddFriend", {156, 146, 64, 19}, kCancelId, "UIGame\\UIQQ\\UIFIND\\FindListCancel",
                               kLayoutStateStem, &cancel),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pList->SetTextColor(0xFFFF);
    m_pPrev->SetTipText(GAME_TEXT("STR_PREV"));
    m_pNext->SetTipText(GAME_TEXT("STR_NEXT"));
    // The page buttons stay off until a search result enables them.
    ResetPaging();
    return 1;
}

int UIQFindList::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (IsEscapeDown(code))
        return Notify(wsButton::kNotifyClick, kCancelId, nullptr), 1;
    return MessengerWindow::OnEvent(code, data, modifiers);
}

// Goes back to the first page for a new search. The result lines and the rows on show are left as
// they are until ShowResults replaces them.
void UIQFindList::ResetPaging() {
    m_nPage = 0;
    EnablePrev(0);
    EnableNext(0);
}

void UIQFindList::EnablePrev(int on) {
    // The flag is kept even when there is no button yet; ShowResults applies it again.
    m_bPrevEnabled = on != 0;
    if (m_pPrev)
        m_pPrev->Enable(m_bPrevEnabled);
}

void UIQFindList::EnableNext(int on) {
    m_bNextEnabled = on != 0;
    if (m_pNext)
        m_pNext->Enable(m_bNextEnabled);
}

// Shows m_Lines as the whole content of the list. The old rows are removed first, so the pages do
// not pile up, and the new ones keep the order of m_Lines.
void UIQFindList::ShowResults() {
    if (m_pList) {
        m_pList->ResetContent();
        for (const std::string& line : m_Lines)
            m_pList->InsertItem(line.c_str(), wsListBox::kAppend);
    }
    EnablePrev(m_bPrevEnabled);
    EnableNext(m_bNextEnabled);
}

// The name is read back from the selected row, as its first kNameBytes bytes. An empty result
// means that no row is selected, which the session answers with a notice.
std::string UIQFindList::GetSelectedName() const {
    if (!m_pList || m_pList->GetCurSel() < 0)
        return std::string();
    const char* line = m_pList->GetCurSelText();
    // strnlen stops at the end of a line shorter than the name field; TrimRight takes off the
    // blanks that fill it.
    return TrimRight(std::string(line, strnlen(line, kNameBytes)));
}

int UIQFindDlg::Build() {
    SetBackImage("UIGame\\UIQQ\\UIFIND\\FindBg.mgff");
    wsButton* cancel = nullptr;
    // The index of a mark is its kind, not its place from left to right: kind 1 is at x 17, kind 0
    // at 61 and kind 2 at 105. The click areas in OnEvent follow the same order.
    const ControlRow rows[] = {
        ControlRowOf<wsEdit>("InputName", {15, 33, 132, 17}, kInputId, nullptr, 0, &m_pInput),
        ControlRowOf<wsButton>("FindButton", {15, 71, 46, 19}, kFindId, "UIGame\\UIQQ\\UIFIND\\FindFind",
                               kLayoutStateStem),
        ControlRowOf<wsButton>("CancelButton", {101, 71, 46, 19}, kCancelId, nullptr, 0, &cancel),
        ControlRowOf<wsPicture>("SelectPoint", {61, 56, 7, 7}, -1, nullptr, 0, &m_pMarks[0]),
        ControlRowOf<wsPicture>("SelectPoint", {17, 56, 7, 7}, -1, nullptr, 0, &m_pMarks[1]),
        ControlRowOf<wsPicture>("SelectPoint", {105, 56, 7, 7}, -1, nullptr, 0, &m_pMarks[2]),
    };
    if (!BuildControls(this, rows))
        return 0;
    cancel->SetImages("UIGame\\UIQQ\\UIFIND\\FindCancelNormal.mgff", "UIGame\\UIQQ\\UIFIND\\findCancelActive.mgff",
                      "UIGame\\UIQQ\\UIFIND\\findCancelPressed.mgff", nullptr);
    m_pInput->SetMaxLength(16);
    for (wsPicture* mark : m_pMarks)
        mark->SetImage("UIGame\\UIQQ\\UIFIND\\FindRadio.mgff");
    // Needs the marks to exist: it shows the mark of kind 2 and hides the other two.
    SelectKind(2);
    return 1;
}

void UIQFindDlg::SelectKind(int kind) {
    // A kind out of range leaves the selection as it was, so m_nKind remains a valid index of the
    // marks.
    if (kind < 0 || kind > 2)
        return;
    m_nKind = kind;
    for (int i = 0; i < 3; ++i)
        if (m_pMarks[i])
            m_pMarks[i]->Show(i == kind);
}

int UIQFindDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (IsEscapeDown(code))
        return Notify(wsButton::kNotifyClick, kCancelId, nullptr), 1;
    if (code == kLButtonDown) {
        // The click areas of the kinds, from the window's top-left.
        static const ekRect kAreas[3] = {{60, 51, 86, 67}, {16, 51, 42, 67}, {104, 51, 130, 67}};
        // The areas are relative to the window: with its corner at (300, 200), a click at (365,
        // 260) becomes (65, 60), which lies in the first area and selects kind 0.
        const int x = wsEventX(data) - m_tWndRect.left, y = wsEventY(data) - m_tWndRect.top;
        // The area of the current kind is passed over, so a click there goes on to the base class
        // like a click outside the areas.
        for (int kind = 0; kind < 3; ++kind)
            if (kind != m_nKind && wsInRect(kAreas[kind], x, y)) {
                SelectKind(kind);
                return 1;
            }
    }
    return MessengerWindow::OnEvent(code, data, modifiers);
}

std::string UIQFindDlg::Text() const { return EditText(m_pInput); }

int UIMyRemarkDlg::Build() {
    SetBackImage("UIGame\\UIQQ\\UIMyRemarkBG.mgff");
    wsButton *ok = nullptr, *cancel = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsMultiEdit>("RemarkText", {11, 11, 191, 109}, kTextId, nullptr, 0, &m_pText),
        ControlRowOf<wsButton>("OK", {161, 127, 16, 13}, kOkId, "UIGame\\UIQQ\\Yes", kLayoutStateStem, &ok),
        ControlRowOf<wsButton>("Cancel", {185, 127, 16, 13}, kCancelId, "UIGame\\UIQQ\\No", kLayoutStateStem, &cancel),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pText->EnableIme(1);
    m_pText->SetMaxLength(kMaxChars);
    ok->SetTipText(GAME_TEXT("STR_Q_CHAT_SETREMARK_TIP"));
    cancel->SetTipText(GAME_TEXT("STR_Q_CHAT_SETREMARK_CANCEL_TIP"));
    return 1;
}

void UIMyRemarkDlg::OnShow(int shown) {
    MessengerWindow::OnShow(shown);
    // Typing goes straight into the remark once the window is shown.
    if (shown && m_pText)
        SetFocusCtrl(m_pText);
}

int UIMyRemarkDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // As a cancel this does more than hide the window: the session also queries the player's own
    // data, to put the stored remark back.
    if (IsEscapeDown(code))
        return Notify(wsButton::kNotifyClick, kCancelId, nullptr), 1;
    return MessengerWindow::OnEvent(code, data, modifiers);
}

std::string UIMyRemarkDlg::Text() const { return m_pText ? m_pText->GetText() : std::string(); }

void UIMyRemarkDlg::SetText(const std::string& text) {
    if (!m_pText)
        return;
    m_pText->Clear();
    m_pText->AppendString(text.c_str());
}
